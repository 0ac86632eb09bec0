// The stage lines tessarin-flightgear prints and the main window reads, and
// the stage FlightGear's start properties mean.
#include "launcher/StartStage.h"

#include <gtest/gtest.h>

using namespace tessarin::launcher;

namespace {

TEST(StageLine, ReadsBackWhatItWrote) {
    const struct {
        StartStage stage;
        long long seconds;
        std::string detail;
        const char* line;
    } cases[] = {
        {StartStage::Starting, 0, "/usr/games/fgfs --aircraft=ufo",
         "tessarin-flightgear: starting (0 s): /usr/games/fgfs --aircraft=ufo"},
        {StartStage::LoadingScenery, 23, "loading scenery",
         "tessarin-flightgear: loading scenery (23 s): loading scenery"},
        {StartStage::LoadingScenery, 7, "", "tessarin-flightgear: loading scenery (7 s)"},
        {StartStage::Ready, 301, "FlightGear flies",
         "tessarin-flightgear: ready (301 s): FlightGear flies"},
        {StartStage::Ended, 5, "status 1: x (2 s): y",
         "tessarin-flightgear: ended (5 s): status 1: x (2 s): y"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StageLine(c.stage, c.seconds, c.detail), c.line);
        const auto r = ParseStageLine(c.line);
        ASSERT_TRUE(r) << c.line;
        EXPECT_EQ(r->stage, c.stage) << c.line;
        EXPECT_EQ(r->seconds, c.seconds) << c.line;
        EXPECT_EQ(r->detail, c.detail) << c.line;
    }
}

TEST(StageLine, KeepsADetailOnOneLine) {
    EXPECT_EQ(StageLine(StartStage::LoadingScenery, 1, "a\r\nb\nc"),
              "tessarin-flightgear: loading scenery (1 s): a  b c");
}

TEST(ParseStageLine, RefusesWhatIsNoStageLine) {
    for (const char* line :
         {"", "starting (0 s)", "tessarin-flightgear: ", "tessarin-flightgear: flying (3 s)",
          "tessarin-flightgear: ready", "tessarin-flightgear: ready (s)",
          "tessarin-flightgear: ready (-1 s)", "tessarin-flightgear: ready (3 s) trailing",
          "tessarin-flightgear: readyish (3 s)",
          "tessarin-flightgear: no display (DISPLAY is not set)",
          "  10.3 [INFO]:general    loading scenery"}) {
        EXPECT_FALSE(ParseStageLine(line)) << line;
    }
}

TEST(StageOf, IsReadyOnlyWithSceneryAndFlightModel) {
    const struct {
        StartProperties p;
        StartStage want;
    } cases[] = {
        {{"loading scenery", "false", "false"}, StartStage::LoadingScenery},
        {{"", "true", "false"}, StartStage::LoadingScenery},
        {{"", "false", "true"}, StartStage::LoadingScenery},
        {{"", "true", "true"}, StartStage::Ready},
        {{"", "1", "1"}, StartStage::Ready},
        {{"", "", ""}, StartStage::LoadingScenery},
        {{"", "True", "true"}, StartStage::LoadingScenery},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StageOf(c.p), c.want) << c.p.sceneryLoaded << "/" << c.p.fdmReady;
}

} // namespace
