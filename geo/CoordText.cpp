#include "geo/CoordText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

namespace tessarin {
namespace {

// Stands for 100 / 60; the stored texts were made with exactly this value.
constexpr double kMinuteFactor = 1.66666666667;

struct Field {
    std::int16_t value = 0;
    bool minus = false; // read from a leading "-", "-0" included
};

// A field as a signed 16-bit whole number; anything else counts as 0.
Field FieldValue(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    // One sign at most: "+-5" is no number.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return {};
        }
    }
    std::int16_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        return {};
    }
    return {value, text.front() == '-'};
}

struct Fields {
    std::int16_t degrees = 0;
    bool minus = false; // the degrees field began with "-"
    std::int16_t minutes = 0;
    std::int16_t fraction = 0;
};

// Splits "D:M:F"; false when a colon is missing.
bool SplitCoordText(std::string_view text, Fields& out) {
    const auto first = text.find(':');
    if (first == std::string_view::npos) {
        return false;
    }
    const std::string_view rest = text.substr(first + 1);
    const auto second = rest.find(':');
    if (second == std::string_view::npos) {
        return false;
    }
    // "5" means 5000 ten-thousandths, "12345" is cut to 1234.
    const std::string fraction = (std::string(rest.substr(second + 1)) + "0000").substr(0, 4);
    const Field degrees = FieldValue(text.substr(0, first));
    out.degrees = degrees.value;
    out.minus = degrees.minus;
    out.minutes = FieldValue(rest.substr(0, second)).value;
    out.fraction = FieldValue(fraction).value;
    return true;
}

double FieldsToDegrees(const Fields& f) {
    // The degrees field alone carries the sign; its "-" counts even on a
    // zero, or nothing between 0 and -1 degrees could be stored.
    const double s = f.minus ? -1.0 : 1.0;
    return ((f.minutes * kMinuteFactor * 0.01) * s + f.degrees) +
           (f.fraction * 1e-6 * kMinuteFactor) * s;
}

std::string DegreesToText(double x) {
    // The 16-bit degrees field cannot hold more; the simulator never reports it.
    if (!std::isfinite(x)) {
        x = 0.0;
    }
    constexpr double kLimit = std::numeric_limits<std::int16_t>::max();
    if (x > kLimit) {
        x = kLimit;
    }
    if (x < -kLimit) {
        x = -kLimit;
    }

    const double whole = std::trunc(x);
    int degrees = static_cast<int>(whole);
    const double m = std::fabs(x - whole) / kMinuteFactor * 100.0 + 1e-10;
    int minutes = static_cast<int>(std::floor(m));
    int fraction = static_cast<int>(std::floor((m - minutes) * 10000.0 + 0.5));

    // A fraction rounded up to a whole minute carries, as do 60 minutes.
    if (fraction >= 10000) {
        fraction -= 10000;
        ++minutes;
    }
    if (minutes >= 60) {
        minutes -= 60;
        degrees += x < 0.0 ? -1 : 1;
    }

    std::string minuteText = "00" + std::to_string(minutes);
    std::string fractionText = "0000" + std::to_string(fraction);
    // Between 0 and -1 the degrees are 0 and the sign must be written apart.
    const bool minusZero = degrees == 0 && x < 0.0 && (minutes > 0 || fraction > 0);
    return (minusZero ? "-" : "") + std::to_string(degrees) + ":" +
           minuteText.substr(minuteText.size() - 2) + ":" +
           fractionText.substr(fractionText.size() - 4);
}

} // namespace

SimPosition CoordTextToPosition(const std::string& latText, const std::string& lonText) {
    Fields lat;
    Fields lon;
    // A good latitude does not survive a bad longitude.
    if (!SplitCoordText(latText, lat) || !SplitCoordText(lonText, lon)) {
        return {};
    }
    return {FieldsToDegrees(lat), FieldsToDegrees(lon), 0.0};
}

CoordText PositionToCoordText(const SimPosition& position) {
    return {DegreesToText(position.LatDeg), DegreesToText(position.LonDeg)};
}

} // namespace tessarin
