#pragma once

#include "demosim/Airport.h"
#include "demosim/LocalFrame.h"

#include <optional>
#include <vector>

// The ground around the demo airport: the field's elevation everywhere, with
// a few round hills of some hundred metres within 15 km, all on the sides
// of the airport the demo flight never passes over, so that the runway and
// the flight's track stay where they are.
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
