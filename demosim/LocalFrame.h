#pragma once

#include "demosim/Airport.h"
#include "sim/Units.h"

// A flat east/north frame in metres around a reference point; close enough
// over the few tens of kilometres the demo flight covers.
namespace tessarin::demosim {

constexpr double kEarthRadiusM = 6371000.0;
constexpr double kFeetToMetres = kMetresPerFoot;
constexpr double kKnotsToMps = 1852.0 / 3600.0;
constexpr double kPi = 3.14159265358979323846;

inline double Radians(double deg) {
    return deg * kPi / 180.0;
}
inline double Degrees(double rad) {
    return rad * 180.0 / kPi;
}

struct EastNorth {
    double east = 0.0;
    double north = 0.0;
};

class LocalFrame {
public:
    explicit LocalFrame(LatLon origin);

    EastNorth ToLocal(LatLon point) const;
    LatLon ToLatLon(EastNorth point) const;
    LatLon Origin() const { return origin_; }

private:
    LatLon origin_;
    double metres_per_deg_lat_;
    double metres_per_deg_lon_;
};

// Compass bearing (degrees, 0..360) of a direction in the frame.
double BearingDeg(double east, double north);

// The great-circle distance between two points on the ground (metres), on a
// sphere of kEarthRadiusM: right however far apart they are, where the flat
// frame is not.
double GreatCircleM(LatLon a, LatLon b);

} // namespace tessarin::demosim
