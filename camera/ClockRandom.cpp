#include "camera/ClockRandom.h"

#include <chrono>

namespace tessarin {

ClockRandom::ClockRandom()
    : ClockRandom(
          static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count())) {
}

ClockRandom::ClockRandom(std::uint64_t seed) {
    std::seed_seq seq{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32)};
    engine_.seed(seq);
}

float ClockRandom::NextUnit() {
    // 24 random bits fill a float's mantissa exactly, so 1.0 never comes out.
    return static_cast<float>(engine_() >> 8) * (1.0f / 16777216.0f);
}

} // namespace tessarin
