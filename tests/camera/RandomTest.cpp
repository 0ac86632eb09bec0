#include "ScriptedRandom.h"
#include "camera/ClockRandom.h"
#include "camera/RandomInt.h"
#include "camera/Rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace tessarin;
using tessarin::testing::ScriptedRandom;

namespace {

struct DrawCase {
    std::int16_t lo;
    std::int16_t n;
    float u;
    std::int16_t value;
};
class RandomIntDraw : public ::testing::TestWithParam<DrawCase> {};
TEST_P(RandomIntDraw, IsLoPlusFloorOfNTimesU) {
    ScriptedRandom random;
    random.ThenUnit(GetParam().u);
    EXPECT_EQ(RandomInt(random, GetParam().lo, GetParam().n), GetParam().value);
    EXPECT_EQ(random.Left(), 0u);
}
constexpr float kBelowOne = 0.99999994f; // the largest float under 1
INSTANTIATE_TEST_SUITE_P(Values, RandomIntDraw,
                         ::testing::Values(DrawCase{1, 8, 0.0f, 1}, DrawCase{1, 8, kBelowOne, 8},
                                           DrawCase{1, 8, 0.125f, 2},
                                           DrawCase{1, 8, 0.12499999f, 1}, DrawCase{1, 7, 0.5f, 4},
                                           DrawCase{1, 2, 0.49999997f, 1}, DrawCase{1, 2, 0.5f, 2},
                                           DrawCase{1, 5, 0.4f, 3}, DrawCase{-3, 5, 0.0f, -3},
                                           // In single precision 16383 * u would round up to 16383.
                                           DrawCase{0, 16383, kBelowOne, 16382}));

TEST(ClockRandom, UnitsStayInTheHalfOpenInterval) {
    ClockRandom random(12345);
    std::set<float> seen;
    for (int i = 0; i < 10000; ++i) {
        const float u = random.NextUnit();
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
        seen.insert(u);
    }
    // Draws in quick succession differ: the source is not reseeded per draw.
    EXPECT_GT(seen.size(), 9900u);
}

TEST(ClockRandom, SameSeedSameSequence) {
    ClockRandom a(7);
    ClockRandom b(7);
    ClockRandom c(8);
    bool differs = false;
    for (int i = 0; i < 16; ++i) {
        const float x = a.NextUnit();
        EXPECT_EQ(x, b.NextUnit());
        differs = differs || x != c.NextUnit();
    }
    EXPECT_TRUE(differs);
}

TEST(ClockRandom, DrawsOfOneTickDiffer) {
    ClockRandom random;
    const float side = random.NextUnit();
    const float angle = random.NextUnit();
    const float height = random.NextUnit();
    EXPECT_FALSE(side == angle && angle == height);
}

TEST(ClockRandom, AllValuesOfASmallRangeCome) {
    ClockRandom random(99);
    std::set<int> values;
    for (int i = 0; i < 1000; ++i) {
        values.insert(RandomInt(random, 1, 8));
    }
    EXPECT_EQ(values, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

struct RoundCase {
    double x;
    double rounded;
};
class HalfEven : public ::testing::TestWithParam<RoundCase> {};
TEST_P(HalfEven, RoundsTiesToEven) {
    EXPECT_EQ(RoundHalfEven(GetParam().x), GetParam().rounded);
}
INSTANTIATE_TEST_SUITE_P(Values, HalfEven,
                         ::testing::Values(RoundCase{94.15076144581205, 94}, RoundCase{94.5, 94},
                                           RoundCase{95.5, 96}, RoundCase{359.5, 360},
                                           RoundCase{-0.5, 0}, RoundCase{-1.5, -2},
                                           RoundCase{-2.5, -2}, RoundCase{-2.6, -3},
                                           RoundCase{0.49999999999999994, 0},
                                           RoundCase{2.5000000000000004, 3}, RoundCase{90, 90}));

} // namespace
