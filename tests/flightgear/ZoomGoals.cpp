/*
 * Turns the figures of a zoom run into a list of goals, each with a line of text that shows the
 * measured numbers and a flag for whether it was met. A missed goal does not stop the ones after
 * it, so the caller gets the full list, in a fixed order.
 */
#include "tests/flightgear/ZoomGoals.h"

#include <cmath>
#include <cstdio>

namespace tessarin::flightgear {

std::vector<ZoomGoal> JudgeZoomGoals(const ZoomFigures& z, const ZoomRun& run) {
    std::vector<ZoomGoal> goals;
    char text[400];
    // The format reaches snprintf as a variable, so arguments must be matched to it by hand: int
    // for %d, double for %f, a C string for %s. The buffer can be reused because push_back stores
    // a std::string made from it; text is cut at 399 characters.
    const auto goal = [&](bool held, const char* format, auto... args) {
        std::snprintf(text, sizeof text, format, args...);
        goals.push_back({text, held});
    };
    const double perSecond = run.realSeconds > 0.0 ? run.frames / run.realSeconds : 0.0;
    goal(z.landed >= kZoomPlacements && z.longViews >= 1,
         "%d placements drawn, %d of them long views, %d frames in %.0f s (%.2f a second)",
         z.landed, z.longViews, run.frames, run.realSeconds, perSecond);
    if (run.heldToOneFrameASecond)
        goal(perSecond < 1.1, "held to a frame a second: %.2f frames a second", perSecond);
    // Shares are compared in whole numbers, so the bound itself passes without rounding: 90 of 100
    // gives 900 >= 900, 89 gives 890. With no samples, 0 >= 0 would hold, hence the first
    // condition.
    for (int kind = 0; kind < 2; ++kind)
        goal(z.samples[kind] > 0 && z.within[kind] * 10 >= z.samples[kind] * 9,
             "%s views: share within [s/2, 2s] in %d of %d samples (%.1f %%), %d more left out",
             kind ? "long" : "normal", z.within[kind], z.samples[kind],
             z.Percent(z.within[kind], z.samples[kind]), z.leftOut[kind]);
    goal(z.cutSamples > 0 && z.cutWithin * 10 >= z.cutSamples * 9,
         "zoomed with the cut: share within [s/2, 2s] in the frame the move lands in, %d of %d "
         "(%.1f %%)",
         z.cutWithin, z.cutSamples, z.Percent(z.cutWithin, z.cutSamples));
    // The first two moves are only reported and do not decide the goal.
    goal(z.plannedAhead > 0 && z.aheadAtLanding * 100 >= z.plannedAhead * 95,
         "ahead in the frame the move lands in: %d of %d moves planned ahead (%.1f %%); the "
         "first two: %d of %d",
         z.aheadAtLanding, z.plannedAhead, z.Percent(z.aheadAtLanding, z.plannedAhead),
         z.firstTwoAhead, z.firstTwoPlanned);
    goal(z.sightlineAsked > 0 && z.sightlineChecked * 100 >= z.sightlineAsked * 95,
         "sightline checked for %d of %d lead moves (%.1f %%)", z.sightlineChecked,
         z.sightlineAsked, z.Percent(z.sightlineChecked, z.sightlineAsked));
    goal(z.replaced == 0 && z.landed == z.moves,
         "moves replaced before they were drawn: %d; moves sent %d, drawn %d", z.replaced, z.moves,
         z.landed);
    goal(z.belowClearance == 0, "cameras below 2 m above the ground: %d (lowest %.1f m)",
         z.belowClearance, z.lowestClearanceM);
    goal(z.widestFovDeg <= run.towerDefaultFovDeg + 1e-3,
         "widest field of view drawn %.2f, the Tower View's default %.2f", z.widestFovDeg,
         run.towerDefaultFovDeg);
    // With no value after the end the goal is missed, and the text shows -1.
    goal(run.fovAfter && std::fabs(*run.fovAfter - run.fovBefore) < 1e-3,
         "the Tower View's field of view before %.4f, after the end %.4f", run.fovBefore,
         run.fovAfter.value_or(-1.0));
    goal(!run.normalPicture.empty() && !run.longPicture.empty(), "pictures: %s, %s",
         run.normalPicture.empty() ? "(no normal view)" : run.normalPicture.c_str(),
         run.longPicture.empty() ? "(no long view)" : run.longPicture.c_str());
    return goals;
}

} // namespace tessarin::flightgear
