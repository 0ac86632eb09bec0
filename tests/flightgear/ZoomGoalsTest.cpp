// The zoom check's goals, each at its bound: a run that just meets them all
// holds, and one figure past its bound misses that goal alone.
#include "tests/flightgear/ZoomGoals.h"

#include <gtest/gtest.h>

#include <functional>

namespace tessarin::flightgear {
namespace {

// Figures that sit on the bounds wherever a goal has one, so that a case can push a single figure
// over. Raising a bound in JudgeZoomGoals makes the unchanged figures fail first.
ZoomFigures JustEnough() {
    ZoomFigures z;
    z.moves = z.landed = 30;
    z.longViews = 1;
    z.samples[0] = 100, z.within[0] = 90; // 90 %
    z.samples[1] = 10, z.within[1] = 9;
    z.cutSamples = 20, z.cutWithin = 18;
    // 19 * 100 equals 20 * 95, so one landing fewer (1800 against 1900) misses.
    z.plannedAhead = 20, z.aheadAtLanding = 19; // 95 %
    // One of two is enough here because these counts only appear in the text.
    z.firstTwoPlanned = 2, z.firstTwoAhead = 1;
    z.sightlineAsked = 40, z.sightlineChecked = 38;
    z.lowestClearanceM = 2.0;
    z.widestFovDeg = 55.0;
    return z;
}

ZoomRun AFrameASecond() {
    ZoomRun r;
    r.frames = 329;
    // One more frame gives 330 / 300 = 1.1, which is no longer below 1.1.
    r.realSeconds = 300.0; // 1.097 a second
    r.heldToOneFrameASecond = true;
    r.towerDefaultFovDeg = 55.0;
    r.fovBefore = 55.0;
    r.fovAfter = 55.0;
    r.normalPicture = "normal";
    r.longPicture = "long";
    return r;
}

// Returns the missed goals in the order they were judged, named by their text up to the first
// colon. A text without a colon is kept whole, since find then gives npos; that is why some cases
// below spell out all their numbers.
std::vector<std::string> Missed(const ZoomFigures& z, const ZoomRun& r) {
    std::vector<std::string> out;
    for (const ZoomGoal& g : JudgeZoomGoals(z, r))
        if (!g.held)
            out.push_back(g.text.substr(0, g.text.find(':')));
    return out;
}

TEST(ZoomGoals, EachGoalMissesAloneJustPastItsBound) {
    EXPECT_TRUE(Missed(JustEnough(), AFrameASecond()).empty());
    struct Case {
        const char* missed; // the goal's text up to its colon
        std::function<void(ZoomFigures&, ZoomRun&)> change;
    };
    // Figures that two goals share are changed together: landed and moves both drop to 29, or the
    // goal that compares them would be missed as well. Rewording a goal before its colon, or
    // changing its number format, means changing the names here.
    const Case cases[] = {
        {"29 placements drawn, 1 of them long views, 329 frames in 300 s (1.10 a second)",
         [](ZoomFigures& z, ZoomRun&) { z.landed = z.moves = 29; }},
        {"30 placements drawn, 0 of them long views, 329 frames in 300 s (1.10 a second)",
         [](ZoomFigures& z, ZoomRun&) { z.longViews = 0; }},
        {"held to a frame a second", [](ZoomFigures&, ZoomRun& r) { r.frames = 330; }},
        {"normal views", [](ZoomFigures& z, ZoomRun&) { z.within[0] = 89; }},
        {"long views", [](ZoomFigures& z, ZoomRun&) { z.within[1] = 8; }},
        {"long views", [](ZoomFigures& z, ZoomRun&) { z.samples[1] = z.within[1] = 0; }},
        {"zoomed with the cut", [](ZoomFigures& z, ZoomRun&) { z.cutWithin = 17; }},
        {"ahead in the frame the move lands in",
         [](ZoomFigures& z, ZoomRun&) { z.aheadAtLanding = 18; }},
        {"sightline checked for 37 of 40 lead moves (92.5 %)",
         [](ZoomFigures& z, ZoomRun&) { z.sightlineChecked = 37; }},
        {"moves replaced before they were drawn", [](ZoomFigures& z, ZoomRun&) { z.replaced = 1; }},
        {"moves replaced before they were drawn",
         [](ZoomFigures& z, ZoomRun&) { z.landed = 30, z.moves = 31; }},
        {"cameras below 2 m above the ground",
         [](ZoomFigures& z, ZoomRun&) { z.belowClearance = 1; }},
        {"widest field of view drawn 55.01, the Tower View's default 55.00",
         [](ZoomFigures& z, ZoomRun&) { z.widestFovDeg = 55.01; }},
        {"the Tower View's field of view before 55.0000, after the end 60.0000",
         [](ZoomFigures&, ZoomRun& r) { r.fovAfter = 60.0; }},
        {"the Tower View's field of view before 55.0000, after the end -1.0000",
         [](ZoomFigures&, ZoomRun& r) { r.fovAfter.reset(); }},
        {"pictures", [](ZoomFigures&, ZoomRun& r) { r.longPicture.clear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missed);
        ZoomFigures z = JustEnough();
        ZoomRun r = AFrameASecond();
        c.change(z, r);
        // Comparing the whole list proves both that the named goal is missed and that no other one
        // is.
        EXPECT_EQ(Missed(z, r), std::vector<std::string>{c.missed});
    }
}

// 3000 frames in 300 s are 10 a second, far over 1.1, yet nothing is missed because the rate goal
// is only added when the flag is set.
TEST(ZoomGoals, TheMachinesOwnRateIsNotHeldToAFrameASecond) {
    ZoomRun r = AFrameASecond();
    r.heldToOneFrameASecond = false;
    r.frames = 3000;
    EXPECT_TRUE(Missed(JustEnough(), r).empty());
}

} // namespace
} // namespace tessarin::flightgear
