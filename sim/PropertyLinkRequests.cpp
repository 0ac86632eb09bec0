// What the window's handlers ask of the link beyond the tower move: terrain
// probes and the field of view. Each is stored and written by flush() in one
// go with the tower move, in the order the simulator needs them; probes and
// every field of view go to Tessarin's add-on where it runs, else to the
// "nasal" command and a plain set.
#include "sim/PropertyLink.h"

#include "sim/AddonProtocol.h"
#include "sim/AircraftSize.h"
#include "sim/FieldOfViewRange.h"
#include "sim/TerrainProbe.h"
#include "sim/Units.h"
#include "sim/ZoomSets.h"

#include <algorithm>
#include <cmath>

namespace tessarin {

bool PropertyLink::takeTerrainLine(const std::string& line) {
    const std::uint64_t id = conn_.expected.front().probe;
    const props::TerrainReply reply = props::ParseTerrainReply(line);
    switch (reply.kind) {
    case props::TerrainReply::Kind::Height:
        conn_.expected.pop_front();
        conn_.nasal = Nasal::Allowed;
        answerProbe(id, reply.metres / kMetresPerFoot);
        return true;
    case props::TerrainReply::Kind::NoHeight:
        conn_.expected.pop_front();
        conn_.nasal = Nasal::Allowed;
        answerProbe(id, std::nullopt);
        return true;
    case props::TerrainReply::Kind::Refused:
        // The get's own reply follows the error line.
        conn_.expected.front().kind = Reply::TerrainTail;
        // One failed run after runs that worked is that run's fault alone.
        if (conn_.nasal == Nasal::Untried)
            conn_.nasal = Nasal::Refused;
        answerProbe(id, std::nullopt);
        return true;
    case props::TerrainReply::Kind::Unknown:
        return brokenTerrainAnswer();
    }
    return false;
}

bool PropertyLink::brokenTerrainAnswer() {
    // The connection ends on it; the next one asks again.
    ++refusedReplies_;
    ++brokenTerrainAnswers_;
    return false;
}

bool PropertyLink::takeAddonTerrainLine(const std::string& line) {
    const std::uint64_t id = conn_.expected.front().probe;
    const addon::TerrainAnswer a = addon::ParseTerrainAnswer(line);
    if (a.kind == addon::TerrainAnswer::Kind::Malformed)
        return brokenTerrainAnswer();
    conn_.expected.pop_front();
    // An answer with another id is an earlier request's, left there when the
    // add-on ignored this one, or another client's: dropped.
    if (a.kind != addon::TerrainAnswer::Kind::Nothing && a.id != id)
        ++strayTerrainAnswers_;
    if (a.kind == addon::TerrainAnswer::Kind::Height && a.id == id) {
        answerProbe(id, a.metres / kMetresPerFoot);
    } else {
        answerProbe(id, std::nullopt);
    }
    return true;
}

bool PropertyLink::FollowAircraft(double lengthMetres, double share, double narrowestDeg,
                                  double widestDeg) {
    if (!present_ || conn_.addon != Addon::Found)
        return false;
    if (!addon::ZoomFollowCommand(0, {lengthMetres, share, narrowestDeg, widestDeg}))
        return false;
    conn_.followWanted = Connection::Follow{lengthMetres, share, narrowestDeg, widestDeg};
    conn_.stopPending = false;
    if (!flushHooked_)
        flush();
    return true;
}

void PropertyLink::StopFollowing() {
    conn_.followWanted.reset();
    conn_.stopPending = conn_.followSent.has_value();
    if (!flushHooked_)
        flush();
}

std::string PropertyLink::followCommands() {
    if (conn_.stopPending) {
        conn_.stopPending = false;
        conn_.followSent.reset();
        return addon::ZoomStopCommand(conn_.followId);
    }
    if (!conn_.followWanted || conn_.followWanted == conn_.followSent)
        return {};
    const Connection::Follow& f = *conn_.followWanted;
    const auto set =
        addon::ZoomFollowCommand(nextZoom_, {f.length, f.share, f.narrowest, f.widest});
    if (!set)
        return {};
    conn_.followId = nextZoom_++;
    conn_.followSent = f;
    return *set;
}

bool PropertyLink::SetFieldOfView(double deg, double seconds) {
    if (!present_ || !props::ValidFieldOfView(deg) || !std::isfinite(seconds) || seconds < 0.0)
        return false;
    // A view's angle beyond what FlightGear's own view controls give goes
    // out as the nearest it takes; the add-on refuses anything beyond.
    conn_.fovPending = IntoFieldOfViewRange(deg);
    conn_.fovSeconds = std::min(seconds, addon::kMaxZoomSeconds);
    if (!flushHooked_)
        flush();
    return true;
}

std::optional<std::string> PropertyLink::fieldOfViewCommand(double deg, double seconds) {
    std::optional<std::string> set = props::FieldOfViewCommand(deg);
    if (conn_.addon != Addon::Found)
        return set;
    // Through the add-on at once too: a plain set leaves an interpolation it
    // runs going, which then overwrites the set; its new interpolation of
    // the property replaces the running one. FlightGear applies that one at
    // its interpolations' next update, which may come a frame after the
    // tower move: the plain set after it lands with the move.
    std::optional<std::string> zoom = addon::ZoomCommand(nextZoom_, deg, seconds);
    if (!zoom)
        return set;
    ++nextZoom_;
    if (seconds == 0.0 && set)
        *zoom += *set;
    return zoom;
}

void PropertyLink::flush() {
    if (!conn_.connected)
        return;
    std::string out;
    if (conn_.towerPending) {
        conn_.towerPending = false;
        out += props::TowerCommands(conn_.pendingLat, conn_.pendingLon, conn_.pendingAlt);
        out += towerViewSelection();
    }
    out += followCommands();
    if (conn_.fovPending) {
        const double deg = *conn_.fovPending;
        conn_.fovPending.reset();
        if (const auto set = fieldOfViewCommand(deg, conn_.fovSeconds))
            out += *set;
    }
    for (const PendingProbe& p : conn_.probesPending)
        out += probeCommands(p);
    conn_.probesPending.clear();
    send(out);
}

std::string PropertyLink::probeCommands(const PendingProbe& p) {
    std::optional<std::string> commands;
    Reply kind = Reply::Terrain;
    if (conn_.addon == Addon::Found) {
        commands = addon::TerrainCommands(p.id, p.lat, p.lon);
        kind = Reply::AddonTerrain;
    } else {
        commands = props::TerrainProbeCommands(p.lat, p.lon);
    }
    // ProbeTerrain took only points on the globe, which always have a request.
    if (!commands)
        return {};
    conn_.expected.push_back({kind, p.id});
    return *commands;
}

std::optional<bool> PropertyLink::terrainProbeAllowed() const {
    if (conn_.nasal == Nasal::Untried)
        return std::nullopt;
    return conn_.nasal == Nasal::Allowed;
}

std::optional<bool> PropertyLink::addonFound() const {
    if (conn_.addon == Addon::Unknown)
        return std::nullopt;
    return conn_.addon == Addon::Found;
}

bool PropertyLink::ProbeTerrain(double latDeg, double lonDeg, TerrainAnswer answer) {
    if (!present_ || !answer || !props::OnGlobe(latDeg, lonDeg))
        return false;
    if (conn_.addon != Addon::Found && conn_.nasal == Nasal::Refused)
        return false;
    if (probes_.size() >= kMaxProbesWaiting)
        return false;
    const std::uint64_t id = nextProbe_;
    nextProbe_ = nextProbe_ < addon::kMaxId ? nextProbe_ + 1 : 0;
    probes_.emplace(id, std::move(answer));
    conn_.probesPending.push_back({id, latDeg, lonDeg});
    // A late answer is still read, but by then the caller has gone on.
    QTimer::singleShot(config_.timeoutMs, this, [this, id] { answerProbe(id, std::nullopt); });
    if (!flushHooked_)
        flush();
    return true;
}

void PropertyLink::answerProbe(std::uint64_t id, std::optional<double> groundFeet) {
    const auto it = probes_.find(id);
    if (it == probes_.end())
        return;
    TerrainAnswer answer = std::move(it->second);
    probes_.erase(it);
    answer(groundFeet);
}

void PropertyLink::CancelProbes() {
    // Their answers, when they come, find nobody waiting.
    probes_.clear();
    conn_.probesPending.clear();
}

void PropertyLink::failProbes() {
    // Each waiting caller hears once; an answer may start another probe.
    while (!probes_.empty())
        answerProbe(probes_.begin()->first, std::nullopt);
}

void PropertyLink::Reconfigure(const SimLinkConfig& config) {
    const bool elsewhere = config.host != config_.host || config.port != config_.port ||
                           config.selectView != config_.selectView;
    config_ = config;
    connectTimer_.setInterval(config_.timeoutMs);
    staleTimer_.setInterval(config_.timeoutMs);
    if (elsewhere && started_)
        drop();
}

std::optional<double> PropertyLink::AircraftLengthFeet() {
    if (!present_ || !conn_.chaseDistanceM)
        return std::nullopt;
    return AircraftLengthFeetFromChaseDistance(*conn_.chaseDistanceM);
}

} // namespace tessarin
