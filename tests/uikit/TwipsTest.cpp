#include "uikit/Twips.h"

#include <gtest/gtest.h>

#include <climits>

using namespace tessarin;

struct PxCase {
    int twips;
    int px;
};
class TwipsToPixels : public ::testing::TestWithParam<PxCase> {};

TEST_P(TwipsToPixels, RoundsToTheNearestPixel) {
    EXPECT_EQ(Px(GetParam().twips), GetParam().px);
}

INSTANTIATE_TEST_SUITE_P(
    Values, TwipsToPixels,
    ::testing::Values(PxCase{0, 0}, PxCase{7, 0}, PxCase{8, 1}, PxCase{15, 1}, PxCase{22, 1},
                      PxCase{23, 2}, PxCase{-7, 0}, PxCase{-8, -1}, PxCase{4830, 322},
                      PxCase{1095, 73},
                      // Positions from a hand-edited settings file at the 32-bit limits.
                      PxCase{INT_MAX, 143165576}, PxCase{INT_MIN, -143165577}));
