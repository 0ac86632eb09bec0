#pragma once

// The fields of view Tessarin gives a view, degrees across: FlightGear's own
// view controls keep a view within them (view.nas), and Tessarin's add-on
// refuses anything beyond. The link, the camera and the demo simulator's
// add-on all work to this one range.
namespace tessarin {

inline constexpr double kNarrowestFieldOfViewDeg = 1.0;
inline constexpr double kWidestFieldOfViewDeg = 120.0;

// Whether `deg` lies within the range, its ends included; false for "nan".
inline constexpr bool WithinFieldOfViewRange(double deg) {
    return deg >= kNarrowestFieldOfViewDeg && deg <= kWidestFieldOfViewDeg;
}

// `deg` brought within the range; a value that is not a number stays so.
inline constexpr double IntoFieldOfViewRange(double deg) {
    if (deg < kNarrowestFieldOfViewDeg)
        return kNarrowestFieldOfViewDeg;
    if (deg > kWidestFieldOfViewDeg)
        return kWidestFieldOfViewDeg;
    return deg;
}

} // namespace tessarin
