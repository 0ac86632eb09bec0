#pragma once

#include "sim/SimPosition.h"

namespace tessarin {

// What the camera steps share between ticks. All zero at start.
struct OrvaneState {
    // Tower view when the mode went on (or the aircraft spot set since):
    // the tower-priority point and where the view returns at the end.
    SimPosition SavedTower;
    // The last two aircraft samples, 3000 ms apart; AltFeet always 0.
    SimPosition SampleLatest;
    SimPosition SamplePrevious;
};

} // namespace tessarin
