#pragma once

namespace tessarin {

// A position read from or sent to the simulator. Degrees north/east positive.
struct SimPosition {
    double LatDeg = 0.0;
    double LonDeg = 0.0;
    double AltFeet = 0.0;
};

} // namespace tessarin
