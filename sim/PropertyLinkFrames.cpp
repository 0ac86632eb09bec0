// What the link tells of the simulator's frames and views beyond its
// memory: FlightGear's clock and the aircraft's velocity in the snapshot,
// the tower view's own default and whether it is shown, and whether the last
// tower move has been drawn.
#include "sim/PropertyLink.h"

#include "sim/ZoomSets.h"

#include <cmath>

namespace tessarin {

void PropertyLink::noteMoveDrawn(Clock::time_point now) {
    if (conn_.moveDrawn || conn_.batchSeq < conn_.moveAnsweredFrom)
        return;
    const double t = conn_.simTime;
    if (!conn_.moveLandedBy) {
        // Asked after the move, so answered in the frame that took it or a
        // later one. Without the simulator's clock that is all there is.
        conn_.moveLandedBy = t;
        conn_.moveLandedAt = now;
        conn_.moveDrawn = !std::isfinite(t);
        return;
    }
    // A paused simulator keeps its clock but goes on drawing.
    conn_.moveDrawn = (std::isfinite(t) && t > *conn_.moveLandedBy) ||
                      now - conn_.moveLandedAt >= kPausedFrameLimit;
}

std::optional<double> PropertyLink::TowerViewDefaultFieldOfViewDeg() {
    if (!present_ || !props::ValidFieldOfView(conn_.towerViewDefaultFov))
        return std::nullopt;
    return conn_.towerViewDefaultFov;
}

std::optional<bool> PropertyLink::TowerViewShown() {
    if (!present_ || !conn_.towerView || !std::isfinite(conn_.currentView))
        return std::nullopt;
    return conn_.currentView == static_cast<double>(*conn_.towerView);
}

std::optional<double> PropertyLink::SimTimeSeconds() {
    if (!present_ || !std::isfinite(conn_.simTime))
        return std::nullopt;
    return conn_.simTime;
}

std::optional<FSLink::GroundVelocity> PropertyLink::AircraftVelocity() {
    if (!present_ || !std::isfinite(conn_.speedNorth) || !std::isfinite(conn_.speedEast))
        return std::nullopt;
    return GroundVelocity{conn_.speedNorth, conn_.speedEast};
}

bool PropertyLink::TowerMoveDrawn() {
    return conn_.moveDrawn;
}

} // namespace tessarin
