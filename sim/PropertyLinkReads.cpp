// What the camera reads of the last snapshot: the memory words the readers
// decode, the simulator's presence, and the typed values beside them. Each
// is nothing while the simulator is absent.
#include "sim/PropertyLink.h"

#include "sim/ZoomSets.h"

#include <cmath>

namespace tessarin {

// PutTower only stores the move, so a camera step that never reads the tower back costs no
// encoding. All three fields are encoded together, so one call serves the latitude, longitude and
// altitude reads that follow.
void PropertyLink::encodePendingTower() {
    props::EncodeTower(conn_.raw, conn_.pendingLat, conn_.pendingLon, conn_.pendingAlt);
    conn_.towerEncodePending = false;
}

dbdword PropertyLink::GetdbDWORD(std::uint32_t offset) {
    if (!present_)
        return {};
    // A batch asked before the move leaves the flag set, so the first tower read after it still
    // gets the new position.
    if (conn_.towerEncodePending && (offset == offsets::TowerLat || offset == offsets::TowerLon))
        encodePendingTower();
    return props::RawQword(conn_.raw, offset);
}

std::uint32_t PropertyLink::GetDW(std::uint32_t offset) {
    return present_ ? props::RawDword(conn_.raw, offset) : 0;
}

std::uint16_t PropertyLink::GetWORD(std::uint32_t offset) {
    if (!present_)
        return 0;
    if (conn_.towerEncodePending && offset == offsets::TowerAlt)
        encodePendingTower();
    return props::RawWord(conn_.raw, offset);
}

std::int16_t PropertyLink::GetSimStatus() {
    return present_ ? kSimRunning : kSimAbsent;
}

bool PropertyLink::AwaitingFirstAnswer() {
    // Turns false for good on this connection once a batch completes or the stale timer fires
    // first.
    return conn_.connected && !conn_.answered && !conn_.firstAnswerOverdue;
}

bool PropertyLink::ConnectedButSilent() {
    // True when the first answer is overdue, or when answers came and then stopped for the
    // timeout.
    return conn_.connected && !present_ && !AwaitingFirstAnswer();
}

std::optional<FSLink::Clock::time_point> PropertyLink::SnapshotTime() {
    if (!present_)
        return std::nullopt;
    return snapshotAnsweredAt_;
}

std::optional<double> PropertyLink::AircraftGroundFeet() {
    // A poll value stored as "nan" is unknown and must not reach the caller as a height.
    if (!present_ || !std::isfinite(conn_.groundFeet))
        return std::nullopt;
    return conn_.groundFeet;
}

std::optional<double> PropertyLink::FieldOfViewDeg() {
    if (!present_ || !props::ValidFieldOfView(conn_.fieldOfView))
        return std::nullopt;
    return conn_.fieldOfView;
}

std::optional<double> PropertyLink::DefaultFieldOfViewDeg() {
    if (!present_ || !props::ValidFieldOfView(conn_.defaultFieldOfView))
        return std::nullopt;
    return conn_.defaultFieldOfView;
}

} // namespace tessarin
