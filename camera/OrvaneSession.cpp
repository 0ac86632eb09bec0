#include "camera/OrvaneSession.h"

#include "camera/Rounding.h"
#include "camera/Sightline.h"
#include "camera/Zoom.h"
#include "geo/GreatCircle.h"
#include "sim/Readers.h"
#include "sim/Units.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tessarin {
namespace {

constexpr double kDegToRad = 3.141592653589793 / 180.0;

// A camera candidate and the ground points it is checked over: its own
// point first, then kSightlinePoints along each of its two lines.
struct Candidate {
    SimPosition camera;
    std::int16_t bearing = 0;
    double bearingDeg = 0.0;
    Sightline lines[2];
};

constexpr std::size_t kPointsPerCandidate = 1 + 2 * kSightlinePoints;

// The aircraft at its closest approach to the camera along its track, or
// where it starts when the camera stands behind it.
SimPosition ClosestApproach(const OrvaneStepResult& step, std::int16_t bearing) {
    const double along =
        step.CameraDistanceMetres * std::cos((bearing - step.HeadingDeg) * kDegToRad);
    if (!(along > 0.0))
        return step.Aircraft;
    SimPosition p =
        GreatCircleDestination(step.Aircraft, along, static_cast<std::int16_t>(step.HeadingDeg));
    p.AltFeet = step.Aircraft.AltFeet;
    return p;
}

Candidate MakeCandidate(const OrvaneStepResult& step, double bearingDeg) {
    Candidate c;
    c.bearingDeg = bearingDeg;
    c.bearing = static_cast<std::int16_t>(RoundHalfEven(bearingDeg));
    c.camera = GreatCircleDestination(step.Aircraft, step.CameraDistanceMetres, c.bearing);
    c.camera.AltFeet = step.PlannedAltFeet;
    c.lines[0] = {c.camera, ClosestApproach(step, c.bearing)};
    c.lines[1] = {c.camera, step.Aircraft};
    return c;
}

double Floored(double plannedFeet, std::optional<double> groundFeet) {
    if (!groundFeet || !std::isfinite(*groundFeet))
        return plannedFeet;
    return std::max(plannedFeet, *groundFeet + kGroundClearanceMetres / kMetresPerFoot);
}

// The larger rise both lines need, or nothing when no height came for them.
std::optional<double> RaiseFor(Candidate c, double eyeFeet,
                               const std::vector<std::optional<double>>& heights,
                               std::size_t first) {
    bool any = false;
    double raise = 0.0;
    for (int l = 0; l < 2; ++l) {
        c.lines[l].Eye.AltFeet = eyeFeet;
        const auto begin =
            heights.begin() + static_cast<std::ptrdiff_t>(first + 1 + l * kSightlinePoints);
        const std::vector<std::optional<double>> line(begin, begin + kSightlinePoints);
        any = any ||
              std::any_of(line.begin(), line.end(), [](const auto& h) { return h.has_value(); });
        raise = std::max(raise, RaiseToClearFeet(c.lines[l], line));
    }
    if (!any)
        return std::nullopt;
    return raise;
}

} // namespace

// A lead move waiting for the terrain's answers.
struct OrvaneSession::Gather {
    std::uint64_t serial = 0;
    AppSettings settings;
    TimeOfDay now;
    OrvaneStepResult step;
    Candidate plan;
    Candidate other;
    std::vector<std::optional<double>> heights;
    std::size_t outstanding = 0;
    FSLink::Clock::time_point askedAt{};
    bool asking = true;
    bool done = false;
};

OrvaneSession::OrvaneSession(FSLink& link, SimWindow& sim, RandomSource& random)
    : link_(link), sim_(sim), random_(random) {}

OrvaneSession::ToggleOutcome OrvaneSession::Toggle(const AppSettings& settings,
                                                   const TimeOfDay& now) {
    ToggleOutcome out;
    ++stepSerial_;
    Abandon(waiting_);
    waiting_.reset();
    held_.reset();
    if (active_) {
        link_.PutTower(state_.SavedTower.LatDeg, state_.SavedTower.LonDeg,
                       state_.SavedTower.AltFeet);
        // After the tower move: moving the tower may select the tower view,
        // which resets its field of view.
        StopFollowing();
        RestoreFieldOfView();
        active_ = false;
        camera_.reset();
        out.Kind = ToggleKind::SwitchedOff;
        return out;
    }
    if (sim_.GetSimStatus() == kSimAbsent) {
        out.Kind = ToggleKind::SimulatorAbsent;
        return out;
    }
    state_.SavedTower = ReadTowerPosition(link_);
    state_.SavedTower.AltFeet = ReadTowerAltitude(link_);
    // A field of view still to be given back is the one to keep: the
    // simulator still shows the zoom of the last period.
    // The tower view is what the mode shows and gives back; shown only
    // later, it has its own default then.
    const std::optional<double> towerDefault = link_.TowerViewDefaultFieldOfViewDeg();
    if (!restorePending_) {
        savedFov_ =
            link_.TowerViewShown() == false && towerDefault ? towerDefault : link_.FieldOfViewDeg();
    }
    restorePending_ = false;
    widestFov_ = towerDefault ? towerDefault : link_.DefaultFieldOfViewDeg();
    if (!widestFov_)
        widestFov_ = savedFov_;
    lastFov_.reset();
    active_ = true;
    // The first move comes at once, not one interval later. The samples of
    // an earlier period are kept: they serve until two new ones are taken.
    out.FirstStep = Step(settings, now);
    out.Kind = ToggleKind::SwitchedOn;
    return out;
}

void OrvaneSession::RestoreFieldOfView() {
    if (!savedFov_)
        return;
    restorePending_ = !link_.SetFieldOfView(*savedFov_, 0.0);
}

std::optional<OrvaneStepResult> OrvaneSession::Tick(const AppSettings& settings,
                                                    const TimeOfDay& now) {
    if (!active_) {
        return std::nullopt;
    }
    return Step(settings, now);
}

void OrvaneSession::Place(const AppSettings& settings, OrvaneStepResult& step,
                          std::optional<double> groundFeet, const TimeOfDay& now) {
    PlaceOrvaneCamera(link_, settings, step, groundFeet, now);
    camera_ = step.Camera;
    // The cut and the zoom go out in one write, and land in one frame: at
    // once, not eased from the last camera's.
    lastFov_.reset();
    Zoom(settings, 0.0);
    step.FieldOfViewDeg = lastFov_;
}

OrvaneStepResult OrvaneSession::Step(const AppSettings& settings, const TimeOfDay& now) {
    // Two moves in one frame: the first would never be seen.
    if (!link_.TowerMoveDrawn()) {
        OrvaneStepResult later;
        later.WaitedForFrame = true;
        later.NextIntervalMs = kFrameRetryMs;
        return later;
    }
    // A move that waits for the terrain goes when its answers are in, as
    // long after as the last ones took.
    double delay = 0.0;
    if (probing_)
        delay = probeWait_.ExpectedSeconds(kLongestTimerIntervalMs, state_.FrameSeconds);
    OrvaneStepResult step = PlanOrvaneStep(link_, settings, state_, random_, clock_(), delay);
    const std::uint64_t serial = ++stepSerial_;
    Abandon(waiting_);
    waiting_.reset();
    held_.reset();
    if (!step.Moved)
        return step;
    if (!step.TowerPriority) {
        state_.LastSpeedNmPer3s = step.SpeedNmPer3s;
        // Only a speed over real seconds says how far the aircraft gets by
        // the time a zoom shows.
        zoomSpeed_.reset();
        if (step.SpeedFromSampleTimes || step.SpeedFromVelocity)
            zoomSpeed_ = step.SpeedNmPer3s;
        auto gather = std::make_shared<Gather>();
        gather->serial = serial;
        gather->settings = settings;
        gather->now = now;
        gather->step = step;
        // Planned before this link was seen to wait for the terrain: the
        // move goes only when the answers are in, so it is carried through
        // that wait as every later one is.
        const bool counted = probing_;
        if (!counted)
            CarryThroughWait(gather->step, probeWait_.ExpectedSeconds(kLongestTimerIntervalMs,
                                                                      state_.FrameSeconds));
        probing_ = AskSightlines(gather);
        if (probing_) {
            step = gather->step;
            step.AwaitingGround = true;
            return step;
        }
    }
    Place(settings, step, link_.AircraftGroundFeet(), now);
    return step;
}

bool OrvaneSession::AskSightlines(const std::shared_ptr<Gather>& gather) {
    const OrvaneStepResult& step = gather->step;
    gather->plan = MakeCandidate(step, step.BearingDeg);
    gather->plan.camera.LatDeg = step.Camera.LatDeg;
    gather->plan.camera.LonDeg = step.Camera.LonDeg;
    // The plan's mirror across the track.
    gather->other = MakeCandidate(step, 2.0 * step.HeadingDeg - step.BearingDeg);

    std::vector<SimPosition> points;
    for (const Candidate* c : {&gather->plan, &gather->other}) {
        points.push_back(c->camera);
        for (const Sightline& line : c->lines)
            for (const SimPosition& p : SightlinePoints(line))
                points.push_back(p);
    }
    gather->heights.assign(points.size(), std::nullopt);
    gather->askedAt = clock_();

    const std::weak_ptr<bool> alive = alive_;
    const std::weak_ptr<Gather> weak = gather;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const auto answer = [this, alive, weak, i](std::optional<double> ground) {
            const auto g = weak.lock();
            if (alive.expired() || !g || g->done)
                return;
            probeWait_.Answered(std::chrono::duration<double>(clock_() - g->askedAt).count());
            g->heights[i] = ground;
            if (--g->outstanding == 0 && !g->asking)
                Finish(g);
        };
        ++gather->outstanding;
        if (!link_.ProbeTerrain(points[i].LatDeg, points[i].LonDeg, answer)) {
            --gather->outstanding;
            // A link that cannot ask at all leaves the step to place at once.
            if (i == 0)
                return false;
        }
    }
    gather->asking = false;
    waiting_ = gather;
    if (gather->outstanding == 0)
        Finish(gather);
    return true;
}

std::int32_t OrvaneSession::ProbeWaitMs(const OrvaneStepResult& step) const {
    return probeWait_.WaitMs(step.NextIntervalMs, state_.FrameSeconds);
}

void OrvaneSession::Abandon(const std::shared_ptr<Gather>& gather) {
    if (!gather || gather->done)
        return;
    gather->done = true;
    if (gather->outstanding == 0)
        return;
    probeWait_.Missed(gather->outstanding,
                      std::chrono::duration<double>(clock_() - gather->askedAt).count());
    // The link's slots are for the next step's probes.
    link_.CancelProbes();
}

void OrvaneSession::ProbeTimeUp() {
    if (const auto g = waiting_)
        Finish(g);
}

void OrvaneSession::Finish(const std::shared_ptr<Gather>& gather) {
    if (gather->done)
        return;
    if (active_ && gather->serial == stepSerial_ && !link_.TowerMoveDrawn()) {
        // Answers may still come while it waits for the frame.
        held_ = gather;
        return;
    }
    Abandon(gather);
    if (waiting_ == gather)
        waiting_.reset();
    if (held_ == gather)
        held_.reset();
    if (!active_ || gather->serial != stepSerial_)
        return;
    OrvaneStepResult placed = gather->step;
    placed.AwaitingGround = false;
    const auto& h = gather->heights;
    // No answer under a camera: the ground under the aircraft is the best
    // there is.
    const std::optional<double> fallback = link_.AircraftGroundFeet();
    const std::optional<double> planGround = h[0] ? h[0] : fallback;
    const std::optional<double> otherGround =
        h[kPointsPerCandidate] ? h[kPointsPerCandidate] : fallback;
    const double planned = placed.PlannedAltFeet;
    const auto decision = ChooseSightline(
        RaiseFor(gather->plan, Floored(planned, planGround), h, 0),
        RaiseFor(gather->other, Floored(planned, otherGround), h, kPointsPerCandidate));
    placed.Sightline = SightlineText(decision);
    std::optional<double> ground = planGround;
    if (decision.Choice == SightlineChoice::OtherSide) {
        placed.Camera.LatDeg = gather->other.camera.LatDeg;
        placed.Camera.LonDeg = gather->other.camera.LonDeg;
        placed.BearingDeg = gather->other.bearingDeg;
        placed.CameraBearing = gather->other.bearing;
        ground = otherGround;
    } else if (decision.Choice == SightlineChoice::Raised) {
        placed.SightlineRaiseFeet = decision.RaiseFeet;
    }
    Place(gather->settings, placed, ground, gather->now);
    if (placed_)
        placed_(placed);
}

void OrvaneSession::Watch(const AppSettings& settings) {
    const std::optional<FSLink::Clock::time_point> at = link_.SnapshotTime();
    if (!at || (state_.LastSnapshotAt && *at == *state_.LastSnapshotAt))
        return;
    state_.LastSnapshotAt = at;
    if (simClock_.Note(*at, link_.SimTimeSeconds())) {
        if (simClock_.FrameSeconds())
            state_.FrameSeconds = simClock_.FrameSeconds();
        state_.LastSnapshotSimTime = simClock_.LastSimSeconds();
        state_.SimRate = simClock_.Rate();
    }
    if (const auto held = held_; held && link_.TowerMoveDrawn())
        Finish(held);
    if (restorePending_ && !active_ && savedFov_)
        restorePending_ = !link_.SetFieldOfView(*savedFov_, 0.0);
    // Eased over one of the simulator's frames, so that it follows the
    // aircraft smoothly where the simulator can ease it; the next snapshot
    // brings the next one. The field of view given back at the end goes at
    // once and replaces an ease still on its way.
    if (active_)
        Zoom(settings, state_.FrameSeconds.value_or(0.0));
}

void OrvaneSession::Sample() {
    if (!active_) {
        return;
    }
    const std::optional<FSLink::Clock::time_point> at = link_.SnapshotTime();
    if (at && state_.SampleLatestAt && *at == *state_.SampleLatestAt)
        return;
    // Two replies of one frame are one sample.
    const std::optional<double> sim = link_.SimTimeSeconds();
    if (sim && state_.SampleLatestSimTime && *sim == *state_.SampleLatestSimTime)
        return;
    state_.SamplePrevious = state_.SampleLatest;
    state_.SamplePreviousAt = state_.SampleLatestAt;
    state_.SamplePreviousSimTime = state_.SampleLatestSimTime;
    state_.SampleLatest = ReadAircraftPosition(link_);
    state_.SampleLatestAt = at;
    state_.SampleLatestSimTime = sim;
}

OrvaneSession::PlaneToTowerKind OrvaneSession::PlaneToTower() {
    if (sim_.GetSimStatus() == kSimAbsent) {
        return PlaneToTowerKind::SimulatorAbsent;
    }
    const SimPosition p = ReadAircraftPosition(link_);
    const double a = ReadAircraftAltitude(link_);
    if (!active_) {
        link_.PutTower(p.LatDeg, p.LonDeg, a + 1.0);
        return PlaneToTowerKind::TowerMoved;
    }
    // Tower priority and the restore at the end now use the aircraft's spot.
    state_.SavedTower = p;
    state_.SavedTower.AltFeet = a;
    return PlaneToTowerKind::SavedTowerReplaced;
}

} // namespace tessarin
