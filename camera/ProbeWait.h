#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

namespace tessarin {

// How long a move waits for the terrain's answers: as long as the last
// answers took to come, so that a simulator drawing a frame every few
// seconds is waited for, and no longer than the step's interval.
//
// The wait is the 90th percentile (nearest rank) of the last kKept
// ask-to-answer times, plus one frame of the simulator (the answers of a
// frame come together, a frame later or so); before any answer came, it
// is kFirstWaitSeconds plus one frame. An answer that did not come within
// its wait counts as kLateFactor times that wait, so that the next wait
// grows until answers fit in it.
class ProbeWait {
public:
    static constexpr std::size_t kKept = 64;
    static constexpr double kFirstWaitSeconds = 2.0;
    static constexpr double kLateFactor = 1.5;

    // An answer came `seconds` after it was asked for.
    void Answered(double seconds);
    // `missing` answers had not come when the wait of `waitedSeconds` ran out.
    void Missed(std::size_t missing, double waitedSeconds);

    // The wait, milliseconds, for a step of `intervalMs` with the
    // simulator's frame time (seconds; nothing when not known).
    std::int32_t WaitMs(std::int32_t intervalMs, std::optional<double> frameSeconds) const;
    // How long the answers are expected to take, seconds: the percentile,
    // before any answer the frame time, never more than the wait.
    double ExpectedSeconds(std::int32_t intervalMs, std::optional<double> frameSeconds) const;

    // The 90th percentile of the kept times; nothing before any answer.
    std::optional<double> Percentile90() const;

private:
    void Keep(double seconds);
    std::deque<double> seconds_;
};

} // namespace tessarin
