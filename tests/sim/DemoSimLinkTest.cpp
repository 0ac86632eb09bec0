/*
 * Runs the property link against the demo simulator as a child process, with a second plain client
 * as an independent witness of what the simulator holds. The parameterized tests go both ways:
 * values the client sets must come out of the link's readers, and a tower placed through the link
 * must show up when the client asks. The other tests kill, pause or slow the process and check
 * that status, values and connection count follow. The link is made only after start() has
 * reported the port it must connect to.
 */
#include "sim/PropertyLink.h"
#include "sim/Readers.h"
#include "tests/sim/LinkTestSupport.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <memory>

using namespace tessarin;
using namespace tessarin::testing;
using namespace std::chrono_literals;

// The link against the real demo simulator, started here on a free loopback
// port.
namespace {

constexpr auto kDeadline = 10s;
// Sanity guard only: every call is served from the snapshot and takes
// microseconds; a call that waited for the simulator would take a frame
// (a second with --frame-ms 1000) or forever (stopped).
constexpr auto kCallBound = 200ms;

std::unique_ptr<PropertyLink> MakeLink(quint16 port, int timeoutMs) {
    SimLinkConfig c;
    c.port = port;
    c.timeoutMs = timeoutMs;
    return StartLink(c);
}

bool WaitPresent(PropertyLink& link) {
    return WaitSimRunning(link, kDeadline);
}

// Waits for an answer to a batch written after this call.
bool WaitFreshPoll(PropertyLink& link) {
    // One more completed poll is not enough, since a batch already under way may have been
    // answered with older values. With 7 polls completed the target is 9, and batch 9 is written
    // only after batch 8 was answered, hence after this call.
    const auto target = link.completedPolls() + 2;
    return WaitUntil([&] { return link.completedPolls() >= target; }, kDeadline);
}

// Runs one camera step's worth of calls, each under the sanity bound.
void ExpectEveryCallReturnsAtOnce(PropertyLink& link) {
    const auto timed = [](auto&& f) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        return std::chrono::steady_clock::now() - t0;
    };
    EXPECT_LT(timed([&] { link.GetSimStatus(); }), kCallBound);
    EXPECT_LT(timed([&] { ReadAircraftPosition(link); }), kCallBound);
    EXPECT_LT(timed([&] { ReadAircraftAltitude(link); }), kCallBound);
    EXPECT_LT(timed([&] { ReadAircraftHeading(link); }), kCallBound);
    EXPECT_LT(timed([&] { link.GetWORD(offsets::GroundSpeed); }), kCallBound);
    EXPECT_LT(timed([&] { ReadTowerPosition(link); }), kCallBound);
    EXPECT_LT(timed([&] { ReadTowerAltitude(link); }), kCallBound);
    // This call does place the tower while the simulator is present, so a test that checks the
    // tower must do its own placement afterwards.
    EXPECT_LT(timed([&] { link.PutTower(35.76, 140.38, 300.0); }), kCallBound);
}

// Nine fixed decimals keep the rounding error within 5e-10, inside the 1e-9 the tests allow:
// 35.7647 becomes 35.764700000. to_chars ignores the locale and writes no terminating zero, so the
// string is cut at r.ptr.
std::string Num(double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 9);
    return std::string(buf, r.ptr);
}

struct Aircraft {
    double lat, lon, altFt, headingDeg, speedKt;
};

class DemoSimLink : public ::testing::TestWithParam<Aircraft> {
protected:
    static void SetUpTestSuite() { EnsureCoreApplication(); }
    void SetUp() override {
        ASSERT_TRUE(sim.start(0)) << "demo simulator did not start";
        ASSERT_TRUE(client.connectTo(sim.port(), kDeadline));
        // Frozen, the aircraft stays where a client puts it.
        client.set("/sim/freeze/master", "true");
    }

    // Declared before client, so it is destroyed after it: the client's socket closes before the
    // process is killed.
    DemoSimProcess sim{TESSARIN_DEMOSIM};
    PlainClient client;
};

} // namespace

TEST_P(DemoSimLink, AircraftSetInTheSimulatorReadsBackThroughTheReaders) {
    const Aircraft a = GetParam();
    client.set("/position/latitude-deg", Num(a.lat));
    client.set("/position/longitude-deg", Num(a.lon));
    client.set("/position/altitude-ft", Num(a.altFt));
    client.set("/orientation/heading-deg", Num(a.headingDeg));
    client.set("/velocities/groundspeed-kt", Num(a.speedKt));
    // Replies come in order, so once this is answered the sets are in.
    const auto lat = client.getNumber("/position/latitude-deg", kDeadline);
    ASSERT_TRUE(lat.has_value());
    EXPECT_NEAR(*lat, a.lat, 1e-9);

    auto link = MakeLink(sim.port(), 3000);
    ASSERT_TRUE(WaitPresent(*link));
    ASSERT_TRUE(WaitFreshPoll(*link));
    const SimPosition p = ReadAircraftPosition(*link);
    EXPECT_NEAR(p.LatDeg, a.lat, 1e-9);
    EXPECT_NEAR(p.LonDeg, a.lon, 1e-9);
    // Altitude and heading are expected as whole numbers, rounded half up: 3500.4 gives 3500, and
    // -20.0 gives floor(-19.5), which is -20. The heading is not wrapped, so 359.7 is expected as
    // 360, not 0.
    EXPECT_EQ(ReadAircraftAltitude(*link), std::floor(a.altFt + 0.5));
    double heading = std::floor(a.headingDeg + 0.5);
    EXPECT_EQ(ReadAircraftHeading(*link), heading);
    EXPECT_EQ(static_cast<std::int16_t>(link->GetWORD(offsets::GroundSpeed)),
              static_cast<std::int16_t>(std::lround(a.speedKt)));
}

TEST_P(DemoSimLink, PutTowerMovesTheSimulatorsTower) {
    const Aircraft a = GetParam();
    auto link = MakeLink(sim.port(), 3000);
    ASSERT_TRUE(WaitPresent(*link));
    link->PutTower(a.lat, a.lon, a.altFt);
    // Seen by the very next read ...
    EXPECT_NEAR(ReadTowerPosition(*link).LatDeg, a.lat, 1e-9);
    EXPECT_NEAR(ReadTowerPosition(*link).LonDeg, a.lon, 1e-9);
    // 1.0 / 0.305 is about 3.28 ft, the error allowed for altitude read through the link; the
    // simulator's own value is checked to 1e-3 ft below.
    EXPECT_NEAR(ReadTowerAltitude(*link), a.altFt, 1.0 / 0.305);
    // ... and by anyone asking the simulator.
    ASSERT_TRUE(WaitUntil(
        [&] {
            // Asked repeatedly, because the set travels on the link's connection and this get on
            // another, and the two have no common order.
            const auto v = client.getNumber("/sim/tower/latitude-deg", kDeadline);
            return v && std::abs(*v - a.lat) < 1e-9;
        },
        kDeadline));
    EXPECT_NEAR(client.getNumber("/sim/tower/longitude-deg", kDeadline).value_or(1e9), a.lon, 1e-9);
    EXPECT_NEAR(client.getNumber("/sim/tower/altitude-ft", kDeadline).value_or(1e9), a.altFt, 1e-3);
    EXPECT_EQ(client.get("/sim/tower/auto-position", kDeadline).value_or("?"), "false");
    // The simulator keeps the tower there: later polls agree.
    ASSERT_TRUE(WaitFreshPoll(*link));
    EXPECT_NEAR(ReadTowerPosition(*link).LatDeg, a.lat, 1e-9);
    EXPECT_NEAR(ReadTowerPosition(*link).LonDeg, a.lon, 1e-9);
}

// The four places cover each pairing of signs for latitude and longitude; the other fields add an
// altitude below zero, a heading that rounds up to 360 and a standstill.
INSTANTIATE_TEST_SUITE_P(Hemispheres, DemoSimLink,
                         ::testing::Values(Aircraft{35.7647, 140.3864, 3500.4, 337.6, 180.0},
                                           Aircraft{-33.9461, 151.1772, 12.0, 90.0, 0.0},
                                           Aircraft{40.6398, -73.7789, 35000.0, 180.2, 470.6},
                                           Aircraft{-22.81, -43.2506, -20.0, 359.7, 3.4}));

namespace {
class DemoSimFaults : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureCoreApplication(); }
    DemoSimProcess sim{TESSARIN_DEMOSIM};
};
} // namespace

TEST_F(DemoSimFaults, KilledSimulatorIsAbsentAndComesBackWhenRestarted) {
    ASSERT_TRUE(sim.start(0));
    // Kept because the link goes on trying this one port, so the restarted process must listen
    // there.
    const quint16 port = sim.port();
    auto link = MakeLink(port, 3000);
    ASSERT_TRUE(WaitPresent(*link));
    sim.kill();
    ASSERT_TRUE(WaitUntil([&] { return link->GetSimStatus() == kSimAbsent; }, kDeadline));
    ExpectEveryCallReturnsAtOnce(*link);
    EXPECT_EQ(ReadAircraftPosition(*link).LatDeg, 0.0);
    EXPECT_EQ(ReadTowerAltitude(*link), 0.0);

    ASSERT_TRUE(sim.start(port));
    ASSERT_TRUE(WaitPresent(*link));
    EXPECT_NE(ReadTowerPosition(*link).LatDeg, 0.0);
    EXPECT_EQ(link->connectionsMade(), 2u);
}

TEST_F(DemoSimFaults, StoppedSimulatorTurnsAbsentAfterTimeoutAndRecovers) {
    ASSERT_TRUE(sim.start(0));
    auto link = MakeLink(sim.port(), 500);
    ASSERT_TRUE(WaitPresent(*link));
    sim.pause();
    // Checked twice: here right after the pause, when the link may still take the simulator for
    // running, and again once the timeout has turned it absent.
    ExpectEveryCallReturnsAtOnce(*link);
    ASSERT_TRUE(WaitUntil([&] { return link->GetSimStatus() == kSimAbsent; }, kDeadline));
    ExpectEveryCallReturnsAtOnce(*link);
    EXPECT_EQ(ReadAircraftPosition(*link).LatDeg, 0.0);
    sim.resume();
    ASSERT_TRUE(WaitPresent(*link));
    EXPECT_NE(ReadAircraftPosition(*link).LatDeg, 0.0);
    // A stopped process keeps its sockets open in the kernel, so the link has no reason to
    // reconnect.
    EXPECT_EQ(link->connectionsMade(), 1u) << "the connection survives a pause";
}

TEST_F(DemoSimFaults, OneFramePerSecondStaysPresentAndResponsive) {
    ASSERT_TRUE(sim.start(0, {"--frame-ms", "1000"}));
    auto link = MakeLink(sim.port(), 3000);
    ASSERT_TRUE(WaitPresent(*link));
    // Over several slow polls the link never counts the simulator as gone,
    // and calls made meanwhile never wait for it.
    bool alwaysPresent = true;
    const auto target = link->completedPolls() + 3;
    ASSERT_TRUE(WaitUntil(
        [&] {
            // Latched: a single absent reading during the wait keeps the flag false, even if the
            // link recovers before the final check.
            alwaysPresent = alwaysPresent && link->GetSimStatus() == kSimRunning;
            return link->completedPolls() >= target;
        },
        kDeadline));
    EXPECT_TRUE(alwaysPresent);
    ExpectEveryCallReturnsAtOnce(*link);

    link->PutTower(35.7647, 140.3864, 200.0);
    EXPECT_NEAR(ReadTowerPosition(*link).LatDeg, 35.7647, 1e-9);
    PlainClient client;
    ASSERT_TRUE(client.connectTo(sim.port(), kDeadline));
    EXPECT_NEAR(client.getNumber("/sim/tower/latitude-deg", kDeadline).value_or(0), 35.7647, 1e-9);
    ASSERT_TRUE(WaitFreshPoll(*link));
    EXPECT_NEAR(ReadTowerPosition(*link).LatDeg, 35.7647, 1e-9);
}
