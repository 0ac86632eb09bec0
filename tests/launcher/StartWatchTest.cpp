// Following a start on a property server that comes up late, loads, and
// then flies.
#include "launcher/StartWatch.h"
#include "tests/sim/LinkTestSupport.h"

#include <gtest/gtest.h>

using namespace tessarin::launcher;
using namespace tessarin::testing;
using namespace std::chrono_literals;

namespace {

struct Seen {
    StartStage stage;
    std::string detail;
    bool operator==(const Seen&) const = default;
};

TEST(StartWatch, WaitsForTheServerThenTellsEachChangeUntilReady) {
    EnsureCoreApplication();
    // Held until the server listens on it, so that nothing else takes it.
    HeldLoopbackPort port;
    ASSERT_NE(port.port(), 0);
    std::vector<Seen> seen;
    StartWatch watch("127.0.0.1", port.port(), [&seen](StartStage s, const std::string& d) {
        seen.push_back({s, d});
    });
    watch.start();
    // Nothing listens yet: nothing to tell, and the watch keeps trying.
    WaitUntil([] { return false; }, 1500ms);
    EXPECT_TRUE(seen.empty());

    FakePropertyServer fg;
    ASSERT_TRUE(fg.listen(port));
    fg.values["/sim/startup/splash-progress-text"] = "finalizing position";
    fg.values["/sim/sceneryloaded"] = "false";
    fg.values["/sim/fdm-initialized"] = "false";
    ASSERT_TRUE(WaitUntil([&] { return seen.size() == 1; }, 5000ms));
    EXPECT_EQ(seen[0], (Seen{StartStage::LoadingScenery, "finalizing position"}));
    EXPECT_EQ(fg.received.front(), "data");

    fg.values["/sim/startup/splash-progress-text"] = "loading scenery";
    ASSERT_TRUE(WaitUntil([&] { return seen.size() == 2; }, 5000ms));
    EXPECT_EQ(seen[1], (Seen{StartStage::LoadingScenery, "loading scenery"}));
    // The same answer again is not told again.
    const std::size_t asked = fg.countReceived("get /sim/sceneryloaded");
    ASSERT_TRUE(
        WaitUntil([&] { return fg.countReceived("get /sim/sceneryloaded") > asked; }, 5000ms));
    EXPECT_EQ(seen.size(), 2u);

    fg.values["/sim/startup/splash-progress-text"] = "";
    fg.values["/sim/sceneryloaded"] = "true";
    fg.values["/sim/fdm-initialized"] = "true";
    ASSERT_TRUE(WaitUntil([&] { return watch.ready(); }, 5000ms));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2], (Seen{StartStage::Ready, ""}));
    // Its connection is closed: the simulator's port is left to Tessarin.
    EXPECT_TRUE(WaitUntil([&] { return fg.clientCount() == 0; }, 5000ms));
    const std::size_t total = fg.received.size();
    WaitUntil([] { return false; }, 1500ms);
    EXPECT_EQ(fg.received.size(), total);
}

TEST(StartWatch, ConnectsAgainWhenTheServerDropsIt) {
    EnsureCoreApplication();
    FakePropertyServer fg;
    ASSERT_TRUE(fg.listen());
    fg.values["/sim/startup/splash-progress-text"] = "initializing subsystems";
    std::vector<Seen> seen;
    StartWatch watch("127.0.0.1", fg.port(), [&seen](StartStage s, const std::string& d) {
        seen.push_back({s, d});
    });
    watch.start();
    ASSERT_TRUE(WaitUntil([&] { return seen.size() == 1; }, 5000ms));
    fg.dropClients();
    fg.values["/sim/sceneryloaded"] = "true";
    fg.values["/sim/fdm-initialized"] = "true";
    ASSERT_TRUE(WaitUntil([&] { return watch.ready(); }, 8000ms));
    EXPECT_GE(fg.connections, 2);
    EXPECT_EQ(seen.back().stage, StartStage::Ready);
}

} // namespace
