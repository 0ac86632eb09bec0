// Terrain probes through the link: over Tessarin's add-on when the simulator
// runs it, over the "nasal" command otherwise, matched to their answers.
#include "sim/PropertyLink.h"
#include "tests/sim/LinkTestSupport.h"

#include <gtest/gtest.h>

#include <charconv>
#include <functional>
#include <map>
#include <memory>
#include <vector>

using namespace tessarin;
using namespace tessarin::testing;
using namespace std::chrono_literals;

namespace {

constexpr auto kDeadline = 8s;
constexpr const char* kProtocol = "/addons/by-id/org.tessarin.Link/addon-devel/protocol";
constexpr const char* kRequest = "/addons/by-id/org.tessarin.Link/addon-devel/terrain/request";
constexpr const char* kAnswer = "/addons/by-id/org.tessarin.Link/addon-devel/terrain/answer";
constexpr const char* kNasalAnswer = "/tessarin/terrain-probe";
constexpr double kFeetPerMetre = 1.0 / 0.3048;

class LinkTerrain : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureCoreApplication();
        ASSERT_TRUE(server.listen());
        server.values = KeflavikValues();
    }
    std::unique_ptr<PropertyLink> MakeLink(int timeoutMs = 3000) {
        SimLinkConfig c;
        c.port = server.port();
        c.selectView = false;
        c.timeoutMs = timeoutMs;
        auto link = StartLink(c);
        return link;
    }
    // The add-on as its listener answers: the request's id, and a height
    // of ten metres per degree of latitude.
    void ServeTheAddon() {
        server.values[kProtocol] = "1";
        server.afterSet = [this](const std::string& path) {
            if (path != kRequest)
                return;
            const std::string& r = server.values[kRequest];
            const auto comma = r.find(',');
            double lat = 0;
            std::from_chars(r.data() + comma + 1, r.data() + r.size(), lat);
            server.values[kAnswer] = r.substr(0, comma) + "," + std::to_string(lat * 10.0);
        };
    }
    // The id of the last request the server was sent.
    std::string RequestId() {
        const std::string& r = server.values[kRequest];
        return r.substr(0, r.find(','));
    }

    FakePropertyServer server;
};

} // namespace

TEST_F(LinkTerrain, ManyProbesFromOneHandlerGoOutTogetherAndEachGetsItsOwnHeight) {
    ServeTheAddon();
    auto link = MakeLink();
    ASSERT_TRUE(WaitSimRunning(*link, kDeadline));
    ASSERT_EQ(link->addonFound(), true);
    const int n = FSLink::kMaxProbesAtOnce;
    std::map<int, std::optional<double>> heard;
    const std::size_t before = server.received.size();
    for (int i = 0; i < n; ++i) {
        ASSERT_TRUE(link->ProbeTerrain(1.0 + i, 2.0, [&heard, i](std::optional<double> ft) {
            heard[i] = ft;
        })) << i;
    }
    EXPECT_EQ(server.received.size(), before) << "nothing is written inside the handler";
    ASSERT_TRUE(WaitUntil([&] { return heard.size() == static_cast<std::size_t>(n); }, kDeadline));
    for (int i = 0; i < n; ++i) {
        ASSERT_TRUE(heard[i].has_value()) << i;
        EXPECT_NEAR(*heard[i], (1.0 + i) * 10.0 * kFeetPerMetre, 1e-6) << i;
    }
    // All of them in one go: no poll batch between the requests.
    std::vector<std::size_t> at;
    for (std::size_t k = before; k < server.received.size(); ++k) {
        if (server.received[k].rfind(std::string("set ") + kRequest, 0) == 0)
            at.push_back(k);
    }
    ASSERT_EQ(at.size(), static_cast<std::size_t>(n));
    EXPECT_EQ(at.back() - at.front(), static_cast<std::size_t>(2 * (n - 1)))
        << "each request is its set and its get, back to back";
    EXPECT_EQ(server.countReceived("nasal"), 0u);
}

TEST_F(LinkTerrain, AnAnswerLeftFromAnEarlierRequestIsNotTakenForALaterOne) {
    ServeTheAddon();
    auto link = MakeLink();
    ASSERT_TRUE(WaitSimRunning(*link, kDeadline));
    std::optional<double> first, second;
    bool firstHeard = false, secondHeard = false;
    ASSERT_TRUE(link->ProbeTerrain(5.0, 2.0, [&](std::optional<double> ft) {
        first = ft;
        firstHeard = true;
    }));
    ASSERT_TRUE(WaitUntil([&] { return firstHeard; }, kDeadline));
    ASSERT_TRUE(first.has_value());
    // The add-on ignores the next request (as it does a bad or surplus one):
    // its answer property still holds the first request's answer.
    server.afterSet = nullptr;
    ASSERT_TRUE(link->ProbeTerrain(7.0, 2.0, [&](std::optional<double> ft) {
        second = ft;
        secondHeard = true;
    }));
    ASSERT_TRUE(WaitUntil([&] { return secondHeard; }, kDeadline));
    EXPECT_FALSE(second.has_value()) << "took the earlier request's height";
    EXPECT_EQ(link->GetSimStatus(), kSimRunning);
    EXPECT_EQ(link->connectionsMade(), 1u);
}

TEST_F(LinkTerrain, PointsOffTheGlobeAreNeverAsked) {
    ServeTheAddon();
    auto link = MakeLink();
    ASSERT_TRUE(WaitSimRunning(*link, kDeadline));
    const auto ignore = [](std::optional<double>) {};
    EXPECT_FALSE(link->ProbeTerrain(1e60, 0.0, ignore));
    EXPECT_FALSE(link->ProbeTerrain(90.0001, 0.0, ignore));
    EXPECT_FALSE(link->ProbeTerrain(0.0, -180.0001, ignore));
    EXPECT_FALSE(link->ProbeTerrain(std::nan(""), 0.0, ignore));
    EXPECT_TRUE(link->ProbeTerrain(-90.0, 180.0, ignore));
    ASSERT_TRUE(WaitUntil([&] { return server.countReceived("set ") == 1; }, kDeadline));
    const std::string& r = server.values[kRequest];
    EXPECT_EQ(r.substr(r.find(',')), ",-90.000000000,180.000000000");
}

TEST_F(LinkTerrain, WithoutTheAddonTheNasalCommandAsks) {
    server.values[kNasalAnswer] = "1terrain 43.224";
    auto link = MakeLink();
    ASSERT_TRUE(WaitSimRunning(*link, kDeadline));
    EXPECT_EQ(link->addonFound(), false);
    std::optional<double> heard;
    bool done = false;
    ASSERT_TRUE(link->ProbeTerrain(63.9, -22.6, [&](std::optional<double> ft) {
        heard = ft;
        done = true;
    }));
    ASSERT_TRUE(WaitUntil([&] { return done; }, kDeadline));
    ASSERT_TRUE(heard.has_value());
    EXPECT_NEAR(*heard, 43.224 * kFeetPerMetre, 1e-9);
    EXPECT_EQ(server.countReceived("nasal"), 1u);
    EXPECT_EQ(link->terrainProbeAllowed(), true);
}

TEST_F(LinkTerrain, OneNasalErrorAfterProbesThatWorkedLeavesProbesOn) {
    server.values[kNasalAnswer] = "1terrain 43.224";
    auto link = MakeLink();
    ASSERT_TRUE(WaitSimRunning(*link, kDeadline));
    int answers = 0;
    std::optional<double> last;
    const auto count = [&](std::optional<double> ft) {
        last = ft;
        ++answers;
    };
    ASSERT_TRUE(link->ProbeTerrain(63.9, -22.6, count));
    ASSERT_TRUE(WaitUntil([&] { return answers == 1; }, kDeadline));
    ASSERT_TRUE(last.has_value());
    // One run fails (FlightGear's error line, then the get's own reply).
    server.replaceNextReply =
        "Nasal errorNasal runtime error: nil used in numeric context\r\n1terrain 43.224\r\n";
    ASSERT_TRUE(link->ProbeTerrain(63.9, -22.6, count));
    ASSERT_TRUE(WaitUntil([&] { return answers == 2; }, kDeadline));
    EXPECT_FALSE(last.has_value());
    // The third is still sent, and answered.
    EXPECT_TRUE(link->ProbeTerrain(63.9, -22.6, count));
    ASSERT_TRUE(WaitUntil([&] { return answers == 3; }, kDeadline));
    EXPECT_TRUE(last.has_value());
    EXPECT_EQ(server.countReceived("nasal"), 3u);
    EXPECT_EQ(link->terrainProbeAllowed(), true);
}

TEST_F(LinkTerrain, ASimulatorThatRefusesTheFirstNasalRunIsNotAskedAgain) {
    auto link = MakeLink();
    ASSERT_TRUE(WaitSimRunning(*link, kDeadline));
    server.replaceNextReply = "Simulator running in secure mode, Nasal execution blocked.\r\n\r\n";
    bool done = false;
    ASSERT_TRUE(link->ProbeTerrain(63.9, -22.6, [&](std::optional<double>) { done = true; }));
    ASSERT_TRUE(WaitUntil([&] { return done; }, kDeadline));
    EXPECT_EQ(link->terrainProbeAllowed(), false);
    EXPECT_FALSE(link->ProbeTerrain(63.9, -22.6, [](std::optional<double>) {}));
}

struct BadAnswer {
    const char* name;
    std::string line;
};
class LinkTerrainBadAnswer : public LinkTerrain, public ::testing::WithParamInterface<BadAnswer> {};
TEST_P(LinkTerrainBadAnswer, NoHeightIsTakenFromIt) {
    ServeTheAddon();
    // In answer to the request, with its id where the line says "ID".
    server.afterSet = [this](const std::string& path) {
        if (path != kRequest)
            return;
        std::string line = GetParam().line;
        if (const auto at = line.find("ID"); at != std::string::npos)
            line.replace(at, 2, RequestId());
        server.values[kAnswer] = line;
    };
    auto link = MakeLink();
    ASSERT_TRUE(WaitSimRunning(*link, kDeadline));
    std::optional<double> heard;
    bool done = false;
    ASSERT_TRUE(link->ProbeTerrain(1.0, 2.0, [&](std::optional<double> ft) {
        heard = ft;
        done = true;
    }));
    ASSERT_TRUE(WaitUntil([&] { return done; }, kDeadline));
    EXPECT_FALSE(heard.has_value());
}
// Answers to the request with its id: not numbers, numbers beyond any ground.
INSTANTIATE_TEST_SUITE_P(
    Answers, LinkTerrainBadAnswer,
    ::testing::Values(BadAnswer{"NotANumber", "ID,nan"}, BadAnswer{"Infinite", "ID,inf"},
                      BadAnswer{"Huge", "ID,1e308"}, BadAnswer{"DeeperThanAnySea", "ID,-20000"},
                      BadAnswer{"Word", "ID,high"}, BadAnswer{"NoId", ",12.5"},
                      BadAnswer{"Text", "hello"}, BadAnswer{"None", "ID,none"}),
    [](const ::testing::TestParamInfo<BadAnswer>& info) { return std::string(info.param.name); });

// Every client of the add-on reads its one answer property. Ids that start
// at 1 on every connection of every program would be another Tessarin's
// too: each connection's start at a random place.
TEST_F(LinkTerrain, EachConnectionsIdsStartAtARandomPlace) {
    ServeTheAddon();
    const auto ask = [&](PropertyLink& link) {
        bool done = false;
        EXPECT_TRUE(link.ProbeTerrain(5.0, 2.0, [&](std::optional<double>) { done = true; }));
        EXPECT_TRUE(WaitUntil([&] { return done; }, kDeadline));
        return std::stoull(RequestId());
    };
    std::vector<std::uint64_t> starts;
    for (int program = 0; program < 2; ++program) {
        auto link = MakeLink();
        for (std::uint64_t connection = 1; connection <= 2; ++connection) {
            ASSERT_TRUE(WaitUntil(
                [&] {
                    return link->connectionsMade() == connection &&
                           link->GetSimStatus() == kSimRunning;
                },
                kDeadline));
            const std::uint64_t first = ask(*link);
            EXPECT_EQ(ask(*link), first + 1) << "one after the other on a connection";
            starts.push_back(first);
            server.dropClients();
        }
    }
    for (std::size_t i = 0; i < starts.size(); ++i) {
        SCOPED_TRACE(i);
        // Exact in the add-on's numbers, and with room to count on.
        EXPECT_LT(starts[i], 9007199254740991ull - 1000);
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(starts[i], starts[j]) << j;
    }
}

// Another client's answer in the one answer property, whatever its id: the
// one every program's first request had, the ids just after and before this
// link's own.
TEST_F(LinkTerrain, AnAnswerToAnIdNotAskedForIsDropped) {
    ServeTheAddon();
    auto link = MakeLink();
    ASSERT_TRUE(WaitSimRunning(*link, kDeadline));
    const struct {
        const char* what;
        std::function<std::string(std::uint64_t)> answer;
    } cases[] = {
        {"id 1", [](std::uint64_t) { return std::string("1,1234.000"); }},
        {"id 1, none", [](std::uint64_t) { return std::string("1,none"); }},
        {"the next id", [](std::uint64_t id) { return std::to_string(id + 1) + ",1234.000"; }},
        {"the id before", [](std::uint64_t id) { return std::to_string(id - 1) + ",1234.000"; }},
    };
    std::uint64_t stray = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The other client's answer lands between this link's request and
        // its get, as it may on a simulator that reads a frame's worth.
        server.afterSet = [&](const std::string& path) {
            if (path == kRequest)
                server.values[kAnswer] = c.answer(std::stoull(RequestId()));
        };
        std::optional<double> heard = 0.0;
        bool done = false;
        ASSERT_TRUE(link->ProbeTerrain(5.0, 2.0, [&](std::optional<double> ft) {
            heard = ft;
            done = true;
        }));
        ASSERT_TRUE(WaitUntil([&] { return done; }, kDeadline));
        EXPECT_FALSE(heard.has_value()) << "took " << server.values[kAnswer];
        EXPECT_EQ(link->strayTerrainAnswers(), ++stray);
    }
    // Its own answers are still taken, on the same connection.
    ServeTheAddon();
    std::optional<double> heard;
    ASSERT_TRUE(link->ProbeTerrain(5.0, 2.0, [&](std::optional<double> ft) { heard = ft; }));
    ASSERT_TRUE(WaitUntil([&] { return heard.has_value(); }, kDeadline));
    EXPECT_NEAR(*heard, 50.0 * kFeetPerMetre, 1e-6);
    EXPECT_EQ(link->connectionsMade(), 1u);
}

// An answer that cannot be read ends the connection, as any reply out of
// step does; it is counted, and the next connection probes again.
TEST_F(LinkTerrain, ABrokenAnswerIsCountedAndProbesGoOnAfterTheReconnect) {
    for (const bool addon : {true, false}) {
        SCOPED_TRACE(addon ? "the add-on" : "the nasal command");
        server.afterSet = nullptr;
        server.values[kProtocol] = addon ? "1" : "";
        server.values[kAnswer] = "hello";
        server.values[kNasalAnswer] = "1terrain 43.224";
        auto link = MakeLink();
        ASSERT_TRUE(WaitSimRunning(*link, kDeadline));
        if (!addon) {
            // The first run says Nasal runs; the next one's answer is no answer.
            bool first = false;
            ASSERT_TRUE(link->ProbeTerrain(5.0, 2.0, [&](std::optional<double>) { first = true; }));
            ASSERT_TRUE(WaitUntil([&] { return first; }, kDeadline));
            server.values[kNasalAnswer] = "1hello";
        }
        bool done = false;
        ASSERT_TRUE(link->ProbeTerrain(5.0, 2.0, [&](std::optional<double>) { done = true; }));
        ASSERT_TRUE(WaitUntil([&] { return done; }, kDeadline));
        EXPECT_EQ(link->brokenTerrainAnswers(), 1u);
        if (addon)
            ServeTheAddon();
        server.values[kNasalAnswer] = "1terrain 43.224";
        ASSERT_TRUE(WaitUntil(
            [&] { return link->connectionsMade() == 2 && link->GetSimStatus() == kSimRunning; },
            kDeadline));
        std::optional<double> heard;
        ASSERT_TRUE(link->ProbeTerrain(5.0, 2.0, [&](std::optional<double> ft) { heard = ft; }));
        ASSERT_TRUE(WaitUntil([&] { return heard.has_value(); }, kDeadline));
        EXPECT_NEAR(*heard, (addon ? 50.0 : 43.224) * kFeetPerMetre, 1e-6);
    }
}
