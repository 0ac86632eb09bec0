#pragma once

#include "camera/DebugLine.h"
#include "camera/OrvaneState.h"
#include "camera/RandomSource.h"
#include "settings/AppSettings.h"
#include "sim/FSLink.h"
#include "sim/SimPosition.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tessarin {

// Longest interval a Qt timer takes, in milliseconds.
inline constexpr std::int32_t kLongestTimerIntervalMs = 2147483647;
// Interval after a position jump, with the camera left where it is.
inline constexpr std::int32_t kJumpIntervalMs = 4500;
// Shortest interval of a normal view.
inline constexpr std::int32_t kShortestNormalIntervalMs = 5000;
// The eye stays at least this far above the ground under it, in every view.
inline constexpr double kGroundClearanceMetres = 2.0;

// How a camera step came to its decisions: the working values, for the
// debug list, measurements and checks. Nothing here is sent anywhere.
struct OrvaneStepTrace {
    // v came from two samples of different snapshots and the real time
    // between them.
    bool SpeedFromSampleTimes = false;
    // v is the simulator's own velocity over the ground, which agreed with
    // the samples (or came before there were two).
    bool SpeedFromVelocity = false;
    // The step waited for the last move to be drawn: nothing was planned.
    bool WaitedForFrame = false;
    // How old the simulator's snapshot was when the step ran (seconds), and
    // how far the aircraft was carried along its heading for that time
    // before the camera point was taken from it (metres).
    double SnapshotAgeSeconds = 0.0;
    double CarriedMetres = 0.0;
    // The simulator's time between its last two distinct snapshots, which
    // a move takes to show; counted in CarriedMetres.
    double FrameSeconds = 0.0;
    // How long after the step the move was expected to go; counted too.
    double MoveDelaySeconds = 0.0;
    // The aircraft position the camera point was taken from.
    SimPosition Aircraft;
    double SpeedNmPer3s = 0.0;      // v
    double LeadMetres = 0.0;        // S, negative behind the aircraft
    bool ShortLead = false;         // S is the minimum-lead offset, not the speed's lead
    double SideAngleDeg = 0.0;      // alpha
    double BearingDeg = 0.0;        // beta before rounding
    std::int16_t CameraBearing = 0; // beta rounded, ties to even
    double HeightStepFeet = 0.0;    // h of a normal view
    double HeadingDeg = 0.0;        // H
    // How far out from the aircraft along beta the camera stands (metres).
    double CameraDistanceMetres = 0.0;
};

// What one camera step decided, with its trace beside it.
struct OrvaneStepResult : OrvaneStepTrace {
    // Interval until the next step; the caller sets it on its timer.
    std::int32_t NextIntervalMs = 0;
    bool LongView = false;
    // The camera went to the saved tower (aircraft near it and low).
    bool TowerPriority = false;
    // False only when a position jump was detected: nothing sent, no debug line.
    bool Moved = false;
    // Where the camera was sent; AltFeet is the camera altitude.
    SimPosition Camera;
    // The altitude the view's own rule gave, before the ground floor.
    double PlannedAltFeet = 0.0;
    // The ground height under the camera that the floor came from (feet);
    // nothing when none was known and the altitude is the planned one.
    std::optional<double> GroundFeet;
    // The camera goes once the terrain's heights are in.
    bool AwaitingGround = false;
    // The field of view sent with the move (degrees); nothing when none was.
    std::optional<double> FieldOfViewDeg;
    // What the sightline check did, for the debug line; empty when nothing
    // was checked. A raise lifts the camera above its floored altitude.
    std::string Sightline;
    double SightlineRaiseFeet = 0.0;
    // The line for the debug list; empty unless DEBUGMODE is 324 and the camera moved.
    std::string DebugLine;

    const OrvaneStepTrace& Trace() const { return *this; }
};

// p after `seconds` at v nautical miles per 3 s along the heading, at its
// altitude; p itself when nothing was flown.
SimPosition CarriedAlong(const SimPosition& p, double headingDeg, double v, double seconds);

// A planned step, its aircraft and camera carried on for `seconds` more of a
// wait its plan did not count; a step whose speed is not over real seconds,
// or that is not moved, stays as it is.
void CarryThroughWait(OrvaneStepResult& step, double seconds);

// One camera step: reads the aircraft, draws the view kind, the interval and
// the variations from random, and sends the camera with link.PutTower, no
// lower than the floor above the aircraft's ground. Settings and state are
// read afresh; nothing is kept between steps.
//
// `stepAt` is when the step runs. When it is given, the link tells when its
// snapshot was answered and v comes from samples timed in real seconds, a
// lead move first carries the aircraft along its heading at v for the
// snapshot's age, so that a simulator answering seconds late does not leave
// the camera behind. Otherwise, or with a snapshot of this very moment, the
// aircraft stays where the snapshot has it.
OrvaneStepResult RunOrvaneStep(FSLink& link, const AppSettings& settings, const OrvaneState& state,
                               RandomSource& random, const TimeOfDay& now,
                               std::optional<FSLink::Clock::time_point> stepAt = std::nullopt);

// The step's decisions without sending anything: Camera.AltFeet is the
// planned altitude, and no debug line is made yet.
// `moveDelaySeconds` is how long after the step the move is expected to go
// (while the terrain's answers come); a lead move carries the aircraft on
// for it too, as for the snapshot's age.
OrvaneStepResult PlanOrvaneStep(FSLink& link, const AppSettings& settings, const OrvaneState& state,
                                RandomSource& random,
                                std::optional<FSLink::Clock::time_point> stepAt = std::nullopt,
                                double moveDelaySeconds = 0.0);

// Sends a planned step that moves the camera: a lead move is raised to
// kGroundClearanceMetres above `groundFeet` when it would be lower (the
// tower-priority point is the user's and stays as it is), then by
// SightlineRaiseFeet; then PutTower and the debug line, which ends with what
// the sightline check did when it ran.
void PlaceOrvaneCamera(FSLink& link, const AppSettings& settings, OrvaneStepResult& step,
                       std::optional<double> groundFeet, const TimeOfDay& now);

} // namespace tessarin
