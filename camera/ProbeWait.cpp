#include "camera/ProbeWait.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tessarin {

void ProbeWait::Keep(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0)
        return;
    seconds_.push_back(seconds);
    while (seconds_.size() > kKept)
        seconds_.pop_front();
}

void ProbeWait::Answered(double seconds) {
    Keep(seconds);
}

void ProbeWait::Missed(std::size_t missing, double waitedSeconds) {
    for (std::size_t i = 0; i < std::min(missing, kKept); ++i)
        Keep(waitedSeconds * kLateFactor);
}

std::optional<double> ProbeWait::Percentile90() const {
    if (seconds_.empty())
        return std::nullopt;
    std::vector<double> sorted(seconds_.begin(), seconds_.end());
    std::sort(sorted.begin(), sorted.end());
    const auto rank = static_cast<std::size_t>(std::ceil(0.9 * static_cast<double>(sorted.size())));
    return sorted[std::max<std::size_t>(rank, 1) - 1];
}

std::int32_t ProbeWait::WaitMs(std::int32_t intervalMs, std::optional<double> frameSeconds) const {
    const double frame = frameSeconds && *frameSeconds > 0.0 ? *frameSeconds : 0.0;
    const double seconds = Percentile90().value_or(kFirstWaitSeconds) + frame;
    const double ms = std::ceil(seconds * 1000.0);
    return static_cast<std::int32_t>(
        std::clamp(ms, 0.0, static_cast<double>(std::max(intervalMs, 0))));
}

double ProbeWait::ExpectedSeconds(std::int32_t intervalMs,
                                  std::optional<double> frameSeconds) const {
    const double frame = frameSeconds && *frameSeconds > 0.0 ? *frameSeconds : 0.0;
    const double expected = Percentile90().value_or(frame);
    return std::min(expected, WaitMs(intervalMs, frameSeconds) / 1000.0);
}

} // namespace tessarin
