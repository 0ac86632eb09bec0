#pragma once

#include "demosim/Airport.h"
#include "demosim/FlightLoop.h"
#include "demosim/PropertyTree.h"
#include "demosim/Terrain.h"

// The simulated world behind the property tree: it flies the loop into the
// aircraft's properties unless /sim/freeze/master is set, and keeps the
// tower eye at the airport's tower while /sim/tower/auto-position is true.
// /sim/current-view/name follows the view number at each step; as in
// FlightGear, the number counts the views in order, so that view[100] is
// number 8. The aircraft's ground elevation comes from the terrain, and every
// placement of the tower eye below the ground is counted in
// /demosim/tower-below-ground-count. The current view's field of view goes
// back to the view's default whenever a client selects another view, as in
// FlightGear; each frame shown in the Tower View counts in
// /demosim/tower-frames, and those in which the terrain hides the aircraft
// from the tower eye in /demosim/tower-occluded-frames. /sim/time/elapsed-sec
// counts the seconds stepped, frozen or not, as FlightGear's clock counts
// its frames; the velocities north and east are the loop's ground speed
// along its heading.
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

    // After the commands a client sent in one go: a tower eye that moved
    // since the last look is checked against the ground.
    void CheckTowerEye();
    int TowerBelowGroundCount() const;
    // Degrees across the view's width.
    static constexpr double kDefaultFieldOfViewDeg = 55.0;
    double FieldOfViewDeg() const;
    int TowerFrames() const;
    int TowerOccludedFrames() const;

    bool Frozen() const;
    double LoopTime() const { return loop_time_; }
    FlightPhase Phase() const { return phase_; }
    int ViewNumber() const;
    // The view number names the "Tower View", as the last client set it
    // (the name property follows only at the next step).
    bool TowerViewShown() const;

    AircraftView Aircraft() const;
    TowerEye Tower() const;
    const Airport& Field() const { return airport_; }
    const FlightLoop& Loop() const { return loop_; }
    const Terrain& Ground() const { return terrain_; }
    PropertyTree& Tree() { return tree_; }

private:
    void Publish(const AircraftState& state);

    PropertyTree& tree_;
    const Airport& airport_;
    Terrain terrain_;
    FlightLoop loop_;
    double loop_time_ = 0.0;
    FlightPhase phase_ = FlightPhase::LineUp;

    PropNode* lat_;
    PropNode* lon_;
    PropNode* alt_;
    PropNode* agl_;
    PropNode* ground_ft_;
    PropNode* ground_m_;
    PropNode* heading_;
    PropNode* pitch_;
    PropNode* roll_;
    PropNode* groundspeed_;
    PropNode* airspeed_;
    PropNode* vertical_speed_;
    PropNode* speed_north_;
    PropNode* speed_east_;
    PropNode* elapsed_;
    PropNode* tower_lat_;
    PropNode* tower_lon_;
    PropNode* tower_alt_;
    PropNode* tower_auto_;
    PropNode* freeze_;
    PropNode* view_number_;
    PropNode* view_number_raw_;
    PropNode* view_name_;
    PropNode* below_ground_;
    PropNode* fov_;
    PropNode* default_fov_;
    PropNode* tower_frames_;
    PropNode* tower_occluded_;
    int selected_view_ = 0;
    // The tower eye as last checked against the ground.
    double checked_lat_ = 0.0;
    double checked_lon_ = 0.0;
    double checked_alt_ = 0.0;
};

} // namespace tessarin::demosim
