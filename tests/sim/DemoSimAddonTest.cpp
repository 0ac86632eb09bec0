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
    ASSERT_TRUE(WaitUntil(
        [&] { return client.getNumber(kFov, kDeadline).value_or(from) < from; }, kDeadline))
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
