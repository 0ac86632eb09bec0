#pragma once

#include "demosim/PropertyTree.h"
#include "demosim/PropsSession.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Tessarin's FlightGear add-on as the demo simulator plays it (--addon): the
// same properties, the same request texts and the same answers as
// dist/flightgear-addon/addon-main.nas, so that the whole path is tried
// without FlightGear.
namespace tessarin::demosim {

// The current view's field of view and its default, degrees, as FlightGear
// serves them.
void DefineFieldOfView(PropertyTree& tree);

// The add-on's limits are sim/AddonLimits.h's.
class AddonService {
public:
    // Ground height in metres at a point, nothing where no scenery is loaded.
    using TerrainLookup = PropsSession::TerrainLookup;

    AddonService(PropertyTree& tree, TerrainLookup terrain);

    // The eye of the view shown, as the world has it right now; nothing when
    // the view shown has none the demo knows (only its tower view has one).
    struct Eye {
        double latDeg = 0.0;
        double lonDeg = 0.0;
        double altFt = 0.0;
    };
    using EyeLookup = std::function<std::optional<Eye>()>;
    // Without it a follow request is taken but changes nothing.
    void FollowFrom(EyeLookup eye) { eye_ = std::move(eye); }
    // The follow in force, as addon-devel/zoom/following tells: 0 when none.
    std::string FollowingId() const;

    // A client set `node`: a request is answered before the client's next
    // command runs, as the add-on's listener does.
    void OnSet(PropNode& node);

    // One frame: a zoom in progress moves on, and the frame's budget of
    // requests starts again.
    void Step(double seconds);

    double Rejected() const;

private:
    void Reject();
    void Terrain(const PropNode& request);
    void Zoom(const PropNode& request);
    void Follow(const PropNode& request);
    void Stop(const PropNode& request);
    // Sets the field of view of a follow from the eye and the aircraft now.
    void FollowNow();

    PropertyTree& tree_;
    TerrainLookup terrain_;
    PropNode* terrain_request_;
    PropNode* terrain_answer_;
    PropNode* zoom_request_;
    PropNode* follow_request_;
    PropNode* stop_request_;
    PropNode* following_;
    // Sets that move the eye or change the view: the follow runs at once.
    std::vector<const PropNode*> eye_moves_;
    EyeLookup eye_;
    PropNode* rejected_;
    PropNode* fov_;
    int terrain_taken_ = 0;
    int zoom_taken_ = 0;
    // The zoom in progress: where it goes and how long it has left.
    double zoom_target_ = 0.0;
    double zoom_left_ = 0.0;
    // The follow in force: id, length (m), share, narrowest and widest (deg).
    std::optional<std::vector<double>> follow_;
};

} // namespace tessarin::demosim
