#pragma once

#include "demosim/ViewCamera.h"

#include <vector>

// A plain outline of a twin-engined airliner (777-sized), placed and turned
// in the eye's east/north/up frame, for drawing to scale.
namespace tessarin::demosim {

struct AircraftShape {
    std::vector<Vec3> fuselage; // centre line, nose to tail
    double fuselageDiameterM = 0.0;
    std::vector<std::vector<Vec3>> surfaces; // wings, tailplane, fin
};

constexpr double kAircraftLengthM = 63.7;
constexpr double kAircraftSpanM = 60.9;

// `at` is the aircraft's reference point (its reported position and altitude);
// the gear holds the fuselage above it.
AircraftShape PlaceAircraft(const Vec3& at, double headingDeg, double pitchDeg, double rollDeg);

} // namespace tessarin::demosim
