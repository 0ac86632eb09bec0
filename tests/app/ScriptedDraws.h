#pragma once

#include "camera/RandomSource.h"

#include <deque>

// Random draws for the camera, scripted as the whole numbers RandomInt gives.
namespace tessarin::testing {

class ScriptedDraws final : public RandomSource {
public:
    // The next RandomInt(1, n) returns value.
    ScriptedDraws& Then(int value, int n) {
        units_.push_back((static_cast<float>(value) - 0.5f) / static_cast<float>(n));
        return *this;
    }
    float NextUnit() override {
        ++drawn;
        if (units_.empty()) {
            ++unscripted;
            return 0.0f;
        }
        const float u = units_.front();
        units_.pop_front();
        return u;
    }
    std::size_t Left() const { return units_.size(); }

    int drawn = 0;
    int unscripted = 0;

private:
    std::deque<float> units_;
};

} // namespace tessarin::testing
