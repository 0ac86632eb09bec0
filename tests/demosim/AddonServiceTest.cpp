#include "demosim/AddonService.h"
#include "demosim/Options.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

using namespace tessarin::demosim;

namespace {

constexpr const char* kRequest = "/addons/by-id/org.tessarin.Link/addon-devel/terrain/request";
constexpr const char* kAnswer = "/addons/by-id/org.tessarin.Link/addon-devel/terrain/answer";
constexpr const char* kZoom = "/addons/by-id/org.tessarin.Link/addon-devel/zoom/request";
constexpr const char* kFov = "/sim/current-view/field-of-view";

class Addon : public ::testing::Test {
protected:
    Addon() { DefineFieldOfView(tree); }
    void Set(const char* path, const std::string& value) {
        PropNode* node = tree.Find(tree.Root(), path, true).node;
        node->SetStringValue(value);
        service.OnSet(*node);
    }
    std::string Answer() { return tree.Get(kAnswer)->StringValue(); }

    PropertyTree tree;
    // Scenery north of the equator only, 100 m per degree of latitude.
    AddonService service{tree, [](double lat, double) -> std::optional<double> {
                             if (lat < 0)
                                 return std::nullopt;
                             return lat * 100.0;
                         }};
};

} // namespace

TEST_F(Addon, AnswersTerrainWithTheRequestsId) {
    EXPECT_EQ(tree.Get("/addons/by-id/org.tessarin.Link/addon-devel/protocol")->StringValue(), "1");
    Set(kRequest, "42,12.5,100");
    EXPECT_EQ(Answer(), "42,1250.000");
    Set(kRequest, "43,-1,100");
    EXPECT_EQ(Answer(), "43,none");
    Set(kRequest, "+44,+1.5e1,-180");
    EXPECT_EQ(Answer(), "44,1500.000");
    EXPECT_EQ(service.Rejected(), 0);
}

TEST_F(Addon, IgnoresAndCountsWhatIsNotWellFormed) {
    Set(kRequest, "1,10,10");
    const char* bad[] = {"",         "hello",     "2,nan,1",  "3,1,inf",      "4,1e308,1",
                         "5,90.1,0", "6,0,180.1", "7,1",      "8,1,2,3",      "-9,1,2",
                         "10.5,1,2", "1e16,1,2",  "11,1;2,3", "12,1,print(1)"};
    int n = 0;
    for (const char* b : bad) {
        SCOPED_TRACE(b);
        Set(kRequest, b);
        EXPECT_EQ(Answer(), "1,1000.000");
        EXPECT_EQ(service.Rejected(), ++n);
    }
    Set(kZoom, "1,0,1");
    Set(kZoom, "1,180,1");
    Set(kZoom, "1,30,-1");
    Set(kZoom, "1,30,61");
    EXPECT_EQ(service.Rejected(), n + 4);
    EXPECT_EQ(tree.GetDouble(kFov), 55.0);
}

TEST_F(Addon, TakesAFramesBudgetAndNoMore) {
    // As many as the link may have waiting, and ten more.
    for (int i = 1; i <= 64 + 10; ++i)
        Set(kRequest, std::to_string(i) + ",1,1");
    EXPECT_EQ(Answer(), "64,100.000");
    EXPECT_EQ(service.Rejected(), 10);
    for (int i = 1; i <= 6; ++i)
        Set(kZoom, std::to_string(i) + ",30,1");
    EXPECT_EQ(service.Rejected(), 12);
    service.Step(0.02);
    Set(kRequest, "999,1,1");
    EXPECT_EQ(Answer(), "999,100.000");
}

TEST_F(Addon, ZoomGoesThereInAStraightLineOverItsTime) {
    Set(kZoom, "1,35,2");
    EXPECT_EQ(tree.GetDouble(kFov), 55.0) << "not at once";
    service.Step(0.5);
    EXPECT_DOUBLE_EQ(tree.GetDouble(kFov), 50.0);
    service.Step(1.0);
    EXPECT_DOUBLE_EQ(tree.GetDouble(kFov), 40.0);
    service.Step(1.0);
    EXPECT_DOUBLE_EQ(tree.GetDouble(kFov), 35.0);
    service.Step(1.0);
    EXPECT_DOUBLE_EQ(tree.GetDouble(kFov), 35.0);
    Set(kZoom, "2,20,0");
    EXPECT_DOUBLE_EQ(tree.GetDouble(kFov), 20.0);
}

TEST(AddonOption, TakesAnyValueAsFlightGearsAddonDoes) {
    EXPECT_FALSE(ParseOptions({}).options.addon);
    EXPECT_TRUE(ParseOptions({"--addon"}).options.addon);
    const OptionsResult r = ParseOptions({"--addon=/usr/share/tessarin/flightgear-addon"});
    EXPECT_TRUE(r.error.empty()) << r.error;
    EXPECT_TRUE(r.options.addon);
    EXPECT_NE(HelpText().find("--addon"), std::string::npos);
}

namespace {

constexpr const char* kFollow = "/addons/by-id/org.tessarin.Link/addon-devel/zoom/follow";
constexpr const char* kStop = "/addons/by-id/org.tessarin.Link/addon-devel/zoom/stop";
constexpr const char* kFollowing = "/addons/by-id/org.tessarin.Link/addon-devel/zoom/following";
constexpr double kPi = 3.14159265358979323846;

// An eye on the equator and the aircraft due north of it at the eye's height:
// one thousandth of a degree of latitude is 111.195 m on the demo's sphere of
// 6371 km.
class Follow : public Addon {
protected:
    Follow() {
        tree.DefineDouble("/position/latitude-deg", 0.0);
        tree.DefineDouble("/position/longitude-deg", 0.0);
        tree.DefineDouble("/position/altitude-ft", 0.0);
        service.FollowFrom([this]() -> std::optional<AddonService::Eye> {
            if (!eyeShown)
                return std::nullopt;
            return AddonService::Eye{0.0, 0.0, 0.0};
        });
    }
    void PutAircraftMetresNorth(double m) {
        tree.Get("/position/latitude-deg")->SetDouble(m / (6371000.0 * kPi / 180.0));
    }
    // The angle a 60 m aircraft at `d` metres spans a quarter of.
    static double Want(double d) { return 2.0 * std::atan(60.0 / (2.0 * d * 0.25)) * 180.0 / kPi; }
    double Fov() { return tree.GetDouble(kFov); }
    bool eyeShown = true;
};

} // namespace

TEST_F(Follow, SetsTheAngleForTheDistanceAtEveryFrame) {
    PutAircraftMetresNorth(1000.0);
    Set(kFollow, "7,60,0.25,1,55");
    EXPECT_EQ(tree.Get(kFollowing)->StringValue(), "7");
    // At once, not only from the next frame.
    EXPECT_NEAR(Fov(), Want(1000.0), 1e-6);
    EXPECT_NEAR(Want(1000.0), 13.686, 1e-3); // 2 atan(0.12)
    PutAircraftMetresNorth(2500.0);
    service.Step(0.04);
    EXPECT_NEAR(Fov(), Want(2500.0), 1e-6);
    // Near and far: held within the limits given.
    PutAircraftMetresNorth(10.0);
    service.Step(0.04);
    EXPECT_DOUBLE_EQ(Fov(), 55.0);
    PutAircraftMetresNorth(100000.0);
    service.Step(0.04);
    EXPECT_DOUBLE_EQ(Fov(), 1.0);
    EXPECT_EQ(service.Rejected(), 0);
}

TEST_F(Follow, IgnoresAndCountsBadRequestsAndKeepsTheFollowInForce) {
    PutAircraftMetresNorth(1000.0);
    Set(kFollow, "1,60,0.25,1,55");
    const char* bad[] = {
        "",
        "2,60,0.25,1",
        "2,60,0.25,1,55,3",
        "2,0,0.25,1,55",
        "2,-60,0.25,1,55",
        "2,10001,0.25,1,55",
        "2,60,0,1,55",
        "2,60,1001,1,55",
        "2,60,0.25,0.5,55",
        "2,60,0.25,1,121",
        "2,60,0.25,40,30",
        "2,nan,0.25,1,55",
        "-2,60,0.25,1,55",
        "2.5,60,0.25,1,55",
        "2,60,0.25,1,55;",
        "2,60,0.25,1,print(1)",
    };
    int n = 0;
    for (const char* b : bad) {
        SCOPED_TRACE(b);
        Set(kFollow, b);
        EXPECT_EQ(service.Rejected(), ++n);
        service.Step(0.04); // a fresh frame's budget for the next
        EXPECT_EQ(tree.Get(kFollowing)->StringValue(), "1");
    }
    for (const char* b : {"", "x", "1,2", "-1", "1.5"}) {
        SCOPED_TRACE(b);
        Set(kStop, b);
        EXPECT_EQ(service.Rejected(), ++n);
        service.Step(0.04);
    }
    EXPECT_EQ(tree.Get(kFollowing)->StringValue(), "1");
    EXPECT_NEAR(Fov(), Want(1000.0), 1e-6);
}

TEST_F(Follow, StopEndsOnlyItsOwnFollowAndLeavesTheAngle) {
    PutAircraftMetresNorth(1000.0);
    Set(kFollow, "1,60,0.25,1,55");
    Set(kFollow, "2,60,0.5,1,55");
    EXPECT_EQ(tree.Get(kFollowing)->StringValue(), "2");
    // The stop of the first, arriving late: the second goes on.
    Set(kStop, "1");
    PutAircraftMetresNorth(2000.0);
    service.Step(0.04);
    EXPECT_EQ(tree.Get(kFollowing)->StringValue(), "2");
    const double atStop = 2.0 * std::atan(60.0 / (2.0 * 2000.0 * 0.5)) * 180.0 / kPi;
    EXPECT_NEAR(Fov(), atStop, 1e-6);
    Set(kStop, "2");
    EXPECT_EQ(tree.Get(kFollowing)->StringValue(), "0");
    PutAircraftMetresNorth(4000.0);
    service.Step(0.04);
    EXPECT_NEAR(Fov(), atStop, 1e-6) << "left where it was";
    EXPECT_EQ(service.Rejected(), 0);
}

TEST_F(Follow, AZoomRequestEndsTheFollowAndAFollowEndsAZoom) {
    PutAircraftMetresNorth(1000.0);
    Set(kZoom, "1,20,2");
    Set(kFollow, "2,60,0.25,1,55");
    service.Step(1.0);
    EXPECT_NEAR(Fov(), Want(1000.0), 1e-6) << "the zoom no longer runs";
    Set(kZoom, "3,40,0");
    EXPECT_EQ(tree.Get(kFollowing)->StringValue(), "0");
    service.Step(1.0);
    EXPECT_DOUBLE_EQ(Fov(), 40.0);
}

TEST_F(Follow, ChangesNothingWhileTheViewShownHasNoEye) {
    PutAircraftMetresNorth(1000.0);
    eyeShown = false;
    Set(kFollow, "1,60,0.25,1,55");
    service.Step(0.04);
    EXPECT_DOUBLE_EQ(Fov(), 55.0);
    eyeShown = true;
    service.Step(0.04);
    EXPECT_NEAR(Fov(), Want(1000.0), 1e-6);
}

// As the add-on: a zoom to a field of view outside FlightGear's view range,
// 1 to 120 degrees, is refused and counted.
TEST_F(Addon, ZoomTakesTheViewRangeOnly) {
    const struct {
        const char* request;
        bool taken;
    } cases[] = {
        {"1,0.999999,0", false},   {"2,1,0", true},          {"3,120,0", true},
        {"4,120.000001,0", false}, {"5,0.0000004,0", false}, {"6,179.9999996,0", false},
    };
    double refused = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        tree.Get(kFov)->SetDouble(55.0);
        Set(kZoom, c.request);
        service.Step(0.02);
        refused += c.taken ? 0 : 1;
        EXPECT_EQ(service.Rejected(), refused);
        if (!c.taken)
            EXPECT_EQ(tree.GetDouble(kFov), 55.0);
        else
            EXPECT_NE(tree.GetDouble(kFov), 55.0);
    }
}

// An int would wrap to a negative count past 2^31.
TEST_F(Addon, CountsPastTwoToTheThirtyFirst) {
    tree.Get("/addons/by-id/org.tessarin.Link/addon-devel/rejected")->SetDouble(2147483647.0);
    Set(kRequest, "hello");
    EXPECT_EQ(service.Rejected(), 2147483648.0);
}
