#pragma once

#include "demosim/Airport.h"
#include "demosim/FlightLoop.h"
#include "demosim/PropertyTree.h"

// The simulated world behind the property tree: it flies the loop into the
// aircraft's properties unless /sim/freeze/master is set, and keeps the
// tower eye at the airport's tower while /sim/tower/auto-position is true.
// /sim/current-view/name follows the view number at each step.
namespace tessarin::demosim {

// The aircraft as clients see it (read back from the properties, so values a
// client set while frozen show too).
struct AircraftView {
    LatLon position;
    double altitudeFt = 0.0;
    double headingDeg = 0.0;
    double pitchDeg = 0.0;
    double rollDeg = 0.0;
    double groundspeedKt = 0.0;
    bool valid = false; // finite and on the globe
};

struct TowerEye {
    LatLon position;
    double altitudeFt = 0.0;
    bool autoPosition = true;
    bool valid = false;
};

class SimWorld {
public:
    explicit SimWorld(PropertyTree& tree, const Airport& airport = Narita());

    // Advances the simulation by `seconds` (nothing moves while frozen).
    void Step(double seconds);

    bool Frozen() const;
    double LoopTime() const { return loop_time_; }
    FlightPhase Phase() const { return phase_; }
    int ViewNumber() const;

    AircraftView Aircraft() const;
    TowerEye Tower() const;
    const Airport& Field() const { return airport_; }
    const FlightLoop& Loop() const { return loop_; }
    PropertyTree& Tree() { return tree_; }

private:
    void Publish(const AircraftState& state);

    PropertyTree& tree_;
    const Airport& airport_;
    FlightLoop loop_;
    double loop_time_ = 0.0;
    FlightPhase phase_ = FlightPhase::LineUp;

    PropNode* lat_;
    PropNode* lon_;
    PropNode* alt_;
    PropNode* agl_;
    PropNode* heading_;
    PropNode* pitch_;
    PropNode* roll_;
    PropNode* groundspeed_;
    PropNode* airspeed_;
    PropNode* vertical_speed_;
    PropNode* tower_lat_;
    PropNode* tower_lon_;
    PropNode* tower_alt_;
    PropNode* tower_auto_;
    PropNode* freeze_;
    PropNode* view_number_;
    PropNode* view_name_;
};

} // namespace tessarin::demosim
