#pragma once

#include "sim/SimPosition.h"

#include <string>

namespace tessarin {

// Coordinate text "D:MM:FFFF": degrees, minutes, ten-thousandths of a minute.
// A "-" on the degrees makes the whole value negative, "-0" included, so a
// value between 0 and -1 degrees is written "-0:MM:FFFF".
struct CoordText {
    std::string LatText;
    std::string LonText;
};

// Reads trimmed coordinate texts into degrees (AltFeet 0).
SimPosition CoordTextToPosition(const std::string& latText, const std::string& lonText);

// Writes a position's latitude and longitude as coordinate texts.
CoordText PositionToCoordText(const SimPosition& position);

} // namespace tessarin
