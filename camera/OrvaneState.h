#pragma once

#include "sim/SimPosition.h"

#include <chrono>
#include <optional>

namespace tessarin {

// What the camera steps share between ticks. All zero at start.
struct OrvaneState {
    using Clock = std::chrono::steady_clock;

    // Tower view when the mode went on (or the aircraft spot set since):
    // the tower-priority point and where the view returns at the end.
    SimPosition SavedTower;
    // The last two aircraft samples, from two different snapshots of the
    // simulator; AltFeet always 0.
    SimPosition SampleLatest;
    SimPosition SamplePrevious;
    // When the simulator answered the snapshot each sample was read from;
    // nothing when the link does not tell.
    std::optional<Clock::time_point> SampleLatestAt;
    std::optional<Clock::time_point> SamplePreviousAt;
    // The simulator's own clock in the snapshot of each sample (seconds);
    // nothing when the link does not tell. Replies of one frame carry one
    // time, however far apart they arrive.
    std::optional<double> SampleLatestSimTime;
    std::optional<double> SamplePreviousSimTime;
    // The speed the last step estimated from the samples (v, nautical miles
    // per 3 s), kept for a step whose samples cannot give one.
    std::optional<double> LastSpeedNmPer3s;
    // The simulator's last distinct snapshot, and the time between it and
    // the one before (seconds): how long a move takes to show.
    std::optional<Clock::time_point> LastSnapshotAt;
    std::optional<double> LastSnapshotSimTime;
    std::optional<double> FrameSeconds;
    // Simulator seconds per real second, as its clock ran over the last
    // frames; nothing until measured (then it counts as 1).
    std::optional<double> SimRate;
};

} // namespace tessarin
