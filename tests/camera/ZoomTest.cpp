#include "camera/Zoom.h"

#include <gtest/gtest.h>

#include <optional>

using namespace tessarin;

namespace {

// Worked by hand: 100 ft = 30.48 m, share 0.25, so L / (2 d s) = 60.96 / d;
// atan(1) = 45 deg, atan(0.5) = 26.565051177077990 deg, atan(0.1) =
// 5.7105931374996425 deg.
TEST(Zoom, FieldOfViewFollowsTheDistanceWithinItsLimits) {
    struct Case {
        const char* what;
        double distanceMetres;
        double widestDeg;
        double expectedDeg;
    };
    const Case cases[] = {
        {"ratio 0.5", 121.92, 55.0, 53.13010235415598},
        {"ratio 0.1", 609.6, 55.0, 11.421186274999285},
        {"ratio 1 gives 90, held at the default", 60.96, 55.0, 55.0},
        {"ratio 0.5 under a narrower default", 121.92, 40.0, 40.0},
        {"10 km: 0.70 deg, held at 1", 10000.0, 55.0, 1.0},
        {"no distance at all: the default", 0.0, 55.0, 55.0},
        // FlightGear's own view controls go no wider than 120 degrees.
        {"no distance under a default of 150: 120", 0.0, 150.0, 120.0},
        {"ratio 1 gives 90 under a default of 150", 60.96, 150.0, 90.0},
    };
    AppSettings settings; // AUTOZOOM 1, ZOOMSHARE 25, ZOOMLENGTH 100
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<double> fov = ZoomFieldOfViewDeg(settings, c.distanceMetres, c.widestDeg);
        ASSERT_TRUE(fov.has_value());
        EXPECT_NEAR(*fov, c.expectedDeg, 1e-9);
    }
}

TEST(Zoom, ShareAndLengthComeFromTheSettings) {
    AppSettings settings;
    settings.ZOOMSHARE = 50;
    settings.ZOOMLENGTH = 200; // 60.96 m: at 609.6 m and half the width, ratio 0.1
    EXPECT_NEAR(*ZoomFieldOfViewDeg(settings, 609.6, 55.0), 11.421186274999285, 1e-9);
    settings.AUTOZOOM = 0;
    EXPECT_FALSE(ZoomFieldOfViewDeg(settings, 609.6, 55.0).has_value());
    settings.AUTOZOOM = 1;
    settings.ZOOMSHARE = 0;
    EXPECT_FALSE(ZoomFieldOfViewDeg(settings, 609.6, 55.0).has_value());
    settings.ZOOMSHARE = 25;
    settings.ZOOMLENGTH = -5;
    EXPECT_FALSE(ZoomFieldOfViewDeg(settings, 609.6, 55.0).has_value());
}

TEST(Zoom, EyeDistanceCountsTheGroundAndTheHeight) {
    // 1000 ft straight up.
    EXPECT_NEAR(EyeDistanceMetres({35, 139, 0}, {35, 139, 1000}), 304.8, 1e-6);
    // One minute of latitude on the sphere of 6371030 m: 1853.2575 m; with
    // 1000 ft up the hypotenuse is sqrt(1853.2575^2 + 304.8^2) = 1878.1551.
    EXPECT_NEAR(EyeDistanceMetres({35, 139, 0}, {35 + 1.0 / 60, 139, 0}), 1853.2575, 1e-3);
    EXPECT_NEAR(EyeDistanceMetres({35, 139, 0}, {35 + 1.0 / 60, 139, 1000}), 1878.1551, 1e-3);
}

} // namespace

// The user's length wins; 0 takes the simulator's, and 100 ft where it says
// nothing of its aircraft.
TEST(Zoom, LengthIsTheUsersElseTheSimulatorsElseAHundredFeet) {
    struct Case {
        const char* what;
        std::int16_t setting;
        std::optional<double> simulator;
        std::optional<double> feet;
    };
    const Case cases[] = {
        {"the user's", 180, 36.0, 180.0},
        {"the simulator's", 0, 36.0, 36.0},
        {"nothing from the simulator", 0, std::nullopt, 100.0},
        {"a simulator length of 0", 0, 0.0, 100.0},
        {"a length below 0", -5, 36.0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppSettings settings;
        settings.ZOOMLENGTH = c.setting;
        EXPECT_EQ(ZoomLengthFeet(settings, c.simulator), c.feet);
    }
    // 36 ft (10.9728 m) at 219.456 m spans a quarter of the width when the
    // view is 2 atan(10.9728 / (2 * 219.456 * 0.25)) = 11.421186 degrees wide.
    AppSettings settings;
    EXPECT_NEAR(*ZoomFieldOfViewDeg(settings, 219.456, 55.0, 36.0), 11.421186274999285, 1e-9);
}
