#pragma once

#include <cstdint>

namespace tessarin {

// The about box's hidden gesture: ten Ctrl+Shift clicks in a small strip at
// the lower left of the form. Coordinates are in the form's own units.
class AboutGesture {
public:
    // The form's scale: twips per unit.
    static constexpr double kTwipsPerUnitX = 1.064904;
    static constexpr double kTwipsPerUnitY = 1.448818;
    static constexpr int kShift = 1;
    static constexpr int kCtrl = 2;
    static constexpr int kAlt = 4;

    static bool Qualifies(int shiftState, double x, double y) {
        return shiftState == (kShift | kCtrl) && x > 20 && x < 200 && y > 1350 && y < 1450;
    }

    // Counts one click; true when the block is to be shown (the count then
    // starts again). Clicks that do not qualify change nothing.
    bool Click(int shiftState, double x, double y) {
        if (!Qualifies(shiftState, x, y))
            return false;
        ++GestureCount;
        if (GestureCount < 10)
            return false;
        GestureCount = 0;
        return true;
    }

    std::int16_t GestureCount = 0;
};

} // namespace tessarin
