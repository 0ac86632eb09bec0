#include "app/WindowRules.h"

#include <cmath>
#include <limits>

namespace tessarin {

std::int32_t StartLeft(std::int32_t storedLeft, std::int32_t screenWidth) {
    return screenWidth >= storedLeft ? storedLeft : screenWidth - 1000;
}

std::int32_t StartTop(std::int32_t storedTop, std::int32_t screenHeight) {
    return screenHeight >= storedTop ? storedTop : screenHeight - 500;
}

std::int32_t EdgeToStore(double edge, std::int32_t screenExtent, std::int32_t stored) {
    if (!(edge < static_cast<double>(screenExtent)))
        return stored;
    // An edge far off to the left cannot be held in the field; keep what was stored.
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    const double rounded = std::nearbyint(edge); // default rounding: halves to even
    if (!(rounded >= lowest))
        return stored;
    return static_cast<std::int32_t>(rounded);
}

bool StartsExpanded(std::int16_t windowMode) {
    return windowMode == 1;
}

WindowModeStep ToggleWindowMode(std::int16_t windowMode) {
    if (windowMode != 0)
        return {0, false};
    return {1, true};
}

int CategoryFromSttSelect(std::int16_t sttSelect) {
    return sttSelect >= 1 && sttSelect <= 4 ? sttSelect - 1 : -1;
}

} // namespace tessarin
