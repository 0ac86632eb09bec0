#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <utility>

namespace tessarin {

// The simulator's frames as its snapshots show them. Where a snapshot
// carries the simulator's own clock, two replies with the same time come
// from one frame (however far apart they arrive), and the time between
// frames is that clock's, turned into real seconds at the rate the clock
// runs: a simulator whose frames take longer than it lets its clock step
// runs slow. Without it, a frame is the time between two answers.
class SimClock {
public:
    using Clock = std::chrono::steady_clock;

    // Longer between answers than this, without the simulator's clock, is a
    // link that was down or a simulator that paused, not a frame.
    static constexpr double kLongestAnswerGapSeconds = 5.0;
    // Frames up to this long are counted where the simulator's clock says
    // they are frames.
    static constexpr double kLongestFrameSeconds = 10.0;
    // The rate is measured over the frames of this many real seconds, and
    // only once they span kShortestRateSpanSeconds.
    static constexpr double kRateSpanSeconds = 20.0;
    static constexpr double kShortestRateSpanSeconds = 2.0;
    static constexpr double kFastestRate = 16.0;

    // A new snapshot, answered at `answeredAt`, with the simulator's clock
    // in it when known. True when it shows a frame not seen before.
    bool Note(Clock::time_point answeredAt, std::optional<double> simSeconds);

    // Real seconds between the last two frames seen; nothing before two.
    std::optional<double> FrameSeconds() const { return frame_; }
    // Simulator seconds per real second; nothing until measured.
    std::optional<double> Rate() const;
    // The simulator's clock in the last frame seen.
    std::optional<double> LastSimSeconds() const { return lastSim_; }

private:
    std::optional<Clock::time_point> lastAnswer_;
    std::optional<double> lastSim_;
    std::optional<double> frame_;
    // Real time and simulator time of the frames of the last kRateSpanSeconds.
    std::deque<std::pair<Clock::time_point, double>> frames_;
};

} // namespace tessarin
