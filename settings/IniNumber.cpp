#include "settings/IniNumber.h"

namespace tessarin {

std::optional<std::int64_t> ParseWholeNumber(std::string_view text) {
    std::size_t b = text.find_first_not_of(' ');
    if (b == std::string_view::npos)
        return std::nullopt;
    std::size_t e = text.find_last_not_of(' ');
    std::string_view s = text.substr(b, e - b + 1);

    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    std::size_t point = s.find('.');
    std::string_view whole = s.substr(0, point);
    std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : s.substr(point + 1);
    if (whole.empty() && fraction.empty())
        return std::nullopt;
    if ((!whole.empty() && !IsAllDigits(whole)) || (!fraction.empty() && !IsAllDigits(fraction))) {
        return std::nullopt;
    }

    // Accumulate as a negative magnitude so that the 64-bit minimum fits.
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    std::int64_t magnitude = 0; // <= 0
    for (char c : whole) {
        int d = c - '0';
        if (magnitude < (kMin + d) / 10)
            return std::nullopt;
        magnitude = magnitude * 10 - d;
    }

    // Exact decimal rounding, halves to even: no binary floating point.
    bool up = false;
    if (!fraction.empty()) {
        char first = fraction.front();
        bool restNonZero = fraction.substr(1).find_first_not_of('0') != std::string_view::npos;
        if (first > '5' || (first == '5' && restNonZero)) {
            up = true;
        } else if (first == '5') {
            up = (magnitude % 2) != 0;
        }
    }
    if (up) {
        if (magnitude == kMin)
            return std::nullopt;
        --magnitude;
    }
    if (negative)
        return magnitude;
    if (magnitude == kMin)
        return std::nullopt;
    return -magnitude;
}

bool IsAllDigits(std::string_view text) {
    if (text.empty())
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

} // namespace tessarin
