#include "camera/OrvaneSession.h"

#include "sim/Readers.h"

namespace tessarin {

OrvaneSession::OrvaneSession(FSLink& link, SimWindow& sim, RandomSource& random)
    : link_(link), sim_(sim), random_(random) {}

OrvaneSession::ToggleOutcome OrvaneSession::Toggle(const AppSettings& settings,
                                                   const TimeOfDay& now) {
    ToggleOutcome out;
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
    out.FirstStep = RunOrvaneStep(link_, settings, state_, random_, now);
    out.Kind = ToggleKind::SwitchedOn;
    return out;
}

std::optional<OrvaneStepResult> OrvaneSession::Tick(const AppSettings& settings,
                                                    const TimeOfDay& now) {
    if (!active_) {
        return std::nullopt;
    }
    return RunOrvaneStep(link_, settings, state_, random_, now);
}

void OrvaneSession::Sample() {
    if (!active_) {
        return;
    }
    state_.SamplePrevious = state_.SampleLatest;
    state_.SampleLatest = ReadAircraftPosition(link_);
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
