// The link against the demo simulator playing Tessarin's FlightGear add-on
// (--addon): terrain answers matched by id, the smooth zoom, and requests the
// add-on ignores and counts.
#include "sim/AddonProtocol.h"
#include "sim/PropertyLink.h"
#include "tests/sim/LinkTestSupport.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <string>

using namespace tessarin;
using namespace tessarin::testing;
using namespace std::chrono_literals;

namespace {

constexpr auto kDeadline = 10s;
const std::string kRequest(addon::kTerrainRequestPath);
const std::string kAnswer(addon::kTerrainAnswerPath);
const std::string kRejected(addon::kRejectedPath);
const std::string kFov = "/sim/current-view/field-of-view";
constexpr double kFeetPerMetre = 1.0 / 0.3048;

// Narita's runway 16R/34L, and points out to where the demo's scenery ends
// (60 km) and beyond.
struct Point {
    double lat, lon;
};
std::vector<Point> Line() {
    std::vector<Point> out;
    for (int i = 0; i < FSLink::kMaxProbesAtOnce; ++i)
        out.push_back({35.765 + 0.012 * i, 140.386 - 0.004 * i});
    return out;
}

std::string Fixed(double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 9);
    return std::string(buf, r.ptr);
}

class DemoSimAddon : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureCoreApplication(); }
    void SetUp() override {
        ASSERT_TRUE(sim.start(0, {"--addon"}));
        ASSERT_TRUE(client.connectTo(sim.port(), kDeadline));
        client.set("/sim/freeze/master", "true");
    }
    std::unique_ptr<PropertyLink> MakeLink() {
        SimLinkConfig c;
        c.port = sim.port();
        c.selectView = false;
        return StartLink(c);
    }
    // What the simulator answers a request of our own for the point, asked
    // again in a later frame when this one's budget is spent.
    std::string Reference(int id, Point p) {
        std::string answer = "?";
        WaitUntil(
            [&] {
                client.set(kRequest, std::to_string(id) + "," + Fixed(p.lat) + "," + Fixed(p.lon));
                answer = client.get(kAnswer, kDeadline).value_or("?");
                return answer.rfind(std::to_string(id) + ",", 0) == 0;
            },
            kDeadline);
        return answer;
    }
    double Rejected() { return client.getNumber(kRejected, kDeadline).value_or(-1); }

    DemoSimProcess sim{TESSARIN_DEMOSIM};
    PlainClient client;
};

} // namespace

TEST_F(DemoSimAddon, EveryProbeGetsTheHeightOfItsOwnPoint) {
    auto link = MakeLink();
    ASSERT_TRUE(WaitSimRunning(*link, kDeadline));
    ASSERT_EQ(link->addonFound(), true);
    const auto points = Line();
    std::map<std::size_t, std::optional<double>> heard;
    for (std::size_t i = 0; i < points.size(); ++i)
        ASSERT_TRUE(link->ProbeTerrain(points[i].lat, points[i].lon,
                                       [&heard, i](std::optional<double> ft) { heard[i] = ft; }));
    ASSERT_TRUE(WaitUntil([&] { return heard.size() == points.size(); }, kDeadline));
    EXPECT_EQ(Rejected(), 0.0) << "the link asked for more than the add-on takes at once";
    int withScenery = 0, without = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        const std::string ref = Reference(static_cast<int>(100000 + i), points[i]);
        const std::string prefix = std::to_string(100000 + i) + ",";
        ASSERT_EQ(ref.rfind(prefix, 0), 0u) << ref;
        const std::string value = ref.substr(prefix.size());
        if (value == "none") {
            EXPECT_FALSE(heard[i].has_value());
            ++without;
        } else {
            ASSERT_TRUE(heard[i].has_value());
            EXPECT_NEAR(*heard[i], std::stod(value) * kFeetPerMetre, 1e-6);
            ++withScenery;
        }
    }
    // The line runs from the airport past the edge of the scenery.
    EXPECT_GT(withScenery, 0);
    EXPECT_GT(without, 0);
    EXPECT_FALSE(link->terrainProbeAllowed().has_value()) << "the nasal command was tried";
}

TEST_F(DemoSimAddon, RequestsNotWellFormedAreIgnoredAndCounted) {
    const std::string before = Reference(7, {35.765, 140.386});
    ASSERT_EQ(before.rfind("7,", 0), 0u);
    const char* bad[] = {
        "hello",
        "8,nan,140",
        "9,35,inf",
        "10,1e308,140",
        "11,91,140",
        "12,35,180.5",
        "13,35",
        "14,35,140,1",
        "-15,35,140",
        "16.5,35,140",
        "x,35,140",
        "17,35;140,1",
        "18,getprop(\"/a\"),1",
    };
    double count = Rejected();
    for (const char* b : bad) {
        SCOPED_TRACE(b);
        client.set(kRequest, b);
        EXPECT_EQ(client.get(kAnswer, kDeadline).value_or("?"), before) << "answered";
        EXPECT_EQ(Rejected(), count + 1);
        count += 1;
    }
    // The simulator goes on answering well-formed requests.
    EXPECT_EQ(Reference(19, {35.765, 140.386}).rfind("19,", 0), 0u);
}

TEST_F(DemoSimAddon, AFloodOfRequestsIsCutAtTheFramesBudget) {
    PlainClient raw;
    ASSERT_TRUE(raw.connectTo(sim.port(), kDeadline));
    for (int i = 0; i < 10000; ++i)
        raw.set(kRequest, std::to_string(i + 1) + ",35.765,140.386");
    const auto answer = raw.get(kAnswer, kDeadline);
    ASSERT_TRUE(answer.has_value()) << "the simulator stopped answering";
    // Some frames pass while they arrive; far fewer than all are taken.
    EXPECT_GT(Rejected(), 0.0);
    // A later frame takes requests again.
    EXPECT_EQ(Reference(20001, {35.765, 140.386}).rfind("20001,", 0), 0u);
}

TEST_F(DemoSimAddon, ZoomMovesTheFieldOfViewInSmallSteps) {
    auto link = MakeLink();
    ASSERT_TRUE(WaitSimRunning(*link, kDeadline));
    const double from = client.getNumber(kFov, kDeadline).value_or(0);
    ASSERT_GT(from, 0.0);
    const double to = from / 2;
    ASSERT_TRUE(link->SetFieldOfView(to, 1.0));
    std::vector<double> seen{from};
    ASSERT_TRUE(WaitUntil(
        [&] {
            const auto v = client.getNumber(kFov, kDeadline);
            if (v && *v != seen.back())
                seen.push_back(*v);
            return v && std::abs(*v - to) < 1e-9;
        },
        kDeadline));
    ASSERT_GE(seen.size(), 4u) << "set at once";
    for (std::size_t i = 1; i < seen.size(); ++i) {
        EXPECT_LE(std::abs(seen[i] - seen[i - 1]), (from - to) / 2) << i;
        EXPECT_LE(seen[i], seen[i - 1]) << "not on the way";
    }
    ASSERT_TRUE(WaitUntil([&] { return link->FieldOfViewDeg() == to; }, kDeadline));
}

// The field of view given back at the end goes at once while an eased zoom
// is still on its way: the eased one must not go on over it.
TEST_F(DemoSimAddon, AZoomAtOnceEndsAnEasedOneOnItsWay) {
    auto link = MakeLink();
    ASSERT_TRUE(WaitSimRunning(*link, kDeadline));
    const double from = client.getNumber(kFov, kDeadline).value_or(0);
    ASSERT_GT(from, 10.0);
    ASSERT_TRUE(link->SetFieldOfView(from / 5, 60.0));
    ASSERT_TRUE(WaitUntil([&] { return client.getNumber(kFov, kDeadline).value_or(from) < from; },
                          kDeadline))
        << "the eased zoom never started";
    const double back = from;
    ASSERT_TRUE(link->SetFieldOfView(back, 0.0));
    ASSERT_TRUE(WaitUntil(
        [&] { return std::abs(client.getNumber(kFov, kDeadline).value_or(0) - back) < 1e-6; },
        kDeadline));
    // Frames go on; the eased zoom would take the view narrower again.
    const auto polls = link->completedPolls();
    ASSERT_TRUE(WaitUntil([&] { return link->completedPolls() >= polls + 5; }, kDeadline));
    EXPECT_NEAR(client.getNumber(kFov, kDeadline).value_or(0), back, 1e-6);
    EXPECT_NEAR(link->FieldOfViewDeg().value_or(0), back, 1e-6);
}

TEST_F(DemoSimAddon, WithoutTheAddonTheNasalCommandAnswersTheSame) {
    DemoSimProcess plain{TESSARIN_DEMOSIM};
    ASSERT_TRUE(plain.start(0, {"--allow-nasal-from-sockets"}));
    SimLinkConfig c;
    c.port = plain.port();
    c.selectView = false;
    auto link = StartLink(c);
    ASSERT_TRUE(WaitSimRunning(*link, kDeadline));
    EXPECT_EQ(link->addonFound(), false);
    const Point p{35.765, 140.386};
    std::optional<double> heard;
    bool done = false;
    ASSERT_TRUE(link->ProbeTerrain(p.lat, p.lon, [&](std::optional<double> ft) {
        heard = ft;
        done = true;
    }));
    ASSERT_TRUE(WaitUntil([&] { return done; }, kDeadline));
    EXPECT_EQ(link->terrainProbeAllowed(), true);
    ASSERT_TRUE(heard.has_value());
    const std::string ref = Reference(1, p);
    EXPECT_NEAR(*heard, std::stod(ref.substr(2)) * kFeetPerMetre, 1e-6);
}

namespace {

const std::string kFollowRequest(addon::kZoomFollowPath);
const std::string kStopRequest(addon::kZoomStopPath);
const std::string kFollowing(addon::kZoomFollowingPath);

} // namespace

// The zoom the demo's add-on works out itself, from the tower eye and the
// aircraft as the demo has them: right after the move, and again after each
// later one, until it is stopped; what it refuses changes nothing.
TEST_F(DemoSimAddon, TheFollowZoomsFromTheTowerEyeUntilItsStop) {
    SimLinkConfig c;
    c.port = sim.port();
    auto link = StartLink(c);
    ASSERT_TRUE(WaitSimRunning(*link, kDeadline));
    ASSERT_TRUE(WaitUntil([&] { return link->towerViewNumber().has_value(); }, kDeadline));
    const double lat = client.getNumber("/position/latitude-deg", kDeadline).value_or(0);
    const double lon = client.getNumber("/position/longitude-deg", kDeadline).value_or(0);
    const double alt = client.getNumber("/position/altitude-ft", kDeadline).value_or(0);
    ASSERT_NE(lat, 0.0);
    // 2 atan(30.48 / (2 d 0.25)) with d in the demo's own flat frame around
    // the eye, on its sphere of 6371 km.
    const auto want = [&](double eyeLat, double eyeAltFt) {
        const double north = (lat - eyeLat) * 6371000.0 * 3.14159265358979323846 / 180.0;
        const double up = (alt - eyeAltFt) * 0.3048;
        const double d = std::hypot(north, up);
        return 2.0 * std::atan(30.48 / (2.0 * d * 0.25)) * 180.0 / 3.14159265358979323846;
    };
    const auto fovNear = [&](double deg) {
        return WaitUntil(
            [&] { return std::abs(client.getNumber(kFov, kDeadline).value_or(0) - deg) < 1e-6; },
            kDeadline);
    };
    link->PutTower(lat + 0.01, lon, alt + 100);
    ASSERT_TRUE(link->FollowAircraft(30.48, 0.25, 1.0, 55.0));
    ASSERT_TRUE(fovNear(want(lat + 0.01, alt + 100))) << client.get(kFov, kDeadline).value_or("");
    const std::string id = client.get(kFollowing, kDeadline).value_or("0");
    ASSERT_NE(id, "0");
    const double rejected = Rejected();

    // Refused and counted; the follow goes on.
    for (const char* bad :
         {"99,0,0.25,1,55", "99,30,0.25,1,121", "99,30,0.25,40,30", "99,30,0.25,1"}) {
        SCOPED_TRACE(bad);
        client.set(kFollowRequest, bad);
        EXPECT_EQ(client.get(kFollowing, kDeadline).value_or(""), id);
    }
    EXPECT_EQ(Rejected(), rejected + 4);
    // A frame's budget of zoom requests is spent: the rest go in later frames.
    const auto nextFrames = [&] {
        const auto polls = link->completedPolls() + 3;
        return WaitUntil([&] { return link->completedPolls() >= polls; }, kDeadline);
    };
    ASSERT_TRUE(nextFrames());
    // The stop of an earlier follow, come late, leaves this one alone.
    client.set(kStopRequest, std::to_string(std::stoll(id) + 1000));
    EXPECT_EQ(client.get(kFollowing, kDeadline).value_or(""), id);
    // The next move: followed at once.
    link->PutTower(lat + 0.02, lon, alt + 100);
    ASSERT_TRUE(fovNear(want(lat + 0.02, alt + 100)));

    ASSERT_TRUE(nextFrames());
    link->StopFollowing();
    ASSERT_TRUE(WaitUntil([&] { return client.get(kFollowing, kDeadline) == "0"; }, kDeadline));
    const double left = client.getNumber(kFov, kDeadline).value_or(0);
    link->PutTower(lat + 0.005, lon, alt + 100);
    ASSERT_TRUE(WaitUntil(
        [&] {
            return std::abs(client.getNumber("/sim/tower/latitude-deg", kDeadline).value_or(0) -
                            (lat + 0.005)) < 1e-9;
        },
        kDeadline));
    EXPECT_EQ(client.getNumber(kFov, kDeadline).value_or(0), left) << "left where it was";
    EXPECT_EQ(Rejected(), rejected + 4);
}

// The demo plays the add-on: a zoom beyond FlightGear's view range is refused
// and counted; the link never sends one, it sends the nearest end instead.
TEST_F(DemoSimAddon, FieldsOfViewBeyondTheViewRangeAreRefusedAndTheLinkSendsNone) {
    const double from = client.getNumber(kFov, kDeadline).value_or(-1);
    double count = Rejected();
    for (const char* r : {"1,150,0", "2,0.5,0", "3,120.000001,0"}) {
        SCOPED_TRACE(r);
        client.set(std::string(addon::kZoomRequestPath), r);
        EXPECT_EQ(Rejected(), count + 1);
        count += 1;
        EXPECT_EQ(client.getNumber(kFov, kDeadline).value_or(-1), from);
    }
    auto link = MakeLink();
    ASSERT_TRUE(WaitSimRunning(*link, kDeadline));
    for (const double deg : {150.0, 0.25}) {
        SCOPED_TRACE(deg);
        ASSERT_TRUE(link->SetFieldOfView(deg, 0.0));
        const double end = deg > 120.0 ? 120.0 : 1.0;
        EXPECT_TRUE(WaitUntil([&] { return link->FieldOfViewDeg() == end; }, kDeadline));
    }
    EXPECT_EQ(Rejected(), count);
}
