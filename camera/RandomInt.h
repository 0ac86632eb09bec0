#pragma once

#include "camera/RandomSource.h"

#include <cstdint>

namespace tessarin {

// One of lo .. lo + n - 1 with equal chance: lo + floor(n * u).
std::int16_t RandomInt(RandomSource& random, std::int16_t lo, std::int16_t n);

} // namespace tessarin
