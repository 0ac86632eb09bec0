#pragma once

#include <cstdint>

// Sizes and placement rules of the main window, in twips.
namespace tessarin {

inline constexpr int kFormWidth = 3345;      // design width
inline constexpr int kCompactHeight = 1095;  // toolbar only
inline constexpr int kExpandedHeight = 4830; // toolbar, categories and list
inline constexpr int kDebugWidth = 5190;     // debug size, list of camera steps shown
inline constexpr int kDebugHeight = 8265;

// The form sizes above are outer sizes of a classic fixed-border window with
// caption and menu bar; this much of them is frame, caption and menu.
inline constexpr int kNonClientWidth = 45;
inline constexpr int kNonClientHeight = 645;

// Left edge at start: the stored value while the screen is at least that wide,
// else a place near the right edge.
std::int32_t StartLeft(std::int32_t storedLeft, std::int32_t screenWidth);
// Top edge at start: the same with the screen height.
std::int32_t StartTop(std::int32_t storedTop, std::int32_t screenHeight);

// The value stored at exit for one edge: the edge rounded (halves to even)
// while it lies before the screen's extent, else the stored value unchanged.
std::int32_t EdgeToStore(double edge, std::int32_t screenExtent, std::int32_t stored);

// At start only WINDOWMODE 1 means expanded.
bool StartsExpanded(std::int16_t windowMode);

// The toggle treats every value other than 0 as expanded.
struct WindowModeStep {
    std::int16_t newMode;
    bool expanded; // the window's new size
};
WindowModeStep ToggleWindowMode(std::int16_t windowMode);

// The category button that STTSELECT selects: 0..3, or -1 for none.
int CategoryFromSttSelect(std::int16_t sttSelect);

} // namespace tessarin
