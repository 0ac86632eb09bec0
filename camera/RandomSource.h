#pragma once

namespace tessarin {

// Uniform random numbers for the camera's variations.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A single-precision number in [0, 1).
    virtual float NextUnit() = 0;
};

} // namespace tessarin
