#include "demosim/AircraftShape.h"
#include "demosim/LocalFrame.h"
#include "demosim/MapFit.h"
#include "demosim/Track.h"
#include "demosim/ViewCamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace tessarin::demosim;

namespace {

const LatLon kEye{35.7644234, 140.3873901};

// A point `metres` from the eye toward `bearingDeg`.
LatLon Offset(double metres, double bearingDeg) {
    LocalFrame frame(kEye);
    return frame.ToLatLon(
        {metres * std::sin(Radians(bearingDeg)), metres * std::cos(Radians(bearingDeg))});
}

struct DistanceCase {
    const char* name;
    LatLon a, b;
    double km; // independent figure
    double toleranceKm;
};

class GreatCircleTest : public ::testing::TestWithParam<DistanceCase> {};

TEST_P(GreatCircleTest, IsTheDistanceOverTheEarth) {
    const DistanceCase& c = GetParam();
    EXPECT_NEAR(GreatCircleM(c.a, c.b) / 1000.0, c.km, c.toleranceKm);
    EXPECT_NEAR(GreatCircleM(c.b, c.a) / 1000.0, c.km, c.toleranceKm);
}

// Figures worked by hand: a quarter of the equator is pi/2 R, half a
// meridian pi R (R 6371 km); the airport pair is the published great-circle
// distance (5,115 statute miles, about 8,232 km), within 0.5 %.
INSTANTIATE_TEST_SUITE_P(
    Pairs, GreatCircleTest,
    ::testing::Values(
        DistanceCase{"QuarterOfTheEquator", {0, 0}, {0, 90}, 10007.54, 0.01},
        DistanceCase{"PoleToPole", {90, 0}, {-90, 0}, 20015.09, 0.01},
        DistanceCase{"AcrossTheDateLine", {0, 179.5}, {0, -179.5}, 111.19, 0.01},
        DistanceCase{"SanFranciscoToNarita", {37.6189, -122.3750}, {35.7647, 140.3864}, 8232, 41},
        DistanceCase{
            "OneMetreNorth", {35.0, 139.0}, {35.0 + 1.0 / 111195.0, 139.0}, 0.001, 0.00001}),
    [](const auto& info) { return std::string(info.param.name); });

struct AimCase {
    double distanceM;
    double bearingDeg;
    double climbFt;
};

class ViewCameraAimTest : public ::testing::TestWithParam<AimCase> {};

TEST_P(ViewCameraAimTest, PutsTheAircraftAtTheCentre) {
    const AimCase& c = GetParam();
    LatLon target = Offset(c.distanceM, c.bearingDeg);
    ViewCamera cam(kEye, 200.0, target, 200.0 + c.climbFt, 55.0, 640, 480);
    std::optional<ScreenPoint> p = cam.Project(cam.ToLocal(target, 200.0 + c.climbFt));
    ASSERT_TRUE(p.has_value());
    EXPECT_NEAR(p->x, 320.0, 1e-6);
    EXPECT_NEAR(p->y, 240.0, 1e-6);
    EXPECT_NEAR(cam.YawDeg(), c.bearingDeg, 0.05);
    EXPECT_NEAR(cam.DistanceM(), std::hypot(c.distanceM, c.climbFt * kFeetToMetres),
                0.002 * c.distanceM + 1.0);
}

INSTANTIATE_TEST_SUITE_P(Aims, ViewCameraAimTest,
                         ::testing::Values(AimCase{500, 0, 0}, AimCase{1500, 90, 300},
                                           AimCase{3000, 200, 2000}, AimCase{20000, 330, 7000},
                                           AimCase{800, 45, -100}));

TEST(ViewCameraTest, LooksAlongTheHeadingWhenTheAircraftIsAtTheEye) {
    ViewCamera cam(kEye, 200.0, kEye, 200.0, 55.0, 640, 480, 123.0);
    EXPECT_NEAR(cam.YawDeg(), 123.0, 1e-9);
    EXPECT_NEAR(cam.PitchDeg(), 0.0, 1e-9);
}

TEST(ViewCameraTest, DrawsThingsToScaleAndSidesTheRightWay) {
    LatLon north = Offset(1000.0, 0.0);
    ViewCamera cam(kEye, 200.0, north, 200.0, 60.0, 600, 400);
    double focal = 300.0 / std::tan(Radians(30.0));
    // 50 m to the east of the aimed point, 1 km out: 50 * f / 1000 pixels right.
    Vec3 aim = cam.ToLocal(north, 200.0);
    std::optional<ScreenPoint> right = cam.Project({aim.x + 50.0, aim.y, aim.z});
    ASSERT_TRUE(right.has_value());
    EXPECT_NEAR(right->x - 300.0, 50.0 * focal / 1000.0, 0.5);
    std::optional<ScreenPoint> up = cam.Project({aim.x, aim.y, aim.z + 20.0});
    ASSERT_TRUE(up.has_value());
    EXPECT_LT(up->y, 200.0);
    EXPECT_NEAR(cam.Scale(1000.0), focal / 1000.0, 1e-9);
    // Behind the eye nothing is drawn.
    EXPECT_FALSE(cam.Project({0.0, -10.0, 0.0}).has_value());
}

TEST(ViewCameraTest, HorizonSinksWhenLookingUp) {
    ViewCamera level(kEye, 200.0, Offset(5000.0, 0.0), 200.0, 55.0, 640, 480);
    ViewCamera up(kEye, 200.0, Offset(5000.0, 0.0), 15000.0, 55.0, 640, 480);
    EXPECT_GT(level.HorizonY(), 240.0);
    EXPECT_LT(level.HorizonY(), 245.0);
    EXPECT_GT(up.HorizonY(), 480.0);
}

TEST(ViewCameraTest, CutsWhatCrossesBehindTheEye) {
    ViewCamera cam(kEye, 200.0, Offset(1000.0, 0.0), 200.0, 55.0, 640, 480);
    ScreenPoint a;
    ScreenPoint b;
    EXPECT_FALSE(cam.ProjectSegment({5.0, -100.0, -5.0}, {5.0, -10.0, -5.0}, a, b));
    ASSERT_TRUE(cam.ProjectSegment({5.0, -100.0, -5.0}, {5.0, 100.0, -5.0}, a, b));
    EXPECT_TRUE(std::isfinite(a.x) && std::isfinite(a.y));
    EXPECT_NEAR(b.x, 320.0 + 5.0 * (320.0 / std::tan(Radians(27.5))) / 100.0, 0.5);

    std::vector<ScreenPoint> poly =
        cam.ProjectPolygon({{-5, -50, -5}, {5, -50, -5}, {5, 50, -5}, {-5, 50, -5}});
    EXPECT_EQ(poly.size(), 4u); // two corners behind, two cut points
    for (const ScreenPoint& p : poly) {
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
}

struct SegmentCase {
    ScreenPoint a, b;
    bool visible;
    ScreenPoint ca, cb;
};

class ClipSegmentTest : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(ClipSegmentTest, CutsToTheRectangle) {
    SegmentCase c = GetParam();
    ScreenPoint a = c.a;
    ScreenPoint b = c.b;
    ASSERT_EQ(ClipToRect(a, b, 0, 0, 100, 50), c.visible);
    if (c.visible) {
        EXPECT_NEAR(a.x, c.ca.x, 1e-9);
        EXPECT_NEAR(a.y, c.ca.y, 1e-9);
        EXPECT_NEAR(b.x, c.cb.x, 1e-9);
        EXPECT_NEAR(b.y, c.cb.y, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Segments, ClipSegmentTest,
    ::testing::Values(SegmentCase{{10, 10}, {90, 40}, true, {10, 10}, {90, 40}},
                      SegmentCase{{-1e7, 25}, {1e7, 25}, true, {0, 25}, {100, 25}},
                      SegmentCase{{50, -10}, {50, 60}, true, {50, 0}, {50, 50}},
                      SegmentCase{{-50, -50}, {150, 150}, true, {0, 0}, {50, 50}},
                      SegmentCase{{200, 10}, {300, 40}, false, {}, {}},
                      SegmentCase{{-10, 60}, {110, 60}, false, {}, {}},
                      SegmentCase{{110, -10}, {150, 60}, false, {}, {}}));

double Area(const std::vector<ScreenPoint>& poly) {
    double sum = 0.0;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const ScreenPoint& a = poly[i];
        const ScreenPoint& b = poly[(i + 1) % poly.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return std::abs(sum) / 2.0;
}

TEST(ClipPolygonTest, KeepsOnlyTheInside) {
    EXPECT_DOUBLE_EQ(Area(ClipToRect({{10, 10}, {20, 10}, {20, 20}, {10, 20}}, 0, 0, 100, 50)),
                     100.0);
    EXPECT_DOUBLE_EQ(
        Area(ClipToRect({{-1e8, -1e8}, {1e8, -1e8}, {1e8, 1e8}, {-1e8, 1e8}}, 0, 0, 100, 50)),
        5000.0);
    EXPECT_DOUBLE_EQ(Area(ClipToRect({{90, 40}, {110, 40}, {110, 60}, {90, 60}}, 0, 0, 100, 50)),
                     100.0);
    EXPECT_TRUE(ClipToRect({{200, 200}, {300, 200}, {300, 300}}, 0, 0, 100, 50).empty());
}

TEST(MapFitTest, KeepsEveryPointInsideTheMargins) {
    std::vector<LatLon> points{kEye, Offset(30000.0, 330.0), Offset(2000.0, 120.0)};
    MapView view = FitMap(points, 500, 400, 2500.0, 30.0);
    for (const LatLon& p : points) {
        MapPoint m = ToMap(view, p, 500, 400);
        EXPECT_GE(m.x, 30.0 - 1e-6);
        EXPECT_LE(m.x, 470.0 + 1e-6);
        EXPECT_GE(m.y, 30.0 - 1e-6);
        EXPECT_LE(m.y, 370.0 + 1e-6);
    }
    // North is up and east is right.
    EXPECT_LT(ToMap(view, Offset(1000, 0), 500, 400).y, ToMap(view, kEye, 500, 400).y);
    EXPECT_GT(ToMap(view, Offset(1000, 90), 500, 400).x, ToMap(view, kEye, 500, 400).x);
}

TEST(MapFitTest, NeverZoomsInPastTheSmallestRange) {
    MapView view = FitMap({kEye}, 500, 400, 2500.0, 0.0);
    EXPECT_NEAR(view.metresPerPixel, 2500.0 / 200.0, 1e-9);
}

TEST(MapFitTest, EasesBetweenViews) {
    MapView a{{35.0, 140.0}, 10.0};
    MapView b{{36.0, 141.0}, 1000.0};
    EXPECT_DOUBLE_EQ(Ease(a, b, 0.0).metresPerPixel, 10.0);
    EXPECT_DOUBLE_EQ(Ease(a, b, 1.0).centre.lat, 36.0);
    EXPECT_NEAR(Ease(a, b, 0.5).metresPerPixel, 100.0, 1e-9);
    EXPECT_DOUBLE_EQ(Ease(a, b, 0.5).centre.lon, 140.5);
}

TEST(TrackTest, KeepsAPointEveryFewTensOfMetres) {
    Track track;
    for (int i = 0; i <= 100; ++i) {
        track.Add(Offset(i * 10.0, 0.0));
    }
    LocalFrame frame(kEye);
    const auto& points = track.Points();
    ASSERT_GE(points.size(), 14u);
    for (std::size_t i = 1; i < points.size(); ++i) {
        double gap = frame.ToLocal(points[i]).north - frame.ToLocal(points[i - 1]).north;
        EXPECT_GE(gap, Track::kSpacingM - 1e-6);
        EXPECT_LE(gap, Track::kSpacingM + 10.0 + 1e-6);
    }
    std::size_t before = points.size();
    track.Add({std::nan(""), 140.0});
    EXPECT_EQ(track.Points().size(), before);
}

TEST(TrackTest, StartsAfreshAfterAJump) {
    Track track;
    track.Add(kEye);
    track.Add(Offset(100.0, 0.0));
    track.Add(Offset(50000.0, 0.0));
    ASSERT_EQ(track.Points().size(), 1u);
}

TEST(TrackTest, DropsTheOldestPoints) {
    Track track;
    for (std::size_t i = 0; i < Track::kMaxPoints + 50; ++i) {
        track.Add(Offset(static_cast<double>(i) * 100.0, 90.0));
    }
    ASSERT_EQ(track.Points().size(), Track::kMaxPoints);
    EXPECT_GT(track.Points().front().lon, kEye.lon);
}

struct Extent {
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9, minZ = 1e9, maxZ = -1e9;
    void Add(const Vec3& p) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
        minZ = std::min(minZ, p.z);
        maxZ = std::max(maxZ, p.z);
    }
};

Extent Measure(const AircraftShape& s) {
    Extent e;
    for (const Vec3& p : s.fuselage) {
        e.Add(p);
    }
    for (const auto& surface : s.surfaces) {
        for (const Vec3& p : surface) {
            e.Add(p);
        }
    }
    return e;
}

TEST(AircraftShapeTest, IsAnAirlinerSizedOutlinePointingAlongTheHeading) {
    Extent north = Measure(PlaceAircraft({}, 0.0, 0.0, 0.0));
    EXPECT_NEAR(north.maxY - north.minY, kAircraftLengthM, 0.5);
    EXPECT_NEAR(north.maxX - north.minX, kAircraftSpanM, 0.5);
    EXPECT_GT(north.minZ, 0.0); // the gear holds it above its reference point
    Extent east = Measure(PlaceAircraft({}, 90.0, 0.0, 0.0));
    EXPECT_NEAR(east.maxX - east.minX, kAircraftLengthM, 0.5);
    EXPECT_NEAR(PlaceAircraft({}, 90.0, 0.0, 0.0).fuselage.front().x, 32.0, 1e-9);
}

TEST(AircraftShapeTest, BanksAndPitchesTheRightWay) {
    // Banked right, the right wing tip (east, heading north) is lower.
    AircraftShape banked = PlaceAircraft({}, 0.0, 0.0, 25.0);
    const std::vector<Vec3>& rightWing = banked.surfaces[0];
    const std::vector<Vec3>& leftWing = banked.surfaces[2];
    EXPECT_LT(rightWing[1].z, leftWing[1].z);
    EXPECT_GT(rightWing[1].x, 0.0);
    // Nose up, the nose is higher than the tail.
    AircraftShape climbing = PlaceAircraft({}, 0.0, 10.0, 0.0);
    EXPECT_GT(climbing.fuselage.front().z, climbing.fuselage.back().z);
}

} // namespace
