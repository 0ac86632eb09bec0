#pragma once

#include "tests/flightgear/ZoomFigures.h"

#include <optional>
#include <string>
#include <vector>

namespace tessarin::flightgear {

// What a run of the mode gave besides the figures of its frames.
struct ZoomRun {
    int frames = 0;
    double realSeconds = 0.0;
    // The run was held to a frame a second: it must not have gone faster.
    bool heldToOneFrameASecond = false;
    double towerDefaultFovDeg = 0.0;
    // The Tower View's field of view before the mode and once it ended.
    double fovBefore = 0.0;
    std::optional<double> fovAfter;
    std::string normalPicture, longPicture; // empty: none saved
};

struct ZoomGoal {
    std::string text;
    bool held = false;
};

// Placements a run measures at least, long views among them.
inline constexpr int kZoomPlacements = 30;

// Every goal of the zoom, lead and sightline, judged from FlightGear's
// figures: the share of the width in [s/2, 2s] in 90 % of the samples of
// normal and of long views and of the frames a move lands in, the camera
// ahead in 95 % of the frames a lead move lands in, the sightline checked
// for 95 % of the lead moves, no move replaced before it was drawn, none
// below 2 m above the ground, no field of view wider than the Tower View's
// default, the Tower View's field of view back as it was.
std::vector<ZoomGoal> JudgeZoomGoals(const ZoomFigures& z, const ZoomRun& run);

} // namespace tessarin::flightgear
