#include "towers/TowerNumber.h"

#include "towers/SpaceTrim.h"

#include <charconv>
#include <cmath>

namespace tessarin {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Decimal number grammar: [+-] digits [. digits] [(e|E) [+-] digits], with at
// least one digit before the exponent. Rejects "inf", "nan", hex and the like,
// which from_chars would otherwise accept.
bool IsDecimal(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < s.size() && IsDigit(s[i]))
        ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        std::size_t expDigits = 0;
        while (i < s.size() && IsDigit(s[i]))
            ++i, ++expDigits;
        if (expDigits == 0)
            return false;
    }
    return i == s.size();
}

// For a text from_chars found out of range: true when its magnitude is below
// 1 (an underflow, which reads as 0) rather than huge.
bool IsTiny(std::string_view s) {
    std::size_t i = 0;
    if (s[i] == '+' || s[i] == '-')
        ++i;
    long long magnitude = 0;
    bool seenNonZero = false;
    for (; i < s.size() && IsDigit(s[i]); ++i) {
        if (s[i] != '0')
            seenNonZero = true;
        if (seenNonZero)
            ++magnitude;
    }
    if (i < s.size() && s[i] == '.') {
        for (++i; i < s.size() && IsDigit(s[i]); ++i) {
            if (seenNonZero)
                continue;
            if (s[i] != '0')
                seenNonZero = true;
            else
                --magnitude;
        }
    }
    long long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool negative = s[i] == '-';
        if (s[i] == '+' || s[i] == '-')
            ++i;
        for (; i < s.size(); ++i) {
            if (exponent < 1'000'000'000)
                exponent = exponent * 10 + (s[i] - '0');
        }
        if (negative)
            exponent = -exponent;
    }
    return magnitude + exponent <= 0;
}

} // namespace

std::optional<std::int16_t> ParseTowerNumber(std::string_view field) {
    if (field.empty())
        return std::int16_t{0};
    // The usual case, a short whole number, without the general reader.
    if (field.size() <= 6) {
        std::size_t i = field[0] == '-' ? 1 : 0;
        if (i < field.size()) {
            int value = 0;
            while (i < field.size() && IsDigit(field[i]))
                value = value * 10 + (field[i++] - '0');
            if (i == field.size()) {
                if (field[0] == '-')
                    value = -value;
                if (value < -32768 || value > 32767)
                    return std::nullopt;
                return static_cast<std::int16_t>(value);
            }
        }
    }
    std::string_view s = spaces::Trim(field);
    if (!IsDecimal(s))
        return std::nullopt;
    if (s.front() == '+')
        s.remove_prefix(1);
    // from_chars ignores the locale, unlike strtod in a program that has
    // called setlocale.
    double value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc{} && ec != std::errc::result_out_of_range)
        return std::nullopt;
    if (end != s.data() + s.size())
        return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        // Underflow reads as 0; overflow is out of range anyway.
        if (IsTiny(s))
            return std::int16_t{0};
        return std::nullopt;
    }
    // The default rounding mode rounds halves to the even neighbour.
    double rounded = std::nearbyint(value);
    if (!(rounded >= -32768.0 && rounded <= 32767.0))
        return std::nullopt;
    return static_cast<std::int16_t>(rounded);
}

} // namespace tessarin
