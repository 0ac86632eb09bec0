#pragma once

#include "demosim/Airport.h"
#include "demosim/LocalFrame.h"

#include <optional>
#include <vector>

// The ground around the demo airport: the field's elevation everywhere, with
// a few round hills of some hundred metres within 15 km, none under the
// demo flight's track, so that the runway and the track stay where they are;
// one stands beside the approach, where the flight passes behind it as seen
// from the tower.
namespace tessarin::demosim {

struct Hill {
    double alongM;  // along the runway axis from the take-off threshold
    double leftM;   // to the left of the take-off direction
    double heightM; // above the field
    double radiusM; // the hill's foot: flat ground beyond it
};

class Terrain {
public:
    // Scenery exists this far from the airport; beyond, nothing is known.
    static constexpr double kSceneryRadiusM = 60000.0;

    explicit Terrain(const Airport& airport);

    // Metres above sea level.
    double ElevationM(LatLon point) const;
    double ElevationFt(LatLon point) const { return ElevationM(point) / kFeetToMetres; }
    // What FlightGear's geodinfo() gives: nothing where no scenery is loaded.
    std::optional<double> SceneryElevationM(LatLon point) const;

    // Whether the ground rises above the straight line from the eye to the
    // target anywhere between them (altitudes in feet above sea level).
    bool Hides(LatLon eye, double eyeAltFt, LatLon target, double targetAltFt) const;

    const std::vector<Hill>& Hills() const { return hills_; }
    const LocalFrame& Frame() const { return frame_; }

private:
    LocalFrame frame_;
    double fieldM_;
    double axisEast_;
    double axisNorth_;
    std::vector<Hill> hills_;
};

} // namespace tessarin::demosim
