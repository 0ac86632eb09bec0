// The field of view of the simulator's view: read with each snapshot, set in
// the same write as a tower move, after it and after the view selection.
#include "sim/PropertyLink.h"
#include "tests/sim/LinkTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

using namespace tessarin;
using namespace tessarin::testing;
using namespace std::chrono_literals;

namespace {

constexpr auto kDeadline = 8s;
constexpr const char* kFov = "/sim/current-view/field-of-view";
constexpr const char* kDefaultFov = "/sim/current-view/config/default-field-of-view-deg";
constexpr const char* kAddonProtocol = "/addons/by-id/org.tessarin.Link/addon-devel/protocol";
constexpr const char* kZoomRequest = "/addons/by-id/org.tessarin.Link/addon-devel/zoom/request";

class LinkFieldOfView : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureCoreApplication();
        ASSERT_TRUE(server.listen());
        server.values = KeflavikValues();
        server.values.insert({
            {"/sim/current-view/view-number", "0"},
            {kFov, "55"},
            {kDefaultFov, "55"},
            {"/sim/view[0]/name", "Cockpit View"},
            {"/sim/view[3]/name", "Tower View"},
        });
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
    std::ptrdiff_t IndexOf(const std::string& prefix) const {
        const auto it = std::find_if(server.received.begin(), server.received.end(),
                                     [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
        return it == server.received.end() ? -1 : it - server.received.begin();
    }

    FakePropertyServer server;
};

} // namespace

TEST_F(LinkFieldOfView, ReadsTheViewsFieldOfViewAndItsDefault) {
    server.values[kFov] = "23.5";
    server.values[kDefaultFov] = "60";
    auto link = MakeLink();
    EXPECT_FALSE(link->FieldOfViewDeg().has_value()) << "nothing before the simulator answered";
    ASSERT_TRUE(WaitSimRunning(*link, kDeadline));
    EXPECT_EQ(link->FieldOfViewDeg(), 23.5);
    EXPECT_EQ(link->DefaultFieldOfViewDeg(), 60.0);
}

TEST_F(LinkFieldOfView, AngleNoViewCanHaveIsUnknownAndTheLinkGoesOn) {
    auto link = MakeLink();
    ASSERT_TRUE(WaitSimRunning(*link, kDeadline));
    // A view spans more than nothing and less than a half turn.
    for (const char* bad : {"0", "-10", "180", "400", ""}) {
        SCOPED_TRACE(bad);
        server.values[kFov] = bad;
        ASSERT_TRUE(WaitPolls(*link, 2));
        EXPECT_FALSE(link->FieldOfViewDeg().has_value());
        EXPECT_EQ(link->GetSimStatus(), kSimRunning);
    }
    EXPECT_EQ(link->connectionsMade(), 1u);
    EXPECT_GT(link->refusedReplies(), 0u);
}

TEST_F(LinkFieldOfView, SetGoesOutAfterTheTowerMoveAndTheViewSelection) {
    auto link = MakeLink();
    ASSERT_TRUE(WaitSimRunning(*link, kDeadline));
    ASSERT_TRUE(WaitUntil([&] { return link->towerViewNumber().has_value(); }, kDeadline));
    // As a camera step does it: the zoom first, then the move.
    EXPECT_TRUE(link->SetFieldOfView(12.25, 0.0));
    link->PutTower(63.99, -22.61, 300);
    ASSERT_TRUE(
        WaitUntil([&] { return IndexOf("set /sim/current-view/field-of-view") >= 0; }, kDeadline));
    const auto tower = IndexOf("set /sim/tower/altitude-ft");
    const auto view = IndexOf("set /sim/current-view/view-number");
    const auto fov = IndexOf("set /sim/current-view/field-of-view");
    ASSERT_GE(tower, 0);
    ASSERT_GE(view, 0);
    EXPECT_LT(tower, view);
    EXPECT_LT(view, fov);
    EXPECT_EQ(server.values[kFov], "12.250000");
    ASSERT_TRUE(WaitPolls(*link, 2));
    EXPECT_EQ(link->FieldOfViewDeg(), 12.25);
}

TEST_F(LinkFieldOfView, WithoutTheAddonAZoomOverTimeIsSetAtOnce) {
    auto link = MakeLink();
    ASSERT_TRUE(WaitSimRunning(*link, kDeadline));
    EXPECT_EQ(link->addonFound(), false);
    EXPECT_TRUE(link->SetFieldOfView(30.0, 2.0));
    ASSERT_TRUE(WaitUntil([&] { return server.values[kFov] == "30.000000"; }, kDeadline));
    EXPECT_EQ(server.countReceived(std::string("set ") + kZoomRequest), 0u);
}

TEST_F(LinkFieldOfView, WithTheAddonAZoomOverTimeGoesToIt) {
    server.values[kAddonProtocol] = "1";
    auto link = MakeLink();
    ASSERT_TRUE(WaitSimRunning(*link, kDeadline));
    EXPECT_EQ(link->addonFound(), true);
    EXPECT_TRUE(link->SetFieldOfView(30.0, 2.5));
    ASSERT_TRUE(WaitUntil(
        [&] { return server.countReceived(std::string("set ") + kZoomRequest) == 1; }, kDeadline));
    // Its id, the angle, the seconds.
    EXPECT_EQ(server.values[kZoomRequest], "1,30.000000,2.500");
    EXPECT_EQ(server.values[kFov], "55") << "the add-on moves it, not the link";
    EXPECT_EQ(server.countReceived(std::string("set ") + kFov), 0u);
    // At once goes to the add-on too, with no time, and is set right after
    // it, so that it lands with a tower move in the same write.
    EXPECT_TRUE(link->SetFieldOfView(40.0, 0.0));
    ASSERT_TRUE(WaitUntil([&] { return server.values[kFov] == "40.000000"; }, kDeadline));
    EXPECT_EQ(server.values[kZoomRequest], "2,40.000000,0.000");
    const auto request = IndexOf(std::string("set ") + kZoomRequest + " 2,");
    const auto set = IndexOf(std::string("set ") + kFov);
    ASSERT_GE(request, 0);
    EXPECT_EQ(set, request + 1);
}

// As FlightGear runs the add-on's zooms: an interpolation goes on over a
// plain set of the property until a new interpolation of it replaces it.
TEST_F(LinkFieldOfView, WithTheAddonAZoomAtOnceEndsAnEasedOne) {
    server.values[kAddonProtocol] = "1";
    std::optional<std::string> easing; // the target of the running interpolation
    server.afterSet = [&](const std::string& path) {
        if (path == kZoomRequest) {
            // "ID,DEG,SECONDS"
            const std::string& r = server.values[kZoomRequest];
            const auto a = r.find(',');
            const auto b = r.find(',', a + 1);
            const std::string deg = r.substr(a + 1, b - a - 1);
            const bool atOnce = r.substr(b + 1) == "0.000";
            easing.reset();
            if (atOnce)
                server.values[kFov] = deg;
            else
                easing = deg;
        }
        if (easing)
            server.values[kFov] = *easing; // a frame of it, after any set
    };
    auto link = MakeLink();
    ASSERT_TRUE(WaitSimRunning(*link, kDeadline));
    ASSERT_EQ(link->addonFound(), true);
    EXPECT_TRUE(link->SetFieldOfView(8.0, 30.0));
    ASSERT_TRUE(WaitUntil([&] { return server.values[kFov] == "8.000000"; }, kDeadline));
    // The field of view given back at the end of a period.
    EXPECT_TRUE(link->SetFieldOfView(55.0, 0.0));
    ASSERT_TRUE(WaitUntil([&] { return link->FieldOfViewDeg() == 55.0; }, kDeadline));
    ASSERT_TRUE(WaitPolls(*link, 3));
    EXPECT_EQ(server.values[kFov], "55.000000");
    EXPECT_EQ(link->FieldOfViewDeg(), 55.0);
    EXPECT_FALSE(easing.has_value());
}

TEST_F(LinkFieldOfView, RefusesAnglesAndTimesNoViewCanTake) {
    auto link = MakeLink();
    EXPECT_FALSE(link->SetFieldOfView(30.0, 0.0)) << "absent";
    ASSERT_TRUE(WaitSimRunning(*link, kDeadline));
    for (double deg : {0.0, -5.0, 180.0, 1e308, std::nan("")})
        EXPECT_FALSE(link->SetFieldOfView(deg, 0.0)) << deg;
    EXPECT_FALSE(link->SetFieldOfView(30.0, -1.0));
    EXPECT_FALSE(link->SetFieldOfView(30.0, std::nan("")));
    ASSERT_TRUE(WaitPolls(*link, 2));
    EXPECT_EQ(server.countReceived("set "), 0u);
}

// Six decimals round an angle under 0.0000005 to 0 and one just under 180 to
// 180, which FlightGear would take at once; the add-on and FlightGear's own
// view controls keep a view between 1 and 120 degrees, so every angle goes
// out within them, with the add-on and without it.
TEST_F(LinkFieldOfView, EveryAngleSentIsWithinTheViewRange) {
    const struct {
        double deg;
        const char* sent;
    } cases[] = {
        {0.0000004, "1.000000"},   {0.9999996, "1.000000"},     {1.0000004, "1.000000"},
        {12.3456789, "12.345679"}, {119.9999996, "120.000000"}, {120.0000004, "120.000000"},
        {150.0, "120.000000"},     {179.9999996, "120.000000"},
    };
    for (const bool addon : {false, true}) {
        SCOPED_TRACE(addon ? "with the add-on" : "without the add-on");
        server.values[kAddonProtocol] = addon ? "1" : "";
        auto link = MakeLink();
        ASSERT_TRUE(WaitSimRunning(*link, kDeadline));
        ASSERT_EQ(link->addonFound(), addon);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.sent);
            server.values[kFov] = "55";
            server.values[kZoomRequest] = "";
            const auto sets = server.countReceived(std::string("set ") + kFov);
            ASSERT_TRUE(link->SetFieldOfView(c.deg, 0.0));
            ASSERT_TRUE(WaitUntil(
                [&] { return server.countReceived(std::string("set ") + kFov) == sets + 1; },
                kDeadline));
            EXPECT_EQ(server.values[kFov], c.sent);
            if (addon) {
                const std::string& r = server.values[kZoomRequest];
                const auto a = r.find(',');
                EXPECT_EQ(r.substr(a + 1), std::string(c.sent) + ",0.000");
            }
        }
    }
}
