#pragma once

#include "sim/SimPosition.h"

#include <charconv>
#include <cmath>
#include <numbers>
#include <string>

// Small helpers the FlightGear checks share: FlightGear's numbers read in
// the C form, and the bearings between two points.
namespace tessarin::flightgear {

// A property's text as a number; NaN when it is none.
inline double Number(const std::string& text) {
    double v = std::nan("");
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

// Initial bearing from a to b, degrees clockwise from north.
inline double BearingDeg(const SimPosition& a, const SimPosition& b) {
    const double r = std::numbers::pi / 180.0;
    const double dLon = (b.LonDeg - a.LonDeg) * r;
    const double y = std::sin(dLon) * std::cos(b.LatDeg * r);
    const double x = std::cos(a.LatDeg * r) * std::sin(b.LatDeg * r) -
                     std::sin(a.LatDeg * r) * std::cos(b.LatDeg * r) * std::cos(dLon);
    return std::fmod(std::atan2(y, x) / r + 360.0, 360.0);
}

// The smaller angle between two bearings, degrees.
inline double AngleBetween(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180.0 ? 360.0 - d : d;
}

} // namespace tessarin::flightgear
