#include "camera/OrvaneSession.h"

#include "sim/Readers.h"

namespace tessarin {

OrvaneSession::OrvaneSession(FSLink& link, SimWindow& sim, RandomSource& random)
    : link_(link), sim_(sim), random_(random) {}

OrvaneSession::ToggleOutcome OrvaneSession::Toggle(const AppSettings& settings,
                                                   const TimeOfDay& now) {
    ToggleOutcome out;
    ++stepSerial_;
    if (active_) {
        link_.PutTower(state_.SavedTower.LatDeg, state_.SavedTower.LonDeg,
                       state_.SavedTower.AltFeet);
        active_ = false;
        out.Kind = ToggleKind::SwitchedOff;
        return out;
    }
    if (sim_.GetSimStatus() == kSimAbsent) {
        out.Kind = ToggleKind::SimulatorAbsent;
        return out;
    }
    state_.SavedTower = ReadTowerPosition(link_);
    state_.SavedTower.AltFeet = ReadTowerAltitude(link_);
    active_ = true;
    // The first move comes at once, not one interval later. The samples of
    // an earlier period are kept: they serve until two new ones are taken.
    out.FirstStep = Step(settings, now);
    out.Kind = ToggleKind::SwitchedOn;
    return out;
}

std::optional<OrvaneStepResult> OrvaneSession::Tick(const AppSettings& settings,
                                                    const TimeOfDay& now) {
    if (!active_) {
        return std::nullopt;
    }
    return Step(settings, now);
}

OrvaneStepResult OrvaneSession::Step(const AppSettings& settings, const TimeOfDay& now) {
    OrvaneStepResult step = PlanOrvaneStep(link_, settings, state_, random_, clock_());
    const std::uint64_t serial = ++stepSerial_;
    if (!step.Moved)
        return step;
    if (!step.TowerPriority) {
        state_.LastSpeedNmPer3s = step.SpeedNmPer3s;
        const std::weak_ptr<bool> alive = alive_;
        const auto place = [this, alive, serial, settings, now,
                            step](std::optional<double> ground) {
            if (alive.expired() || !active_ || serial != stepSerial_)
                return;
            OrvaneStepResult placed = step;
            placed.AwaitingGround = false;
            // No answer: the ground under the aircraft is the best there is.
            PlaceOrvaneCamera(link_, settings, placed, ground ? ground : link_.AircraftGroundFeet(),
                              now);
            if (placed_)
                placed_(placed);
        };
        if (link_.ProbeTerrain(step.Camera.LatDeg, step.Camera.LonDeg, place)) {
            step.AwaitingGround = true;
            return step;
        }
    }
    PlaceOrvaneCamera(link_, settings, step, link_.AircraftGroundFeet(), now);
    return step;
}

void OrvaneSession::Sample() {
    if (!active_) {
        return;
    }
    const std::optional<FSLink::Clock::time_point> at = link_.SnapshotTime();
    if (at && state_.SampleLatestAt && *at == *state_.SampleLatestAt)
        return;
    state_.SamplePrevious = state_.SampleLatest;
    state_.SamplePreviousAt = state_.SampleLatestAt;
    state_.SampleLatest = ReadAircraftPosition(link_);
    state_.SampleLatestAt = at;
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
