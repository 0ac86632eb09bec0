#pragma once

#include "camera/RandomSource.h"

#include <cstdint>
#include <random>

namespace tessarin {

// The program's random source. Seeded once: reseeding from the clock before
// every draw would repeat the same number for all draws within one tick.
class ClockRandom final : public RandomSource {
public:
    ClockRandom();                            // seeded from the clock
    explicit ClockRandom(std::uint64_t seed); // a fixed sequence
    float NextUnit() override;

private:
    std::mt19937 engine_;
};

} // namespace tessarin
