// How the zoom check turns FlightGear's frames into its figures, on frames
// made up here: needs no FlightGear.
#include "tests/flightgear/ZoomFigures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace tessarin::flightgear {
namespace {

constexpr int kTower = 3;
constexpr double kDefault = 55.0;
// 0.001 degrees of latitude at the equator, in metres (WGS84 mean radius of
// the great-circle helpers: 6371 km).
const double kNorthMetres = 6371000.0 * 0.001 * std::numbers::pi / 180.0;

// The aircraft at the origin flying north at 1000 ft; the tower `northDeg`
// north of it (negative: south, behind it) at the same height.
FgFrame Frame(double t, double northDeg, double fov, int view = kTower) {
    FgFrame f;
    f.elapsedSec = t;
    f.aircraft = {0.0, 0.0, 1000.0};
    f.aglFt = 1000.0;
    f.northFps = 300.0;
    f.tower = {northDeg, 0.0, 1000.0};
    f.eye = f.tower;
    f.fovDeg = fov;
    f.viewNumber = view;
    return f;
}

SentMove Move(double northDeg, bool longView = false, double lead = 100.0,
              const char* sightline = "clear") {
    return {{northDeg, 0.0, 1000.0}, longView, false, lead, sightline};
}

ZoomGoalInputs Inputs() {
    ZoomGoalInputs in;
    in.towerView = kTower;
    in.towerDefaultFovDeg = kDefault;
    in.lengthMetres = 10.0;
    in.share = 0.25;
    return in;
}

// The field of view at which the 10 m aircraft fills `share` of the width.
double FovFor(double metres, double share) {
    return 2.0 * std::atan(10.0 / (2.0 * metres * share)) * 180.0 / std::numbers::pi;
}

TEST(ZoomFigures, SharesCountOnlyAwayFromTheLimitsAndInTheTowerView) {
    ZoomGoalInputs in = Inputs();
    in.moves = {Move(0.001)};
    in.towerSets = {{0.0, in.moves[0].camera, 0.0}};
    in.frames = {
        Frame(0.0, 0.001, FovFor(kNorthMetres, 0.25)),    // in the band, the cut's frame
        Frame(1.0, 0.001, FovFor(kNorthMetres, 0.13)),    // just inside s/2
        Frame(2.0, 0.001, FovFor(kNorthMetres, 0.12)),    // just outside
        Frame(3.0, 0.001, FovFor(kNorthMetres, 0.49)),    // just inside 2s
        Frame(4.0, 0.001, FovFor(kNorthMetres, 0.51)),    // just outside
        Frame(5.0, 0.001, kDefault),                      // at the widest: left out
        Frame(6.0, 0.001, 1.0),                           // at the narrowest: left out
        Frame(7.0, 0.001, FovFor(kNorthMetres, 0.25), 0), // another view: not a sample
    };
    const ZoomFigures z = MeasureZoomGoals(in);
    EXPECT_EQ(z.samples[0], 5);
    EXPECT_EQ(z.within[0], 3);
    EXPECT_EQ(z.leftOut[0], 2);
    EXPECT_EQ(z.samples[1], 0);
    EXPECT_EQ(z.cutSamples, 1);
    EXPECT_EQ(z.cutWithin, 1);
    EXPECT_NEAR(z.widestFovDeg, kDefault, 1e-9);
}

TEST(ZoomFigures, MovesAreJudgedInTheFrameTheyLandIn) {
    struct Case {
        const char* name;
        double landsAt; // where the tower is, degrees north of the aircraft
        double lead;    // the step's plan
        bool towerPriority;
        int plannedAhead, ahead;
    };
    const Case cases[] = {
        {"ahead as planned", 0.001, 300.0, false, 1, 1},
        {"planned ahead, landed behind", -0.0005, 300.0, false, 1, 0},
        {"planned behind: not counted", -0.001, -30.0, false, 0, 0},
        {"the user's tower: not counted", -0.001, 300.0, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZoomGoalInputs in = Inputs();
        SentMove m = Move(c.landsAt, false, c.lead);
        m.towerPriority = c.towerPriority;
        in.moves = {m};
        // Drawn first one frame after it was sent, ahead of the frame before.
        in.frames = {Frame(0.0, 0.002, 20.0), Frame(1.0, c.landsAt, 20.0)};
        const ZoomFigures z = MeasureZoomGoals(in);
        EXPECT_EQ(z.landed, 1);
        EXPECT_EQ(z.plannedAhead, c.plannedAhead);
        EXPECT_EQ(z.aheadAtLanding, c.ahead);
        EXPECT_EQ(z.firstTwoPlanned, c.plannedAhead);
    }
}

TEST(ZoomFigures, ReplacedUncheckedAndLowMovesAreCounted) {
    ZoomGoalInputs in = Inputs();
    in.moves = {Move(0.001, false, 100.0, "unchecked"), Move(0.002, true, 100.0, "raised 4 m"),
                Move(0.003, false, 100.0, "")};
    // The second and third written in one frame: only the third is drawn.
    in.towerSets = {{0.0, in.moves[0].camera, 304.8 - 2.1},
                    {2.0, in.moves[1].camera, 0.0},
                    {2.0, in.moves[2].camera, 0.0}};
    in.frames = {Frame(0.0, 0.001, 20.0), Frame(1.0, 0.001, 20.0), Frame(2.0, 0.003, 20.0)};
    const ZoomFigures z = MeasureZoomGoals(in);
    EXPECT_EQ(z.moves, 3);
    EXPECT_EQ(z.landed, 2);
    EXPECT_EQ(z.replaced, 1);
    EXPECT_EQ(z.longViews, 0);
    // "unchecked" and no check at all are not checked.
    EXPECT_EQ(z.sightlineAsked, 2);
    EXPECT_EQ(z.sightlineChecked, 0);
    // 1000 ft is 304.8 m: the first camera stood 2.1 m above its ground, then 1.9 m.
    EXPECT_EQ(z.belowClearance, 0);
    in.towerSets[0].groundM = 304.8 - 1.9;
    EXPECT_EQ(MeasureZoomGoals(in).belowClearance, 1);
}

} // namespace
} // namespace tessarin::flightgear
