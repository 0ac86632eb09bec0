#pragma once

#include "camera/RandomSource.h"

#include <cstddef>
#include <deque>

namespace tessarin::testsupport {

// Random draws for the camera, scripted in order as the whole numbers
// RandomInt(1, n) should give (or as raw units). A draw beyond the script
// gives 0, is counted, and calls Overrun().
class ScriptedDraws : public RandomSource {
public:
    ScriptedDraws& Then(int value, int n) {
        units_.push_back((static_cast<float>(value) - 0.5f) / static_cast<float>(n));
        return *this;
    }
    ScriptedDraws& ThenUnit(float u) {
        units_.push_back(u);
        return *this;
    }
    float NextUnit() override {
        ++drawn;
        if (units_.empty()) {
            ++unscripted;
            Overrun();
            return 0.0f;
        }
        const float u = units_.front();
        units_.pop_front();
        return u;
    }
    std::size_t Left() const { return units_.size(); }

    int drawn = 0;
    int unscripted = 0;

protected:
    virtual void Overrun() {}

private:
    std::deque<float> units_;
};

} // namespace tessarin::testsupport
