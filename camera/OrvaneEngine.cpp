#include "camera/OrvaneEngine.h"

#include "camera/RandomInt.h"
#include "camera/Rounding.h"
#include "geo/GreatCircle.h"
#include "sim/Readers.h"
#include "sim/Units.h"

#include <algorithm>
#include <cmath>

namespace tessarin {
namespace {

constexpr double kRadToDeg = 57.2958;
constexpr double kDegToRad = 0.01745329;
constexpr double kLongViewClimb = 0.82;
constexpr double kLeadFactor = 0.3;
constexpr double kKnotsPer3sNm = 1200.0;
constexpr double kJumpLimitNm = 16.0;
constexpr double kNormalHeightBase = 15.0;
constexpr double kLowestNormalAltitude = 10.0;

std::int32_t TimerInterval(std::int64_t ms) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(ms, 0, kLongestTimerIntervalMs));
}

bool SamplesTaken(const OrvaneState& s) {
    return s.SampleLatest.LatDeg != 0.0 && s.SampleLatest.LonDeg != 0.0 &&
           s.SamplePrevious.LatDeg != 0.0 && s.SamplePrevious.LonDeg != 0.0;
}

struct Speed {
    double v = 0.0;
    bool fromSampleTimes = false;
    // The simulator's own velocity over the ground.
    bool fromVelocity = false;
    bool timed() const { return fromSampleTimes || fromVelocity; }
};

// Samples taken longer ago than this on the simulator's clock belong to an
// earlier period of the mode, not to the aircraft's flight now.
constexpr double kStaleSampleSeconds = 15.0;
constexpr double kMetresPerNm = 1852.0;

// Simulator seconds per real second: a simulator whose frames take longer
// than it lets its clock step flies slower than its speeds say.
double SimRate(const OrvaneState& state) {
    return state.SimRate.value_or(1.0);
}

// The samples' speed over the time between their snapshots: the
// simulator's own clock where it tells it (replies that arrive bunched or
// apart still carry the frame that made them), else when they were
// answered. Nothing when they cannot say.
std::optional<double> TimedSampleSpeed(const OrvaneState& state, double nm) {
    if (state.SampleLatestSimTime && state.SamplePreviousSimTime) {
        const double seconds = *state.SampleLatestSimTime - *state.SamplePreviousSimTime;
        if (seconds > 0.0)
            return nm / seconds * 3.0 * SimRate(state);
        return std::nullopt;
    }
    if (!state.SampleLatestAt || !state.SamplePreviousAt)
        return std::nullopt;
    const double seconds =
        std::chrono::duration<double>(*state.SampleLatestAt - *state.SamplePreviousAt).count();
    if (seconds > 0.0)
        return nm / seconds * 3.0;
    return std::nullopt;
}

// The simulator's velocity agrees with the samples when it is within a
// fifth of the larger and 5 kt: a turn or a change of speed between two
// samples 3 s apart stays within it, a position jump does not.
constexpr double kAgreeShare = 0.2;
constexpr double kAgreeSlackNmPer3s = 5.0 / kKnotsPer3sNm;
bool Agree(double a, double b) {
    return std::fabs(a - b) <= kAgreeShare * std::max(a, b) + kAgreeSlackNmPer3s;
}

// v in nautical miles per 3 s of real time. The simulator's own velocity, where it gives
// one that agrees with the samples (it is the speed of this very frame, and
// there from the first snapshot on); else the samples over the time between
// them: a slow simulator answers seconds apart, not every 3 s. Two samples
// of one snapshot tell nothing new, so the last estimate stands.
Speed EstimateSpeed(FSLink& link, const OrvaneState& state) {
    const auto speedWord = [&] {
        return static_cast<std::int16_t>(link.GetWORD(offsets::GroundSpeed)) / kKnotsPer3sNm;
    };
    const std::optional<double> simNow = link.SimTimeSeconds();
    const bool stale = simNow && state.SampleLatestSimTime &&
                       *simNow - *state.SampleLatestSimTime > kStaleSampleSeconds;
    const bool taken = SamplesTaken(state) && !stale;
    const double nm = taken ? GreatCircleDistanceNm(state.SampleLatest, state.SamplePrevious) : 0.0;
    const std::optional<double> timed = taken ? TimedSampleSpeed(state, nm) : std::nullopt;
    if (const auto velocity = link.AircraftVelocity()) {
        const double fps = std::hypot(velocity->NorthFps, velocity->EastFps);
        const double v = fps * kMetresPerFoot / kMetresPerNm * 3.0 * SimRate(state);
        if (std::isfinite(v) && (!timed || Agree(v, *timed)))
            return {v, false, true};
    }
    if (timed)
        return {*timed, true, false};
    if (!taken)
        return {speedWord(), false};
    if (!state.SampleLatestAt || !state.SamplePreviousAt)
        return {nm, false};
    if (state.LastSpeedNmPer3s)
        return {*state.LastSpeedNmPer3s, false};
    return {speedWord(), false};
}

// v counts minutes of arc; the destination walks metres on its sphere of
// 6371030 m, where one minute of arc is this long.
constexpr double kMetresPerArcMinute = 6371030.0 * 3.141592653589793 / 10800.0;

double MetresFlown(double v, double seconds) {
    return v * kMetresPerArcMinute / 3.0 * seconds;
}

double Bearing(std::int16_t side, double k, double alpha, double heading) {
    return side == 1 ? (k + alpha) + heading : heading - (k + alpha);
}

// With no lead at all the camera would sit inside the aircraft: it goes the
// side offset straight out to the side instead.
constexpr double kStraightSideDeg = 90.0;
double SideDistance(double sideOffsetMetres) {
    return sideOffsetMetres != 0.0 ? sideOffsetMetres : 1.0;
}

} // namespace

SimPosition CarriedAlong(const SimPosition& p, double headingDeg, double v, double seconds) {
    const double metres = MetresFlown(v, seconds);
    if (!(metres > 0.0))
        return p;
    // The heading is read in whole degrees.
    SimPosition out = GreatCircleDestination(p, metres, static_cast<std::int16_t>(headingDeg));
    out.AltFeet = p.AltFeet;
    return out;
}

void CarryThroughWait(OrvaneStepResult& step, double seconds) {
    const bool timed = step.SpeedFromSampleTimes || step.SpeedFromVelocity;
    if (!step.Moved || step.TowerPriority || !timed || !(seconds > 0.0))
        return;
    const double v = step.SpeedNmPer3s;
    const SimPosition from = CarriedAlong(step.Aircraft, step.HeadingDeg, v, seconds);
    step.Aircraft = from;
    step.CarriedMetres += std::max(MetresFlown(v, seconds), 0.0);
    step.MoveDelaySeconds += seconds;
    const SimPosition point =
        GreatCircleDestination(from, step.CameraDistanceMetres, step.CameraBearing);
    step.Camera.LatDeg = point.LatDeg;
    step.Camera.LonDeg = point.LonDeg;
}

OrvaneStepResult RunOrvaneStep(FSLink& link, const AppSettings& settings, const OrvaneState& state,
                               RandomSource& random, const TimeOfDay& now,
                               std::optional<FSLink::Clock::time_point> stepAt) {
    OrvaneStepResult out = PlanOrvaneStep(link, settings, state, random, stepAt);
    if (out.Moved)
        PlaceOrvaneCamera(link, settings, out, link.AircraftGroundFeet(), now);
    return out;
}

void PlaceOrvaneCamera(FSLink& link, const AppSettings& settings, OrvaneStepResult& step,
                       std::optional<double> groundFeet, const TimeOfDay& now) {
    step.Camera.AltFeet = step.PlannedAltFeet;
    step.GroundFeet.reset();
    if (!step.TowerPriority && groundFeet && std::isfinite(*groundFeet)) {
        step.GroundFeet = groundFeet;
        step.Camera.AltFeet =
            std::max(step.PlannedAltFeet, *groundFeet + kGroundClearanceMetres / kMetresPerFoot);
    }
    if (!step.TowerPriority)
        step.Camera.AltFeet += step.SightlineRaiseFeet;
    link.PutTower(step.Camera.LatDeg, step.Camera.LonDeg, step.Camera.AltFeet);
    if (settings.DEBUGMODE == kDebugModeOn) {
        step.DebugLine =
            FormatDebugLine(now, step.Camera.LatDeg, step.Camera.LonDeg, step.Camera.AltFeet);
        if (!step.Sightline.empty())
            step.DebugLine += "  " + step.Sightline;
    }
}

namespace {

// Step 2: the view's kind and the next interval.
struct ViewKind {
    bool longView = false;
    std::int32_t intervalMs = 0;
};

ViewKind DrawViewKind(RandomSource& random, const AppSettings& settings) {
    const std::int16_t r = RandomInt(random, 1, 8);
    if (r > settings.LONGVIEWRATE) {
        const std::int16_t j = RandomInt(random, 1, 7);
        const std::int64_t ms =
            std::max<std::int64_t>(static_cast<std::int64_t>(settings.VIEWINT) + (j - 4) * 1000,
                                   kShortestNormalIntervalMs);
        return {false, TimerInterval(ms)};
    }
    return {true, TimerInterval(settings.LONGVIEWINT)};
}

// Steps 6 and 7: S, or the minimum-lead offset when S falls short of it.
struct Lead {
    double metres = 0.0;
    bool shortLead = false;
};

Lead PlanLead(RandomSource& random, const AppSettings& settings, double v,
              std::int32_t intervalMs) {
    Lead out{v > 0.0 ? intervalMs * v * kLeadFactor : v, false};
    if (settings.VIEWMINDIST * kMetresPerFoot > out.metres) {
        const double offset = std::floor(settings.OFFSETDIST * kMetresPerFoot);
        out.metres = RandomInt(random, 1, 2) == 1 ? offset : -offset;
        out.shortLead = true;
    }
    return out;
}

// Where the aircraft is by now: the snapshot is as old as the simulator took
// to answer and the link to pass it on, and the move shows only in the
// simulator's next frame. Only a speed measured over real seconds says how
// far that is; the speed word counts the simulator's own time, which a slow
// one stretches.
double SecondsToCarry(const Speed& speed, double snapshotAge, double frameSeconds) {
    return speed.timed() ? snapshotAge + frameSeconds : 0.0;
}

// Steps 8.1-8.4 and 9.1-9.5: the side angle and the bearing from the
// aircraft, and how far out the camera stands along it.
struct SideGeometry {
    double alpha = 0.0;
    double bearing = 0.0;
    double distance = 0.0;
};

SideGeometry PlanSide(RandomSource& random, const AppSettings& settings, bool longView,
                      const Lead& lead, double heading) {
    // 32-bit, as OFFSETDIST * 4 leaves 16 bits above 8191.
    const double sideOffset = longView ? settings.OFFSETDIST * kMetresPerFoot +
                                             static_cast<std::int32_t>(settings.OFFSETDIST) * 4
                                       : settings.OFFSETDIST * kMetresPerFoot;
    const double s = lead.metres;
    const bool noLead = s == 0.0;
    SideGeometry out;
    out.alpha = noLead ? kStraightSideDeg : std::atan(sideOffset / s) * kRadToDeg;
    const std::int16_t side = RandomInt(random, 1, 2);
    const double k = longView ? RandomInt(random, 1, 5) - 3 : RandomInt(random, 1, 3) - 2;
    out.bearing = Bearing(side, k, out.alpha, heading);
    // Now and then a short lead puts a normal view's camera on the track
    // itself; without any lead it stays beside the aircraft.
    if (!longView && lead.shortLead) {
        const bool onTrack = RandomInt(random, 1, 3) == 1;
        if (onTrack && !noLead)
            out.bearing = heading;
    }
    out.distance = noLead ? SideDistance(sideOffset) : s;
    return out;
}

// Steps 8.5 and 9.6: the camera's altitude, before the ground floor.
struct CameraHeight {
    double altFeet = 0.0;
    double heightStep = 0.0;
};

CameraHeight PlanHeight(RandomSource& random, bool longView, double aircraftAlt, double s,
                        double alpha) {
    if (longView)
        return {aircraftAlt + s * kLongViewClimb, 0.0};
    const double heightStep = std::sin(alpha * kDegToRad) * s;
    const double m = RandomInt(random, 1, 5) - 3;
    return {std::max(m * heightStep + kNormalHeightBase + aircraftAlt, kLowestNormalAltitude),
            heightStep};
}

double SnapshotAge(FSLink& link, std::optional<FSLink::Clock::time_point> stepAt) {
    if (!stepAt)
        return 0.0;
    const auto answeredAt = link.SnapshotTime();
    if (!answeredAt || !(*stepAt > *answeredAt))
        return 0.0;
    return std::chrono::duration<double>(*stepAt - *answeredAt).count();
}

} // namespace

OrvaneStepResult PlanOrvaneStep(FSLink& link, const AppSettings& settings, const OrvaneState& state,
                                RandomSource& random,
                                std::optional<FSLink::Clock::time_point> stepAt,
                                double moveDelaySeconds) {
    OrvaneStepResult out;

    const SimPosition p = ReadAircraftPosition(link);
    const double a = ReadAircraftAltitude(link);
    const double h = ReadAircraftHeading(link);
    out.Aircraft = p;
    out.Aircraft.AltFeet = a;
    out.SnapshotAgeSeconds = SnapshotAge(link, stepAt);

    const ViewKind kind = DrawViewKind(random, settings);
    out.NextIntervalMs = kind.intervalMs;
    out.LongView = kind.longView;

    const double towerDistance = GreatCircleDistanceNm(state.SavedTower, p);
    if (towerDistance < settings.VIEWCUTDIST &&
        a < settings.VIEWCUTALT + state.SavedTower.AltFeet) {
        out.TowerPriority = true;
        out.Camera = state.SavedTower;
        out.Moved = true;
        out.PlannedAltFeet = out.Camera.AltFeet;
        return out;
    }

    const Speed speed = EstimateSpeed(link, state);
    const double v = speed.v;
    out.SpeedNmPer3s = v;
    out.SpeedFromSampleTimes = speed.fromSampleTimes;
    out.SpeedFromVelocity = speed.fromVelocity;
    if (v > kJumpLimitNm) {
        out.NextIntervalMs = kJumpIntervalMs;
        return out;
    }

    const Lead lead = PlanLead(random, settings, v, out.NextIntervalMs);
    out.LeadMetres = lead.metres;
    out.ShortLead = lead.shortLead;

    if (speed.timed() && state.FrameSeconds)
        out.FrameSeconds = *state.FrameSeconds;
    if (speed.timed() && moveDelaySeconds > 0.0)
        out.MoveDelaySeconds = moveDelaySeconds;
    const double carry =
        SecondsToCarry(speed, out.SnapshotAgeSeconds + out.MoveDelaySeconds, out.FrameSeconds);
    const SimPosition from = CarriedAlong(p, h, v, carry);
    out.CarriedMetres = std::max(MetresFlown(v, carry), 0.0);
    out.Aircraft = from;
    out.Aircraft.AltFeet = a;

    const SideGeometry side = PlanSide(random, settings, out.LongView, lead, h);
    out.SideAngleDeg = side.alpha;
    out.BearingDeg = side.bearing;
    const CameraHeight height = PlanHeight(random, out.LongView, a, lead.metres, side.alpha);
    out.HeightStepFeet = height.heightStep;
    out.Camera.AltFeet = height.altFeet;

    out.CameraBearing = static_cast<std::int16_t>(RoundHalfEven(out.BearingDeg));
    const SimPosition point = GreatCircleDestination(from, side.distance, out.CameraBearing);
    out.Camera.LatDeg = point.LatDeg;
    out.Camera.LonDeg = point.LonDeg;
    out.CameraDistanceMetres = side.distance;
    out.HeadingDeg = h;

    out.Moved = true;
    out.PlannedAltFeet = out.Camera.AltFeet;
    return out;
}

} // namespace tessarin
