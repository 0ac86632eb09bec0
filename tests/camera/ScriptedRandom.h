#pragma once

#include "camera/RandomSource.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <deque>

namespace tessarin::testing {

// Plays back the draws a test expects, in order. Each draw is given as the
// value RandomInt(1, n) should return; drawing more than scripted fails.
class ScriptedRandom final : public RandomSource {
public:
    ScriptedRandom& Then(int value, int n) {
        units_.push_back((static_cast<float>(value) - 0.5f) / static_cast<float>(n));
        return *this;
    }
    ScriptedRandom& ThenUnit(float u) {
        units_.push_back(u);
        return *this;
    }
    float NextUnit() override {
        if (units_.empty()) {
            ADD_FAILURE() << "more random draws than scripted";
            return 0.0f;
        }
        const float u = units_.front();
        units_.pop_front();
        return u;
    }
    std::size_t Left() const { return units_.size(); }

private:
    std::deque<float> units_;
};

} // namespace tessarin::testing
