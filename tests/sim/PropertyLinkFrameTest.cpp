// What the link tells and asks of the simulator's frames: whether the last
// tower move has been drawn, the zoom the add-on works out at every frame,
// and probes given up so that their slots are free at once.
#include "sim/PropertyLink.h"
#include "tests/sim/LinkTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <memory>
#include <string>

using namespace tessarin;
using namespace tessarin::testing;
using namespace std::chrono_literals;

namespace {

constexpr auto kDeadline = 8s;
constexpr const char* kProtocol = "/addons/by-id/org.tessarin.Link/addon-devel/protocol";
constexpr const char* kRequest = "/addons/by-id/org.tessarin.Link/addon-devel/terrain/request";
constexpr const char* kAnswer = "/addons/by-id/org.tessarin.Link/addon-devel/terrain/answer";
const std::string kFollow = "set /addons/by-id/org.tessarin.Link/addon-devel/zoom/follow ";
const std::string kStop = "set /addons/by-id/org.tessarin.Link/addon-devel/zoom/stop ";
const std::string kZoom = "set /addons/by-id/org.tessarin.Link/addon-devel/zoom/request ";
constexpr const char* kElapsed = "/sim/time/elapsed-sec";

class LinkFrames : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureCoreApplication();
        ASSERT_TRUE(server.listen());
        server.values = KeflavikValues();
        server.values.insert({{"/sim/current-view/view-number", "0"},
                              {"/sim/current-view/field-of-view", "60"},
                              {"/sim/view[0]/name", "Cockpit View"},
                              {"/sim/view[3]/name", "Tower View"}});
    }
    std::unique_ptr<PropertyLink> MakeLink() {
        SimLinkConfig c;
        c.port = server.port();
        return StartLink(c);
    }
    bool WaitPolls(PropertyLink& link, std::uint64_t n) {
        const auto target = link.completedPolls() + n;
        return WaitUntil([&] { return link.completedPolls() >= target; }, kDeadline);
    }
    // The add-on's listener: the request's id and 100 m.
    void ServeTheAddon() {
        server.values[kProtocol] = "1";
        server.afterSet = [this](const std::string& path) {
            if (path != kRequest)
                return;
            const std::string& r = server.values[kRequest];
            server.values[kAnswer] = r.substr(0, r.find(',')) + ",100.000";
        };
    }
    std::ptrdiff_t IndexOf(const std::string& prefix) const {
        const auto it = std::find_if(server.received.rbegin(), server.received.rend(),
                                     [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
        return it == server.received.rend() ? -1 : server.received.rend() - it - 1;
    }
    std::string Last(const std::string& prefix) const {
        const auto i = IndexOf(prefix);
        return i < 0 ? std::string()
                     : server.received[static_cast<std::size_t>(i)].substr(prefix.size());
    }

    FakePropertyServer server;
};

} // namespace

// A move is drawn once a batch asked after it was answered in one frame and
// a later batch in a later one: the frame that took it has been drawn.
TEST_F(LinkFrames, AMoveIsDrawnOnceTheSimulatorsClockMovedOnAfterIt) {
    server.values[kElapsed] = "100";
    auto link = MakeLink();
    ASSERT_TRUE(WaitSimRunning(*link, kDeadline));
    EXPECT_TRUE(link->TowerMoveDrawn()) << "no move yet";
    link->PutTower(63.99, -22.61, 300);
    EXPECT_FALSE(link->TowerMoveDrawn());
    // Frames of one time: the same frame, or a paused clock.
    ASSERT_TRUE(WaitPolls(*link, 4));
    EXPECT_FALSE(link->TowerMoveDrawn());
    server.values[kElapsed] = "100.5";
    ASSERT_TRUE(WaitPolls(*link, 2));
    EXPECT_TRUE(link->TowerMoveDrawn());
}

TEST_F(LinkFrames, WithoutTheSimulatorsClockTheFirstAnswerAfterTheMoveCounts) {
    auto link = MakeLink();
    ASSERT_TRUE(WaitSimRunning(*link, kDeadline));
    link->PutTower(63.99, -22.61, 300);
    EXPECT_FALSE(link->TowerMoveDrawn());
    ASSERT_TRUE(WaitPolls(*link, 2));
    EXPECT_TRUE(link->TowerMoveDrawn());
}

TEST_F(LinkFrames, TheFollowGoesToTheAddonAfterTheMoveAndAgainOnlyWhenItChanges) {
    ServeTheAddon();
    auto link = MakeLink();
    ASSERT_TRUE(WaitSimRunning(*link, kDeadline));
    ASSERT_TRUE(WaitUntil([&] { return link->towerViewNumber().has_value(); }, kDeadline));
    link->PutTower(63.99, -22.61, 300);
    ASSERT_TRUE(link->FollowAircraft(30.48, 0.25, 1.0, 55.0));
    ASSERT_TRUE(WaitUntil([&] { return IndexOf(kFollow) >= 0; }, kDeadline));
    // After the move and the selection of the tower view, which resets the
    // field of view.
    EXPECT_LT(IndexOf("set /sim/tower/altitude-ft"), IndexOf(kFollow));
    EXPECT_LT(IndexOf("set /sim/current-view/view-number"), IndexOf(kFollow));
    const std::string first = Last(kFollow);
    const std::string id = first.substr(0, first.find(','));
    EXPECT_EQ(first, id + ",30.480000,0.250000,1.000000,55.000000");
    // The same again: nothing new.
    ASSERT_TRUE(link->FollowAircraft(30.48, 0.25, 1.0, 55.0));
    ASSERT_TRUE(WaitPolls(*link, 2));
    EXPECT_EQ(server.countReceived(kFollow), 1u);
    // The end: the stop of that follow, then the field of view given back.
    link->StopFollowing();
    ASSERT_TRUE(link->SetFieldOfView(55.0, 0.0));
    ASSERT_TRUE(WaitUntil([&] { return IndexOf(kStop) >= 0 && IndexOf(kZoom) >= 0; }, kDeadline));
    EXPECT_EQ(Last(kStop), id);
    EXPECT_LT(IndexOf(kStop), IndexOf(kZoom));
    // Stopped once; a follow asked again goes out again, with its own id.
    link->StopFollowing();
    ASSERT_TRUE(link->FollowAircraft(30.48, 0.25, 1.0, 55.0));
    ASSERT_TRUE(WaitUntil([&] { return server.countReceived(kFollow) == 2; }, kDeadline));
    EXPECT_EQ(server.countReceived(kStop), 1u);
    EXPECT_NE(Last(kFollow).substr(0, Last(kFollow).find(',')), id);
}

TEST_F(LinkFrames, NoFollowWithoutTheAddonOrForValuesItRefuses) {
    auto link = MakeLink();
    ASSERT_TRUE(WaitSimRunning(*link, kDeadline));
    ASSERT_TRUE(link->addonFound().has_value());
    EXPECT_FALSE(link->FollowAircraft(30.48, 0.25, 1.0, 55.0));
    ServeTheAddon();
    server.dropClients();
    ASSERT_TRUE(
        WaitUntil([&] { return link->addonFound() == true && link->GetSimStatus() == kSimRunning; },
                  kDeadline));
    EXPECT_FALSE(link->FollowAircraft(30.48, 0.25, 1.0, 150.0));
    ASSERT_TRUE(WaitPolls(*link, 2));
    EXPECT_EQ(server.countReceived(kFollow), 0u);
}

// Probes given up free their slots at once: a step can ask its own though
// the answers to the last one's have not come, and those answers call
// nobody.
TEST_F(LinkFrames, CancelledProbesFreeTheirSlotsAtOnce) {
    ServeTheAddon();
    auto link = MakeLink();
    ASSERT_TRUE(WaitSimRunning(*link, kDeadline));
    int early = 0, late = 0;
    server.hold = true;
    for (std::size_t i = 0; i < PropertyLink::kMaxProbesWaiting; ++i)
        ASSERT_TRUE(link->ProbeTerrain(64.0, -22.6, [&](std::optional<double>) { ++early; }));
    const std::string answerGet = "get " + std::string(kAnswer);
    ASSERT_TRUE(WaitUntil(
        [&] { return server.countReceived(answerGet) == PropertyLink::kMaxProbesWaiting; },
        kDeadline));
    EXPECT_FALSE(link->ProbeTerrain(64.0, -22.6, [&](std::optional<double>) { ++early; }))
        << "the slots are full";
    link->CancelProbes();
    for (std::size_t i = 0; i < PropertyLink::kMaxProbesWaiting; ++i)
        ASSERT_TRUE(link->ProbeTerrain(
            64.0, -22.6, [&](std::optional<double> h) { late += h.has_value() ? 1 : 0; }));
    ASSERT_TRUE(WaitUntil(
        [&] { return server.countReceived(answerGet) == 2 * PropertyLink::kMaxProbesWaiting; },
        kDeadline));
    server.release();
    ASSERT_TRUE(WaitUntil([&] { return late == static_cast<int>(PropertyLink::kMaxProbesWaiting); },
                          kDeadline));
    EXPECT_EQ(early, 0);
    EXPECT_EQ(link->connectionsMade(), 1u);
}
