#include "demosim/LocalFrame.h"

#include <algorithm>
#include <cmath>

namespace tessarin::demosim {

LocalFrame::LocalFrame(LatLon origin)
    : origin_(origin), metres_per_deg_lat_(Radians(1.0) * kEarthRadiusM),
      metres_per_deg_lon_(Radians(1.0) * kEarthRadiusM * std::cos(Radians(origin.lat))) {}

EastNorth LocalFrame::ToLocal(LatLon point) const {
    return {(point.lon - origin_.lon) * metres_per_deg_lon_,
            (point.lat - origin_.lat) * metres_per_deg_lat_};
}

LatLon LocalFrame::ToLatLon(EastNorth point) const {
    return {origin_.lat + point.north / metres_per_deg_lat_,
            origin_.lon + point.east / metres_per_deg_lon_};
}

double BearingDeg(double east, double north) {
    double deg = Degrees(std::atan2(east, north));
    return deg < 0.0 ? deg + 360.0 : deg;
}

double GreatCircleM(LatLon a, LatLon b) {
    // Haversine: exact enough at a few metres and at the antipodes alike.
    const double dLat = Radians(b.lat - a.lat);
    const double dLon = Radians(b.lon - a.lon);
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(Radians(a.lat)) * std::cos(Radians(b.lat)) * std::sin(dLon / 2) *
                         std::sin(dLon / 2);
    return 2.0 * kEarthRadiusM * std::asin(std::sqrt(std::min(1.0, h)));
}

} // namespace tessarin::demosim
