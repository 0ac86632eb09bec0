// The link's extras beyond the simulator's memory: the tower view chosen by
// its name, the ground under the aircraft, the snapshot's time and the wait
// for a new connection's first answer.
#include "sim/PropertyLink.h"
#include "sim/ViewSelection.h"
#include "tests/sim/LinkTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace tessarin;
using namespace tessarin::testing;
using namespace std::chrono_literals;

namespace {

constexpr auto kDeadline = 8s;
constexpr const char* kTowerDefault = "get /sim/view[9]/config/default-field-of-view-deg";

class LinkExtras : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureCoreApplication();
        ASSERT_TRUE(server.listen());
        server.values = KeflavikValues();
        server.values.insert({
            {"/sim/current-view/view-number", "0"},
            // An aircraft whose views are numbered differently from the
            // defaults: "Tower View" is view[9], the sixth view there is.
            {"/sim/view[0]/name", "Cockpit View"},
            {"/sim/view[1]/name", "Copilot View"},
            {"/sim/view[2]/name", "Chase View"},
            {"/sim/view[5]/name", "Helicopter View"},
            {"/sim/view[8]/name", "Tower View AGL"},
            {"/sim/view[9]/name", "Tower View"},
            {"/sim/view[100]/name", "Camera View"},
        });
    }

    std::unique_ptr<PropertyLink> MakeLink(bool selectView = true, int timeoutMs = 3000) {
        SimLinkConfig c;
        c.port = server.port();
        c.selectView = selectView;
        c.timeoutMs = timeoutMs;
        return StartLink(c);
    }
    bool WaitPresent(PropertyLink& link) { return WaitSimRunning(link, kDeadline); }
    bool WaitPolls(PropertyLink& link, std::uint64_t n) {
        const auto target = link.completedPolls() + n;
        return WaitUntil([&] { return link.completedPolls() >= target; }, kDeadline);
    }
    std::size_t ViewSets() const { return server.countReceived("set /sim/current-view/"); }
    std::size_t ViewLookups() const {
        return server.countReceived("get /sim/view[") - server.countReceived(kTowerDefault);
    }

    FakePropertyServer server;
};

} // namespace

TEST_F(LinkExtras, ChoosesTheTowerViewByNameWhenTheTowerMoves) {
    auto link = MakeLink();
    ASSERT_TRUE(WaitPresent(*link));
    ASSERT_TRUE(WaitUntil([&] { return link->towerViewNumber().has_value(); }, kDeadline));
    EXPECT_EQ(link->towerViewNumber(), 5);
    EXPECT_EQ(ViewLookups(), props::ViewIndices().size()) << "looked up once";
    // And the tower view's own default field of view, once.
    ASSERT_TRUE(WaitUntil([&] { return server.countReceived(kTowerDefault) == 1; }, kDeadline));
    EXPECT_EQ(ViewSets(), 0u) << "nothing chosen before the tower moves";

    link->PutTower(63.99, -22.61, 300);
    ASSERT_TRUE(WaitUntil([&] { return ViewSets() == 1; }, kDeadline));
    EXPECT_EQ(server.values["/sim/current-view/view-number"], "5");
    // Shown already: the next moves leave it.
    ASSERT_TRUE(WaitPolls(*link, 2));
    link->PutTower(63.991, -22.611, 300);
    ASSERT_TRUE(WaitUntil([&] { return server.countReceived("set /sim/tower/altitude-ft") == 2; },
                          kDeadline));
    ASSERT_TRUE(WaitPolls(*link, 2));
    EXPECT_EQ(ViewSets(), 1u);

    // The user chose another view: the next move brings the tower view back.
    server.values["/sim/current-view/view-number"] = "0";
    ASSERT_TRUE(WaitPolls(*link, 2));
    link->PutTower(63.992, -22.612, 300);
    ASSERT_TRUE(WaitUntil([&] { return ViewSets() == 2; }, kDeadline));
    EXPECT_EQ(server.values["/sim/current-view/view-number"], "5");
    EXPECT_EQ(ViewLookups(), props::ViewIndices().size());
    EXPECT_EQ(server.countReceived(kTowerDefault), 1u);
}

TEST_F(LinkExtras, LooksUpTheViewsAgainOnANewConnection) {
    auto link = MakeLink();
    ASSERT_TRUE(WaitUntil([&] { return link->towerViewNumber().has_value(); }, kDeadline));
    // Another aircraft after a restart: "Tower View" is now the fourth view.
    server.values.erase("/sim/view[1]/name");
    server.values.erase("/sim/view[2]/name");
    server.values["/sim/view[3]/name"] = "Tower View";
    server.dropClients();
    ASSERT_TRUE(WaitUntil([&] { return link->connectionsMade() == 2 && link->towerViewNumber(); },
                          kDeadline));
    EXPECT_EQ(link->towerViewNumber(), 1);
    ASSERT_TRUE(WaitPresent(*link));
    link->PutTower(63.99, -22.61, 300);
    ASSERT_TRUE(WaitUntil([&] { return ViewSets() == 1; }, kDeadline));
    EXPECT_EQ(server.values["/sim/current-view/view-number"], "1");
}

// The widest the zoom goes is the tower view's own default, not that of the
// view shown when the mode goes on.
TEST_F(LinkExtras, KnowsTheTowerViewsDefaultAndWhetherItIsShown) {
    server.values["/sim/view[9]/config/default-field-of-view-deg"] = "47.5";
    server.values["/sim/current-view/config/default-field-of-view-deg"] = "60";
    auto link = MakeLink();
    EXPECT_FALSE(link->TowerViewDefaultFieldOfViewDeg().has_value());
    EXPECT_FALSE(link->TowerViewShown().has_value());
    ASSERT_TRUE(WaitPresent(*link));
    ASSERT_TRUE(
        WaitUntil([&] { return link->TowerViewDefaultFieldOfViewDeg().has_value(); }, kDeadline));
    EXPECT_EQ(link->TowerViewDefaultFieldOfViewDeg(), 47.5);
    EXPECT_EQ(link->DefaultFieldOfViewDeg(), 60.0);
    EXPECT_EQ(link->TowerViewShown(), false);
    server.values["/sim/current-view/view-number"] = "5";
    ASSERT_TRUE(WaitPolls(*link, 2));
    EXPECT_EQ(link->TowerViewShown(), true);
}

// FlightGear's clock and the aircraft's velocity come with the snapshot;
// a simulator that serves neither leaves them unknown.
TEST_F(LinkExtras, SimulatorClockAndVelocityComeWithTheSnapshot) {
    auto link = MakeLink();
    ASSERT_TRUE(WaitPresent(*link));
    EXPECT_FALSE(link->SimTimeSeconds().has_value());
    EXPECT_FALSE(link->AircraftVelocity().has_value());
    server.values["/sim/time/elapsed-sec"] = "1234.5";
    server.values["/velocities/speed-north-fps"] = "-164.0419948";
    server.values["/velocities/speed-east-fps"] = "284.1290695";
    ASSERT_TRUE(WaitPolls(*link, 2));
    EXPECT_EQ(link->SimTimeSeconds(), 1234.5);
    ASSERT_TRUE(link->AircraftVelocity().has_value());
    EXPECT_EQ(link->AircraftVelocity()->NorthFps, -164.0419948);
    EXPECT_EQ(link->AircraftVelocity()->EastFps, 284.1290695);
}

TEST_F(LinkExtras, SelectViewZeroLeavesTheViewAlone) {
    auto link = MakeLink(false);
    ASSERT_TRUE(WaitPresent(*link));
    link->PutTower(63.99, -22.61, 300);
    ASSERT_TRUE(WaitUntil([&] { return server.countReceived("set /sim/tower/") >= 4; }, kDeadline));
    ASSERT_TRUE(WaitPolls(*link, 2));
    EXPECT_EQ(server.countReceived("get /sim/view["), 0u);
    EXPECT_EQ(ViewSets(), 0u);
    EXPECT_FALSE(link->towerViewNumber().has_value());
}

TEST_F(LinkExtras, WithoutATowerViewNothingIsChosen) {
    server.values.erase("/sim/view[9]/name");
    auto link = MakeLink();
    ASSERT_TRUE(WaitPresent(*link));
    ASSERT_TRUE(WaitPolls(*link, 2));
    link->PutTower(63.99, -22.61, 300);
    ASSERT_TRUE(WaitUntil([&] { return server.countReceived("set /sim/tower/") >= 4; }, kDeadline));
    ASSERT_TRUE(WaitPolls(*link, 2));
    EXPECT_EQ(ViewSets(), 0u);
}

TEST_F(LinkExtras, GroundAndSnapshotTimeComeWithEachSnapshot) {
    auto link = MakeLink();
    EXPECT_FALSE(link->SnapshotTime().has_value());
    EXPECT_FALSE(link->AircraftGroundFeet().has_value());
    ASSERT_TRUE(WaitPresent(*link));
    EXPECT_EQ(link->AircraftGroundFeet(), 141.81);
    const auto first = link->SnapshotTime();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(*first, link->snapshotAnsweredAt());
    ASSERT_TRUE(WaitPolls(*link, 2));
    EXPECT_GT(*link->SnapshotTime(), *first);
    // A simulator that does not serve the ground elevation.
    server.values.erase("/position/ground-elev-ft");
    ASSERT_TRUE(WaitPolls(*link, 2));
    EXPECT_EQ(link->GetSimStatus(), kSimRunning);
    EXPECT_FALSE(link->AircraftGroundFeet().has_value());
    EXPECT_EQ(link->connectionsMade(), 1);
}

TEST_F(LinkExtras, AwaitsTheFirstAnswerNoLongerThanTheTimeout) {
    server.hold = true;
    auto link = MakeLink(true, 400);
    EXPECT_FALSE(link->AwaitingFirstAnswer()) << "not connected yet";
    ASSERT_TRUE(WaitUntil([&] { return link->isConnected(); }, kDeadline));
    EXPECT_TRUE(link->AwaitingFirstAnswer());
    EXPECT_EQ(link->GetSimStatus(), kSimAbsent);
    ASSERT_TRUE(WaitUntil([&] { return !link->AwaitingFirstAnswer(); }, kDeadline));
    EXPECT_EQ(link->GetSimStatus(), kSimAbsent) << "no answer within the timeout";

    // Answered in time: present, and no longer awaited.
    auto second = MakeLink(true, 3000);
    ASSERT_TRUE(WaitUntil([&] { return second->isConnected(); }, kDeadline));
    EXPECT_TRUE(second->AwaitingFirstAnswer());
    server.release();
    server.hold = false;
    ASSERT_TRUE(WaitPresent(*second));
    EXPECT_FALSE(second->AwaitingFirstAnswer());
}
