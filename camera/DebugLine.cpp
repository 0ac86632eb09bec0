#include "camera/DebugLine.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tessarin {

std::string PlainDecimalText(double value) {
    if (!std::isfinite(value)) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%g", value);
        return buf;
    }
    if (value == 0.0) {
        return "0";
    }
    // 15 significant digits as d.dddddddddddddde±x, then laid out without the exponent.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    const std::string text = buf;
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

std::string FormatDebugLine(const TimeOfDay& time, double latDeg, double lonDeg, double altFeet) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d  %.4f, %.4f,", time.Hour, time.Minute,
                  time.Second, latDeg, lonDeg);
    return buf + PlainDecimalText(altFeet);
}

} // namespace tessarin
