#pragma once

#include "camera/DebugLine.h"
#include "camera/OrvaneEngine.h"
#include "camera/OrvaneState.h"
#include "camera/RandomSource.h"
#include "settings/AppSettings.h"
#include "sim/FSLink.h"
#include "sim/SimWindow.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace tessarin {

// Orvane mode on and off, the aircraft samples and the saved tower, as the
// main window's buttons and timers drive them. Captions, images, timers,
// focus and raising the simulator stay with the window.
//
// Where the link can tell the height of the terrain under the camera, a
// lead move waits for that answer before the camera goes (the event loop
// runs meanwhile); the step's interval holds from the step itself.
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

    // Told of each camera move that was sent after its step had returned
    // (one that waited for the terrain's height).
    using PlacedListener = std::function<void(const OrvaneStepResult&)>;
    void SetPlacedListener(PlacedListener listener) { placed_ = std::move(listener); }

    // The monotonic clock a step reads to know how old the simulator's
    // snapshot is; steady_clock's unless replaced.
    using StepClock = std::function<FSLink::Clock::time_point()>;
    void SetStepClock(StepClock clock) { clock_ = std::move(clock); }

    bool OrvaneActive() const { return active_; }
    const OrvaneState& State() const { return state_; }

    // The Orvane button. Switching on needs the simulator; switching off
    // restores the saved tower view whether or not the simulator is there.
    ToggleOutcome Toggle(const AppSettings& settings, const TimeOfDay& now);

    // One camera step of the running mode; nothing while the mode is off.
    // Its Moved and Camera tell what was planned; AwaitingGround, that the
    // camera goes once the terrain's height is in.
    std::optional<OrvaneStepResult> Tick(const AppSettings& settings, const TimeOfDay& now);

    // The sampler: the latest sample becomes the previous one, unless the
    // simulator has not answered anew since (a sample of the same snapshot
    // tells nothing more). Ignored while off.
    void Sample();

    // The aircraft-position button.
    PlaneToTowerKind PlaneToTower();

private:
    OrvaneStepResult Step(const AppSettings& settings, const TimeOfDay& now);

    FSLink& link_;
    SimWindow& sim_;
    RandomSource& random_;
    bool active_ = false;
    OrvaneState state_;
    PlacedListener placed_;
    StepClock clock_ = [] { return FSLink::Clock::now(); };
    // A move that waits for the terrain goes only if no later step, switch
    // or session end came first.
    std::uint64_t stepSerial_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace tessarin
