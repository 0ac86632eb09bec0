#include "sim/PropertyLink.h"
#include "sim/Readers.h"
#include "tests/sim/LinkTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

using namespace tessarin;
using namespace tessarin::testing;
using namespace std::chrono_literals;

namespace {

// Generous: the link reconnects once a second, the tests wait several times that.
constexpr auto kDeadline = 8s;
// Lines of one poll batch.
constexpr std::size_t kBatch = props::kPropertyCount;
// Lines a connection starts with: the data command, the add-on lookup and
// the aircraft size.
constexpr std::size_t kGreeting = 3;

class PropertyLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureCoreApplication();
        ASSERT_TRUE(server.listen());
        server.values = {
            {"/position/latitude-deg", "-33.9461"}, {"/position/longitude-deg", "151.1772"},
            {"/position/altitude-ft", "3281.4"},    {"/orientation/heading-deg", "270.2"},
            {"/sim/tower/latitude-deg", "35.5522"}, {"/sim/tower/longitude-deg", "-73.7789"},
            {"/sim/tower/altitude-ft", "200"},      {"/velocities/groundspeed-kt", "145.4"},
        };
    }

    // Without the view lookup the link writes nothing but the data command,
    // its batches and the tower's sets.
    std::unique_ptr<PropertyLink> MakeLink(int timeoutMs = 3000, bool selectView = false) {
        SimLinkConfig c;
        c.port = server.port();
        c.timeoutMs = timeoutMs;
        c.selectView = selectView;
        auto link = std::make_unique<PropertyLink>(c);
        link->start();
        return link;
    }

    bool WaitPresent(PropertyLink& link) {
        return WaitUntil([&] { return link.GetSimStatus() == kSimRunning; }, kDeadline);
    }
    // Waits until a batch asked after this call has been answered.
    bool WaitFreshPoll(PropertyLink& link) {
        // The batch in flight may have been answered from older values, so its completion proves
        // nothing; the one after it was written later. With 3 polls done the target is 5.
        const auto target = link.completedPolls() + 2;
        return WaitUntil([&] { return link.completedPolls() >= target; }, kDeadline);
    }

    FakePropertyServer server;
};

} // namespace

TEST_F(PropertyLinkTest, AbsentBeforeAnyAnswerReadsZeroAndPutsNothing) {
    SimLinkConfig c;
    c.port = server.port();
    PropertyLink link(c);
    EXPECT_EQ(link.GetSimStatus(), kSimAbsent);
    link.PutTower(1, 2, 3);
    EXPECT_EQ(link.GetdbDWORD(offsets::AircraftLat).high, 0u);
    EXPECT_EQ(link.GetDW(offsets::AircraftHeading), 0u);
    EXPECT_EQ(link.GetWORD(offsets::GroundSpeed), 0u);
    // Not started: never connects.
    EXPECT_FALSE(WaitUntil([&] { return server.connections > 0; }, 200ms));
}

TEST_F(PropertyLinkTest, ServesTheSimulatorsValuesThroughTheReaders) {
    auto link = MakeLink();
    ASSERT_TRUE(WaitPresent(*link));
    EXPECT_TRUE(link->isConnected());
    const SimPosition a = ReadAircraftPosition(*link);
    EXPECT_NEAR(a.LatDeg, -33.9461, 1e-12);
    EXPECT_NEAR(a.LonDeg, 151.1772, 1e-12);
    // Altitude, heading and speed come back as whole numbers: 3281.4 as 3281, 270.2 as 270 and
    // 145.4 as 145.
    EXPECT_EQ(ReadAircraftAltitude(*link), 3281.0);
    EXPECT_EQ(ReadAircraftHeading(*link), 270.0);
    const SimPosition t = ReadTowerPosition(*link);
    EXPECT_NEAR(t.LatDeg, 35.5522, 1e-12);
    EXPECT_NEAR(t.LonDeg, -73.7789, 1e-12);
    EXPECT_NEAR(ReadTowerAltitude(*link), 200.0, 1.0 / 0.305);
    EXPECT_EQ(static_cast<std::int16_t>(link->GetWORD(offsets::GroundSpeed)), 145);

    server.values["/position/latitude-deg"] = "35.7647";
    server.values["/position/longitude-deg"] = "-140.3864";
    ASSERT_TRUE(WaitFreshPoll(*link));
    EXPECT_NEAR(ReadAircraftPosition(*link).LatDeg, 35.7647, 1e-12);
    EXPECT_NEAR(ReadAircraftPosition(*link).LonDeg, -140.3864, 1e-12);
}

TEST_F(PropertyLinkTest, SwitchesToDataModeAndPipelinesEachBatchInCrLfLines) {
    auto link = MakeLink();
    ASSERT_TRUE(WaitUntil([&] { return server.received.size() >= kGreeting + kBatch; }, kDeadline));
    EXPECT_EQ(server.received[0], "data");
    EXPECT_EQ(server.received[1], "get /addons/by-id/org.tessarin.Link/addon-devel/protocol");
    EXPECT_EQ(server.received[2], "get /sim/chase-distance-m");
    std::size_t i = kGreeting;
    for (std::string_view path : props::kPaths) {
        EXPECT_EQ(server.received[i++], "get " + std::string(path));
    }
    // Hold the answers: the next batch still arrives whole, and nothing more
    // follows until it is answered.
    ASSERT_TRUE(WaitPresent(*link));
    server.hold = true;
    const std::size_t before = server.received.size();
    ASSERT_TRUE(WaitUntil([&] { return server.received.size() >= before + kBatch; }, kDeadline));
    EXPECT_EQ(server.countReceived("get "), server.received.size() - 1)
        << "only gets are sent while nobody moves the tower";
    EXPECT_EQ((server.received.size() - kGreeting) % kBatch, 0u);
    const auto lastBatch = server.received.size();
    EXPECT_FALSE(WaitUntil([&] { return server.received.size() > lastBatch; }, 300ms))
        << "a new batch before the previous one was answered";
    server.release();
    EXPECT_TRUE(WaitUntil([&] { return server.received.size() > lastBatch; }, kDeadline));
}

TEST_F(PropertyLinkTest, PollsNoMoreOftenThanTheInterval) {
    auto link = MakeLink();
    // When the link wrote each answered batch; on a busy machine the server
    // may read two batches closer together than they were written.
    std::vector<PropertyLink::Clock::time_point> written;
    ASSERT_TRUE(WaitUntil(
        [&] {
            // The predicate runs every few milliseconds and sees the same snapshot repeatedly, so
            // only a changed request time is noted. Six times give five gaps to check.
            if (link->completedPolls() > 0 &&
                (written.empty() || link->snapshotRequestedAt() != written.back()))
                written.push_back(link->snapshotRequestedAt());
            return written.size() >= 6;
        },
        kDeadline));
    for (std::size_t i = 1; i < written.size(); ++i)
        EXPECT_GE(written[i] - written[i - 1], PropertyLink::kPollInterval - 1ms);
    // Seen from the server, over several batches, one interval of slack.
    const auto& seen = server.pollStarts;
    // Six polls span five gaps, of which the check below requires four full intervals; the one
    // left out absorbs a first batch that the server read late.
    ASSERT_GE(seen.size(), 6u);
    EXPECT_GE(seen.back() - seen.front(),
              static_cast<long>(seen.size() - 2) * PropertyLink::kPollInterval);
}

TEST_F(PropertyLinkTest, PutTowerSendsAtOnceAndTheNextReadSeesIt) {
    auto link = MakeLink();
    ASSERT_TRUE(WaitPresent(*link));
    // An answer with the old tower is on its way when the tower moves.
    server.hold = true;
    const auto pollsBefore = server.pollStarts.size();
    ASSERT_TRUE(WaitUntil(
        [&] {
            return server.pollStarts.size() > pollsBefore &&
                   server.received.size() == kGreeting + kBatch * server.pollStarts.size();
        },
        kDeadline));
    const std::size_t sent = server.received.size();

    link->PutTower(-22.81, -43.2506, 328.0);
    SimPosition t = ReadTowerPosition(*link);
    EXPECT_NEAR(t.LatDeg, -22.81, 1e-12);
    EXPECT_NEAR(t.LonDeg, -43.2506, 1e-12);
    EXPECT_NEAR(ReadTowerAltitude(*link), 328.0, 1.0 / 0.305);

    ASSERT_TRUE(WaitUntil([&] { return server.received.size() >= sent + 4; }, kDeadline))
        << "the sets must not wait for the outstanding answers";
    EXPECT_EQ(server.received[sent], "set /sim/tower/auto-position false");
    EXPECT_EQ(server.received[sent + 1], "set /sim/tower/latitude-deg -22.810000000");
    EXPECT_EQ(server.received[sent + 2], "set /sim/tower/longitude-deg -43.250600000");
    EXPECT_EQ(server.received[sent + 3], "set /sim/tower/altitude-ft 328.000");

    // The held answer still carries the old tower; it must not undo the move.
    const auto done = link->completedPolls();
    server.release();
    ASSERT_TRUE(WaitUntil([&] { return link->completedPolls() > done; }, kDeadline));
    t = ReadTowerPosition(*link);
    EXPECT_NEAR(t.LatDeg, -22.81, 1e-12);
    ASSERT_TRUE(WaitFreshPoll(*link));
    t = ReadTowerPosition(*link);
    EXPECT_NEAR(t.LatDeg, -22.81, 1e-9);
    EXPECT_NEAR(t.LonDeg, -43.2506, 1e-9);
}

TEST_F(PropertyLinkTest, PlacementGoesOutBeforeTheNextBatchEvenWithinTheLinksOwnHandler) {
    SimLinkConfig c;
    c.port = server.port();
    c.selectView = false;
    PropertyLink link(c);
    // Moving the tower as soon as the simulator appears runs inside the
    // answer's handler, which also sends the next batch when the answer
    // was slow.
    QObject::connect(&link, &PropertyLink::presenceChanged, &link, [&](bool present) {
        if (present)
            link.PutTower(1.5, 2.5, 300.0);
    });
    server.hold = true;
    link.start();
    ASSERT_TRUE(WaitUntil([&] { return server.received.size() >= kGreeting + kBatch; }, kDeadline));
    const auto asked = server.pollStarts.at(0);
    ASSERT_TRUE(WaitUntil(
        [&] { return std::chrono::steady_clock::now() - asked > 2 * PropertyLink::kPollInterval; },
        kDeadline));
    server.release();
    ASSERT_TRUE(WaitUntil([&] { return server.received.size() >= kGreeting + kBatch + 4 + kBatch; },
                          kDeadline));
    EXPECT_EQ(server.received[kGreeting + kBatch], "set /sim/tower/auto-position false");
    EXPECT_EQ(server.received[kGreeting + kBatch + 1], "set /sim/tower/latitude-deg 1.500000000");
    EXPECT_EQ(server.received[kGreeting + kBatch + 4], "get /position/latitude-deg");
    ASSERT_TRUE(WaitFreshPoll(link));
    EXPECT_NEAR(ReadTowerPosition(link).LatDeg, 1.5, 1e-12);
}

TEST_F(PropertyLinkTest, PlacementsWithinOneHandlerEndAtTheLast) {
    auto link = MakeLink();
    ASSERT_TRUE(WaitPresent(*link));
    link->PutTower(10.0, 20.0, 100.0);
    link->PutTower(-10.5, -20.5, 200.0);
    EXPECT_NEAR(ReadTowerPosition(*link).LatDeg, -10.5, 1e-12);
    // No event loop runs between the two placements. Whether the link sends four sets or eight is
    // left open; only the final values are fixed.
    ASSERT_TRUE(WaitUntil([&] { return server.countReceived("set ") >= 4; }, kDeadline));
    ASSERT_TRUE(WaitFreshPoll(*link));
    EXPECT_EQ(server.values["/sim/tower/latitude-deg"], "-10.500000000");
    EXPECT_EQ(server.values["/sim/tower/longitude-deg"], "-20.500000000");
    EXPECT_EQ(server.values["/sim/tower/altitude-ft"], "200.000");
    EXPECT_NEAR(ReadTowerPosition(*link).LonDeg, -20.5, 1e-12);
}

TEST_F(PropertyLinkTest, LastPlacementReachesTheSimulatorWhenTheLinkCloses) {
    auto link = MakeLink();
    ASSERT_TRUE(WaitPresent(*link));
    // Answers lie unread while the program shuts down.
    server.hold = true;
    const auto asked = server.received.size();
    ASSERT_TRUE(WaitUntil([&] { return server.received.size() >= asked + 8; }, kDeadline));
    link->PutTower(-35.25, 138.5, 500.0);
    // This hands the replies to the kernel, and no event loop runs before the link is destroyed,
    // so the link has not read them. Closing a TCP socket with unread input can reset the
    // connection and discard data just sent; the four sets must arrive all the same.
    server.releaseNow();
    link.reset();
    ASSERT_TRUE(WaitUntil([&] { return server.countReceived("set ") >= 4; }, kDeadline));
    EXPECT_EQ(server.values["/sim/tower/latitude-deg"], "-35.250000000");
    EXPECT_EQ(server.values["/sim/tower/altitude-ft"], "500.000");
}

TEST_F(PropertyLinkTest, NonFinitePlacementIsNotSent) {
    auto link = MakeLink();
    ASSERT_TRUE(WaitPresent(*link));
    // A single bad number rejects the whole placement: in the second call latitude and longitude
    // are finite, yet neither is sent nor shown by a later read.
    link->PutTower(std::nan(""), 1.0, 2.0);
    link->PutTower(1.0, 2.0, std::numeric_limits<double>::infinity());
    ASSERT_TRUE(WaitFreshPoll(*link));
    EXPECT_EQ(server.countReceived("set "), 0u);
    EXPECT_NEAR(ReadTowerPosition(*link).LatDeg, 35.5522, 1e-12);
}

TEST_F(PropertyLinkTest, SilentSimulatorTurnsAbsentAfterTimeoutAndRecovers) {
    auto link = MakeLink(400);
    ASSERT_TRUE(WaitPresent(*link));
    server.hold = true;
    // While the server sits on its answers, every call returns at once:
    // the server shares this thread, so a waiting call would never return.
    EXPECT_EQ(link->GetSimStatus(), kSimRunning);
    EXPECT_NE(link->GetdbDWORD(offsets::AircraftLat).high, 0u);
    ASSERT_TRUE(WaitUntil([&] { return link->GetSimStatus() == kSimAbsent; }, kDeadline));
    EXPECT_EQ(link->GetdbDWORD(offsets::AircraftLat).high, 0u);
    EXPECT_EQ(link->GetDW(offsets::AircraftHeading), 0u);
    EXPECT_EQ(link->GetWORD(offsets::TowerAlt), 0u);
    // Placed while the simulator is absent, so it is dropped, not kept for later: no set has
    // arrived even after the recovery below.
    link->PutTower(1, 2, 3);
    EXPECT_TRUE(link->isConnected()) << "slow is not gone";

    server.release();
    ASSERT_TRUE(WaitPresent(*link));
    EXPECT_NEAR(ReadAircraftPosition(*link).LatDeg, -33.9461, 1e-12);
    EXPECT_EQ(server.countReceived("set "), 0u);
    // Still the first connection: silence marks the simulator absent without closing the socket,
    // so the late answers can bring it back.
    EXPECT_EQ(server.connections, 1);
}

TEST_F(PropertyLinkTest, SimulatorThatFreezesLongAfterConnectingTurnsAbsent) {
    auto link = MakeLink(300);
    ASSERT_TRUE(WaitPresent(*link));
    // Answering for several timeouts keeps it present throughout ...
    const auto until = std::chrono::steady_clock::now() + 1200ms;
    bool alwaysPresent = true;
    WaitUntil(
        [&] {
            alwaysPresent = alwaysPresent && link->GetSimStatus() == kSimRunning;
            return std::chrono::steady_clock::now() >= until;
        },
        kDeadline);
    EXPECT_TRUE(alwaysPresent);
    // ... and a freeze then is noticed like one right after connecting.
    server.hold = true;
    EXPECT_TRUE(WaitUntil([&] { return link->GetSimStatus() == kSimAbsent; }, kDeadline));
}

TEST_F(PropertyLinkTest, SnapshotIsStampedWhenItsAnswerCameNotWhenItWasAsked) {
    auto link = MakeLink();
    ASSERT_TRUE(WaitPresent(*link));
    server.hold = true;
    const auto polls = link->completedPolls();
    const auto asked = server.pollStarts.size();
    ASSERT_TRUE(WaitUntil([&] { return server.pollStarts.size() > asked; }, kDeadline));
    // The answer is held a while; the snapshot it makes is no older than
    // the moment it was let go.
    WaitUntil([] { return false; }, 200ms);
    const auto released = std::chrono::steady_clock::now();
    server.release();
    // The next batch waits, so that the snapshot is the held one's.
    server.hold = true;
    ASSERT_TRUE(WaitUntil([&] { return link->completedPolls() > polls; }, kDeadline));
    EXPECT_EQ(link->completedPolls(), polls + 1);
    ASSERT_TRUE(link->SnapshotTime().has_value());
    EXPECT_GE(*link->SnapshotTime(), released);
    EXPECT_LT(link->snapshotRequestedAt(), released);
}

TEST_F(PropertyLinkTest, ValueNoSimulatorCanMeanIsRefusedLikeGarbage) {
    auto link = MakeLink();
    ASSERT_TRUE(WaitPresent(*link));
    // A latitude beyond the pole.
    server.values["/position/latitude-deg"] = "91.5";
    ASSERT_TRUE(WaitUntil([&] { return server.disconnections >= 1; }, kDeadline));
    EXPECT_GE(link->refusedReplies(), 1u);
    server.values["/position/latitude-deg"] = "-33.9461";
    ASSERT_TRUE(WaitPresent(*link));
    EXPECT_NEAR(ReadAircraftPosition(*link).LatDeg, -33.9461, 1e-12);
}

TEST_F(PropertyLinkTest, VanishedSimulatorIsAbsentAtOnceAndRetriedEverySecond) {
    auto link = MakeLink();
    ASSERT_TRUE(WaitPresent(*link));
    // Read before shutDown(), since serverPort() gives 0 once the server is closed, and the link
    // retries only this port.
    const quint16 port = server.port();
    server.shutDown();
    ASSERT_TRUE(WaitUntil([&] { return link->GetSimStatus() == kSimAbsent; }, kDeadline));
    EXPECT_FALSE(link->isConnected());
    EXPECT_EQ(ReadAircraftPosition(*link).LatDeg, 0.0);

    ASSERT_TRUE(server.listen(port));
    ASSERT_TRUE(WaitPresent(*link));
    EXPECT_EQ(server.connections, 2);
    EXPECT_EQ(link->connectionsMade(), 2u);
}

TEST_F(PropertyLinkTest, StartsAbsentAndConnectsOnceTheSimulatorAppears) {
    // Held from the start: a port given up here could be taken by any
    // socket on a busy machine before the simulator listens on it.
    HeldLoopbackPort port;
    ASSERT_NE(port.port(), 0);
    SimLinkConfig c;
    c.port = port.port();
    PropertyLink link(c);
    link.start();
    // Refused attempts come back at once and are retried.
    EXPECT_FALSE(WaitUntil([&] { return link.GetSimStatus() == kSimRunning; }, 1500ms));
    EXPECT_EQ(link.connectionsMade(), 0u);
    FakePropertyServer late;
    late.values = server.values;
    ASSERT_TRUE(late.listen(port));
    ASSERT_TRUE(WaitUntil([&] { return link.GetSimStatus() == kSimRunning; }, kDeadline));
    EXPECT_NEAR(ReadTowerPosition(link).LonDeg, -73.7789, 1e-12);
}

TEST_F(PropertyLinkTest, HostNameIsResolved) {
    SimLinkConfig c;
    // The fake server listens on the IPv4 loopback address only, so resolving the name must lead
    // the link there.
    c.host = "localhost";
    c.port = server.port();
    PropertyLink link(c);
    link.start();
    ASSERT_TRUE(WaitUntil([&] { return link.GetSimStatus() == kSimRunning; }, kDeadline));
    EXPECT_NEAR(ReadAircraftPosition(link).LatDeg, -33.9461, 1e-12);
}

TEST_F(PropertyLinkTest, UnknownHostNameStaysAbsent) {
    SimLinkConfig c;
    // Names under .invalid are reserved and never resolve. The port is the live server's, so a
    // link that fell back to the local host would show up in server.connections.
    c.host = "tessarin-no-such-host.invalid";
    c.port = server.port();
    PropertyLink link(c);
    link.start();
    EXPECT_FALSE(WaitUntil([&] { return link.GetSimStatus() == kSimRunning; }, 1500ms));
    EXPECT_FALSE(link.isConnected());
    EXPECT_EQ(link.GetdbDWORD(offsets::AircraftLat).high, 0u);
    link.PutTower(1, 2, 3);
    EXPECT_EQ(server.connections, 0);
}

// One bad input for the link; an empty reply or extra means that kind is not used. The name
// becomes part of the test's name, so it must be unique and hold only letters and digits.
struct GarbageCase {
    const char* name;
    std::string reply; // replaces one value line
    std::string extra; // or follows it
};
class PropertyLinkGarbage : public PropertyLinkTest,
                            public ::testing::WithParamInterface<GarbageCase> {};
TEST_P(PropertyLinkGarbage, DropsTheConnectionAndRecovers) {
    auto link = MakeLink();
    ASSERT_TRUE(WaitPresent(*link));
    const auto& g = GetParam();
    if (!g.reply.empty())
        server.replaceNextReply = g.reply;
    if (!g.extra.empty())
        server.appendAfterNextReply = g.extra;
    // The server spends the fault on one get and never closes by itself here, so the disconnection
    // must come from the link, and the next connection gets good replies.
    ASSERT_TRUE(WaitUntil([&] { return server.disconnections >= 1; }, kDeadline));
    EXPECT_EQ(link->GetSimStatus(), kSimAbsent);
    EXPECT_EQ(link->GetdbDWORD(offsets::TowerLat).high, 0u);
    // Answers well again on the next connection.
    ASSERT_TRUE(WaitPresent(*link));
    EXPECT_EQ(server.connections, 2);
    EXPECT_NEAR(ReadAircraftPosition(*link).LonDeg, 151.1772, 1e-12);
}
// The Binary text is given its length of 6, because its zero byte would otherwise end it.
// EndlessLine has no line end at all, so the link must give up on length alone. Unasked sends
// well-formed numbers, but more lines than there were gets.
INSTANTIATE_TEST_SUITE_P(
    Replies, PropertyLinkGarbage,
    ::testing::Values(
        GarbageCase{"Text", "hello\r\n", ""}, GarbageCase{"UnknownPath", "\r\n", ""},
        GarbageCase{"PromptForm", "/position/latitude-deg = '35.5' (double)\r\n/> ", ""},
        GarbageCase{"Binary", std::string("\x01\xff\x00\x80\r\n", 6), ""},
        GarbageCase{"EndlessLine", std::string(5000, '7'), ""},
        GarbageCase{"Unasked", "",
                    "12.5\r\n12.5\r\n12.5\r\n12.5\r\n12.5\r\n12.5\r\n12.5\r\n12.5\r\n"},
        GarbageCase{"NotANumber", "nan\r\n", ""}),
    [](const ::testing::TestParamInfo<GarbageCase>& info) { return std::string(info.param.name); });

TEST_F(PropertyLinkTest, OverlongLastValueNeverCompletesABatch) {
    // The last reply of every batch is a number the parser would take, but
    // longer than any reply line may be.
    server.values["/velocities/groundspeed-kt"] = std::string(1100, '0') + "145.4";
    auto link = MakeLink();
    // Each connection gets good values up to the last one and fails there; two disconnections show
    // that reconnecting changes nothing, and an incomplete batch must not count as a poll.
    ASSERT_TRUE(WaitUntil([&] { return server.disconnections >= 2; }, kDeadline));
    EXPECT_EQ(link->completedPolls(), 0u);
    EXPECT_EQ(link->GetSimStatus(), kSimAbsent);
}

TEST_F(PropertyLinkTest, RaiseWithoutADisplayDoesNothing) {
    // The variable is process-wide, so it is put back for the tests that follow. A null array
    // means it was unset, which differs from set but empty.
    const QByteArray saved = qgetenv("DISPLAY");
    qunsetenv("DISPLAY");
    auto link = MakeLink();
    link->RaiseSimulatorWindow();
    qputenv("DISPLAY", "unix:/nonexistent/display:99");
    link->RaiseSimulatorWindow();
    if (saved.isNull()) {
        qunsetenv("DISPLAY");
    } else {
        qputenv("DISPLAY", saved);
    }
    EXPECT_TRUE(WaitPresent(*link)) << "the link is unaffected";
}

// The aircraft's size comes from the chase view's distance, asked once per
// connection: FlightGear's default 25 m frames an aircraft of 9 m (29.53
// ft); a simulator without the property tells nothing.
TEST_F(PropertyLinkTest, AircraftLengthComesFromTheChaseDistance) {
    struct Case {
        const char* reply;
        std::optional<double> feet;
    };
    const Case cases[] = {
        {"-25", 9.0 / 0.3048}, {"-50", 18.0 / 0.3048}, {"", std::nullopt},
        {"0", std::nullopt},    {"far", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        if (*c.reply != '\0') {
            server.values["/sim/chase-distance-m"] = c.reply;
        } else {
            server.values.erase("/sim/chase-distance-m");
        }
        auto link = MakeLink();
        EXPECT_FALSE(link->AircraftLengthFeet()) << "before the simulator answers";
        ASSERT_TRUE(WaitPresent(*link));
        const std::optional<double> feet = link->AircraftLengthFeet();
        ASSERT_EQ(feet.has_value(), c.feet.has_value());
        if (feet) {
            EXPECT_NEAR(*feet, *c.feet, 1e-9);
        }
        link.reset();
        server.dropClients();
    }
}

// New settings from the options dialog: another port is a new connection
// there; a new timeout alone keeps the connection.
TEST_F(PropertyLinkTest, ReconfigureMovesToTheNewPlace) {
    FakePropertyServer other;
    ASSERT_TRUE(other.listen());
    other.values = server.values;
    auto link = MakeLink();
    ASSERT_TRUE(WaitPresent(*link));
    SimLinkConfig c = link->config();
    c.timeoutMs = 9000;
    link->Reconfigure(c);
    EXPECT_EQ(link->connectionsMade(), 1u);
    c.port = other.port();
    link->Reconfigure(c);
    ASSERT_TRUE(WaitUntil([&] { return !other.received.empty(); }, kDeadline));
    ASSERT_TRUE(WaitPresent(*link));
    EXPECT_EQ(link->config().port, other.port());
    EXPECT_EQ(link->connectionsMade(), 2u);
}
