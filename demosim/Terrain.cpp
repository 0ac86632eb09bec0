#include "demosim/Terrain.h"

#include <algorithm>
#include <cmath>

namespace tessarin::demosim {

Terrain::Terrain(const Airport& airport)
    : frame_(airport.runways[0].low.threshold), fieldM_(airport.elevationFt * kFeetToMetres) {
    const EastNorth far = frame_.ToLocal(airport.runways[0].high.threshold);
    const double length = std::hypot(far.east, far.north);
    axisEast_ = far.east / length;
    axisNorth_ = far.north / length;
    // The flight leaves and comes back on the runway's far side and turns on
    // its right: the hills stand behind the take-off threshold and on the left.
    hills_ = {
        {1000.0, 4000.0, 180.0, 2500.0},
        {5000.0, 9000.0, 350.0, 3500.0},
        {-9000.0, 1000.0, 300.0, 4000.0},
        {-6000.0, -6000.0, 220.0, 3000.0},
        // Steep and close beside the extended centre line, between the
        // tower and the approach: the aircraft passes behind it, low.
        {7000.0, -480.0, 350.0, 400.0},
        // A knoll left of the runway's first third: a camera set on it looks
        // down across its shoulder at the aircraft on the runway.
        {1500.0, 350.0, 60.0, 200.0},
    };
}

double Terrain::ElevationM(LatLon point) const {
    const EastNorth p = frame_.ToLocal(point);
    const double along = p.east * axisEast_ + p.north * axisNorth_;
    // Left of the axis direction (east, north) is (-north, east).
    const double left = -p.east * axisNorth_ + p.north * axisEast_;
    double up = 0.0;
    for (const Hill& h : hills_) {
        const double d = std::hypot(along - h.alongM, left - h.leftM);
        if (d < h.radiusM) {
            // A smooth bump that meets the plain without a step or a kink.
            const double c = std::cos(kPi / 2.0 * d / h.radiusM);
            up += h.heightM * c * c;
        }
    }
    return fieldM_ + up;
}

bool Terrain::Hides(LatLon eye, double eyeAltFt, LatLon target, double targetAltFt) const {
    // Every 10 m or so along lines of a few kilometres; the ends are the
    // eye's and the aircraft's own places.
    const EastNorth a = frame_.ToLocal(eye);
    const EastNorth b = frame_.ToLocal(target);
    const double length = std::hypot(b.east - a.east, b.north - a.north);
    const int steps = static_cast<int>(std::clamp(length / 10.0, 16.0, 2000.0));
    for (int i = 1; i < steps; ++i) {
        const double f = static_cast<double>(i) / steps;
        const LatLon p{eye.lat + f * (target.lat - eye.lat), eye.lon + f * (target.lon - eye.lon)};
        const double lineFt = eyeAltFt + f * (targetAltFt - eyeAltFt);
        if (ElevationFt(p) > lineFt)
            return true;
    }
    return false;
}

std::optional<double> Terrain::SceneryElevationM(LatLon point) const {
    const EastNorth p = frame_.ToLocal(point);
    if (!std::isfinite(p.east) || !std::isfinite(p.north) ||
        std::hypot(p.east, p.north) > kSceneryRadiusM)
        return std::nullopt;
    return ElevationM(point);
}

} // namespace tessarin::demosim
