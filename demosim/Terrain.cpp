#include "demosim/Terrain.h"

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

std::optional<double> Terrain::SceneryElevationM(LatLon point) const {
    const EastNorth p = frame_.ToLocal(point);
    if (!std::isfinite(p.east) || !std::isfinite(p.north) ||
        std::hypot(p.east, p.north) > kSceneryRadiusM)
        return std::nullopt;
    return ElevationM(point);
}

} // namespace tessarin::demosim
