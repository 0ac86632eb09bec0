#pragma once

#include "camera/DebugLine.h"
#include "camera/OrvaneEngine.h"
#include "camera/OrvaneState.h"
#include "camera/RandomSource.h"
#include "settings/AppSettings.h"
#include "sim/FSLink.h"
#include "sim/SimWindow.h"

#include <cstdint>
#include <optional>

namespace tessarin {

// Orvane mode on and off, the aircraft samples and the saved tower, as the
// main window's buttons and timers drive them. Captions, images, timers,
// focus and raising the simulator stay with the window.
class OrvaneSession {
public:
    // Interval of the aircraft sampler.
    static constexpr std::int32_t kSampleIntervalMs = 3000;

    enum class ToggleKind {
        SimulatorAbsent, // nothing changed; the window shows its message
        SwitchedOn,      // FirstStep holds the camera step made at once
        SwitchedOff,     // the tower view was sent back to SavedTower
    };
    struct ToggleOutcome {
        ToggleKind Kind = ToggleKind::SimulatorAbsent;
        OrvaneStepResult FirstStep;
    };

    enum class PlaneToTowerKind {
        SimulatorAbsent,    // nothing changed; the window shows its message
        TowerMoved,         // mode off: tower view put at the aircraft, 1 ft up
        SavedTowerReplaced, // mode on: the camera stays, SavedTower is the aircraft
    };

    OrvaneSession(FSLink& link, SimWindow& sim, RandomSource& random);

    bool OrvaneActive() const { return active_; }
    const OrvaneState& State() const { return state_; }

    // The Orvane button. Switching on needs the simulator; switching off
    // restores the saved tower view whether or not the simulator is there.
    ToggleOutcome Toggle(const AppSettings& settings, const TimeOfDay& now);

    // One camera step of the running mode; nothing while the mode is off.
    std::optional<OrvaneStepResult> Tick(const AppSettings& settings, const TimeOfDay& now);

    // The sampler: the latest sample becomes the previous one. Ignored while off.
    void Sample();

    // The aircraft-position button.
    PlaneToTowerKind PlaneToTower();

private:
    FSLink& link_;
    SimWindow& sim_;
    RandomSource& random_;
    bool active_ = false;
    OrvaneState state_;
};

} // namespace tessarin
