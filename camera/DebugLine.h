#pragma once

#include <string>

namespace tessarin {

// Wall-clock time of a camera step, 24-hour.
struct TimeOfDay {
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
};

// Up to 15 significant digits, plain decimal (never an exponent), no trailing zeros.
std::string PlainDecimalText(double value);

// "hh:mm:ss  lat, lon,alt" with lat and lon to four decimals.
std::string FormatDebugLine(const TimeOfDay& time, double latDeg, double lonDeg, double altFeet);

} // namespace tessarin
