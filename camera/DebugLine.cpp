#include "camera/DebugLine.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tessarin {

std::string PlainDecimalText(double value) {
    // Numbers go through to_chars, never printf: a program with a Qt
    // application follows the user's locale there, and a decimal comma
    // would turn the line into other numbers.
    if (!std::isfinite(value)) {
        char buf[16];
        const auto r = std::to_chars(buf, buf + sizeof buf, value);
        return std::string(buf, r.ptr);
    }
    if (value == 0.0) {
        return "0";
    }
    // 15 significant digits as d.dddddddddddddde±x, then laid out without the exponent.
    char buf[40];
    const auto r =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
    const std::string text(buf, r.ptr);
    const auto ePos = text.find('e');
    std::string digits = text.substr(0, 1) + text.substr(2, ePos - 2);
    const int exponent = std::atoi(text.c_str() + ePos + 1);
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }

    std::string out = value < 0.0 ? "-" : "";
    if (exponent < 0) {
        out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        return out;
    }
    const auto intDigits = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= intDigits) {
        out += digits + std::string(intDigits - digits.size(), '0');
    } else {
        out += digits.substr(0, intDigits) + "." + digits.substr(intDigits);
    }
    return out;
}

namespace {

std::string FourDecimals(double value) {
    char buf[400]; // room for the widest double in fixed notation
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 4);
    return std::string(buf, r.ptr);
}

} // namespace

std::string FormatDebugLine(const TimeOfDay& time, double latDeg, double lonDeg, double altFeet) {
    char clock[32];
    std::snprintf(clock, sizeof clock, "%02d:%02d:%02d  ", time.Hour, time.Minute, time.Second);
    return clock + FourDecimals(latDeg) + ", " + FourDecimals(lonDeg) + "," +
           PlainDecimalText(altFeet);
}

} // namespace tessarin
