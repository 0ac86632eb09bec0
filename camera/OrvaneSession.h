#pragma once

#include "camera/DebugLine.h"
#include "camera/OrvaneEngine.h"
#include "camera/OrvaneState.h"
#include "camera/ProbeWait.h"
#include "camera/RandomSource.h"
#include "camera/SimClock.h"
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
// Where the link can tell the height of the terrain, a lead move asks at
// once for the ground under the camera and along its sightlines to the
// aircraft (and those of the camera's mirror across the track), and goes
// once the answers are in or the window calls ProbeTimeUp, with what has
// come (the event loop runs meanwhile); the step's interval holds from the
// step itself.
//
// Where the link can tell and set the view's field of view, the zoom keeps
// the aircraft a steady share of the view's width (AUTOZOOM): worked out by
// the simulator itself at every frame where the link can have it do that,
// else with each move and each fresh snapshot; never wider than the tower
// view's own default. When the mode ends the tower view gets back the field
// of view it had (its default when another view was shown).
//
// A move goes only once the simulator has drawn the one before: a step that
// comes sooner waits kFrameRetryMs and tries again.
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

    // Called often (every few tens of milliseconds) by the window, whether
    // the mode is on or not: notes each new snapshot of the simulator and
    // the time since the one before, and keeps the zoom on the aircraft. A
    // field of view that could not be given back at the end is given back
    // here once the link takes it.
    void Watch(const AppSettings& settings);

    // How long a move waits for the terrain's answers: as long as the last
    // answers took (ProbeWait), never longer than the step's interval.
    std::int32_t ProbeWaitMs(const OrvaneStepResult& step) const;
    // The interval of a step that waited for the last move to be drawn.
    static constexpr std::int32_t kFrameRetryMs = 250;
    // The time for the terrain's answers is up: a waiting move goes with
    // what has come. Nothing when no move waits.
    void ProbeTimeUp();

    // The field of view when the mode went on, and the widest the zoom goes.
    std::optional<double> SavedFieldOfViewDeg() const { return savedFov_; }
    std::optional<double> WidestFieldOfViewDeg() const { return widestFov_; }

    // The sampler: the latest sample becomes the previous one, unless the
    // simulator has not answered anew since (a sample of the same snapshot
    // tells nothing more). Ignored while off.
    void Sample();

    // The aircraft-position button.
    PlaneToTowerKind PlaneToTower();

private:
    struct Gather;
    OrvaneStepResult Step(const AppSettings& settings, const TimeOfDay& now);
    bool AskSightlines(const std::shared_ptr<Gather>& gather);
    void Finish(const std::shared_ptr<Gather>& gather);
    // Sends a planned move, the zoom with it, and remembers the camera.
    void Place(const AppSettings& settings, OrvaneStepResult& step,
               std::optional<double> groundFeet, const TimeOfDay& now);
    void Zoom(const AppSettings& settings, double seconds);
    bool Follow(const AppSettings& settings);
    void StopFollowing();
    // A waiting move is given up: its probes are freed at once.
    void Abandon(const std::shared_ptr<Gather>& gather);
    SimPosition AircraftWhenShown();
    void RestoreFieldOfView();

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
    std::shared_ptr<Gather> waiting_;
    // A move whose answers are in, held until the last move is drawn.
    std::shared_ptr<Gather> held_;
    ProbeWait probeWait_;
    SimClock simClock_;
    // The simulator works the zoom out itself.
    bool following_ = false;

    std::optional<double> savedFov_;
    std::optional<double> widestFov_;
    std::optional<double> lastFov_;
    bool restorePending_ = false;
    // The last lead move's speed, when it came from timed samples.
    std::optional<double> zoomSpeed_;
    // The last lead move asked for the terrain's heights.
    bool probing_ = false;
    // Where the last move put the camera; nothing before the first one.
    std::optional<SimPosition> camera_;
};

} // namespace tessarin
