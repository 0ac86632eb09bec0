// Orvane's zoom: the field of view that keeps the aircraft a steady share
// of the view, worked out by the simulator itself where the link can have it
// do that, else set from here with each move and each fresh snapshot.
#include "camera/OrvaneSession.h"

#include "camera/Zoom.h"
#include "sim/Readers.h"
#include "sim/Units.h"

#include <cmath>

namespace tessarin {
namespace {

// Field of view changes smaller than this are not sent.
constexpr double kFieldOfViewStepDeg = 0.01;

SimPosition AircraftNow(FSLink& link) {
    SimPosition p = ReadAircraftPosition(link);
    p.AltFeet = ReadAircraftAltitude(link);
    return p;
}

} // namespace

SimPosition OrvaneSession::AircraftWhenShown() {
    const SimPosition p = AircraftNow(link_);
    if (!zoomSpeed_ || !state_.FrameSeconds)
        return p;
    // The field of view shows in the simulator's next frame, from a
    // snapshot already as old as it is: as far on as the camera's lead is.
    double seconds = *state_.FrameSeconds;
    const auto now = clock_();
    if (const auto at = link_.SnapshotTime(); at && now > *at)
        seconds += std::chrono::duration<double>(now - *at).count();
    return CarriedAlong(p, ReadAircraftHeading(link_), *zoomSpeed_, seconds);
}

void OrvaneSession::Zoom(const AppSettings& settings, double seconds) {
    // Without the field of view of the switch-on there is nothing to give
    // back at the end: leave the simulator's alone.
    if (!camera_ || !savedFov_ || !widestFov_)
        return;
    const auto fov = ZoomFieldOfViewDeg(settings, EyeDistanceMetres(*camera_, AircraftWhenShown()),
                                        *widestFov_, link_.AircraftLengthFeet());
    if (!fov) {
        StopFollowing();
        return;
    }
    // The simulator's own, from the eye and the aircraft of each frame it
    // draws; this one is only what the step expected.
    if (Follow(settings)) {
        lastFov_ = fov;
        return;
    }
    // Sent already, and the simulator shows it: nothing to do. A view the
    // simulator reset by itself (a view change it made later) gets it again.
    const auto shown = link_.FieldOfViewDeg();
    const auto near = [&](std::optional<double> v) {
        return v && std::fabs(*fov - *v) < kFieldOfViewStepDeg;
    };
    if (near(lastFov_) && (!shown || near(shown)))
        return;
    if (link_.SetFieldOfView(*fov, seconds))
        lastFov_ = fov;
}

bool OrvaneSession::Follow(const AppSettings& settings) {
    const std::optional<double> feet = ZoomLengthFeet(settings, link_.AircraftLengthFeet());
    following_ = feet && link_.FollowAircraft(*feet * kMetresPerFoot, settings.ZOOMSHARE / 100.0,
                                              kNarrowestFieldOfViewDeg, *widestFov_);
    return following_;
}

void OrvaneSession::StopFollowing() {
    if (following_)
        link_.StopFollowing();
    following_ = false;
}

} // namespace tessarin
