#pragma once

#include "sim/SimPosition.h"

#include <cstdint>

namespace tessarin {

// Distance between two positions on a sphere, in nautical miles (minutes of arc).
double GreatCircleDistanceNm(const SimPosition& a, const SimPosition& b);

// The point reached from p after distanceMetres along bearingDeg (whole degrees
// clockwise from north). Negative distances go the opposite way. AltFeet is 0.
SimPosition GreatCircleDestination(const SimPosition& p, double distanceMetres,
                                   std::int16_t bearingDeg);

// x, or 1e-12 when x is exactly 0.
double NonZero(double x);

} // namespace tessarin
