#include "camera/RandomInt.h"

#include <cmath>

namespace tessarin {

std::int16_t RandomInt(RandomSource& random, std::int16_t lo, std::int16_t n) {
    // The product in double cannot round up to n, which single precision could.
    const double u = static_cast<double>(random.NextUnit());
    return static_cast<std::int16_t>(lo + static_cast<int>(std::floor(n * u)));
}

} // namespace tessarin
