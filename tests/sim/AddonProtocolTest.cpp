#include "sim/AddonProtocol.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tessarin::addon;

TEST(AddonProtocol, PlaceholderUntilTheRequestTestsLand) {
    EXPECT_TRUE(SpeaksOurProtocol("1"));
}
