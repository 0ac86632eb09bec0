#include "demosim/LocalFrame.h"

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

} // namespace tessarin::demosim
