#include "camera/SimClock.h"

#include <algorithm>
#include <cmath>

namespace tessarin {
namespace {

double Seconds(SimClock::Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

} // namespace

bool SimClock::Note(Clock::time_point answeredAt, std::optional<double> simSeconds) {
    if (lastAnswer_ && answeredAt == *lastAnswer_)
        return false;
    const std::optional<Clock::time_point> previousAnswer = lastAnswer_;
    lastAnswer_ = answeredAt;
    if (simSeconds && !std::isfinite(*simSeconds))
        simSeconds.reset();
    if (!simSeconds) {
        // Without the simulator's clock only the answers tell.
        lastSim_.reset();
        frames_.clear();
        if (previousAnswer && answeredAt > *previousAnswer) {
            const double gap = Seconds(answeredAt - *previousAnswer);
            if (gap <= kLongestAnswerGapSeconds)
                frame_ = gap;
        }
        return true;
    }
    if (lastSim_ && *simSeconds == *lastSim_)
        return false; // another reply of the same frame
    if (lastSim_ && *simSeconds < *lastSim_)
        frames_.clear(); // the simulator started again
    const std::optional<double> previousSim = lastSim_;
    lastSim_ = simSeconds;
    frames_.emplace_back(answeredAt, *simSeconds);
    while (frames_.size() > 2 && Seconds(answeredAt - frames_[1].first) >= kRateSpanSeconds)
        frames_.pop_front();
    if (previousSim && *simSeconds > *previousSim) {
        const double seconds = (*simSeconds - *previousSim) / Rate().value_or(1.0);
        if (std::isfinite(seconds) && seconds <= kLongestFrameSeconds)
            frame_ = seconds;
    }
    return true;
}

std::optional<double> SimClock::Rate() const {
    if (frames_.size() < 2)
        return std::nullopt;
    const double real = Seconds(frames_.back().first - frames_.front().first);
    const double sim = frames_.back().second - frames_.front().second;
    if (!(real >= kShortestRateSpanSeconds) || !(sim > 0.0))
        return std::nullopt;
    return std::min(sim / real, kFastestRate);
}

} // namespace tessarin
