#include "manager/LatLonCheck.h"

#include "manager/InputRules.h"
#include "manager/ManagerTexts.h"

#include <algorithm>
#include <cstdint>

namespace tessarin {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

std::optional<std::int16_t> ReadInt16Piece(std::string_view piece) {
    std::size_t i = 0;
    const std::size_t n = piece.size();
    while (i < n && IsBlank(piece[i])) {
        ++i;
    }
    bool negative = false;
    if (i < n && (piece[i] == '+' || piece[i] == '-')) {
        negative = piece[i] == '-';
        ++i;
    }
    // Whole part, saturated well above the 16-bit range so long digit runs
    // cannot overflow.
    constexpr long kCap = 100000;
    long whole = 0;
    bool anyDigit = false;
    while (i < n && IsDigit(piece[i])) {
        whole = std::min(kCap, whole * 10 + (piece[i] - '0'));
        anyDigit = true;
        ++i;
    }
    // Fraction: only whether it is below, at or above one half matters.
    int half = -1; // -1 below, 0 exactly one half, 1 above
    if (i < n && piece[i] == '.') {
        ++i;
        bool first = true;
        bool restNonZero = false;
        int firstDigit = 0;
        while (i < n && IsDigit(piece[i])) {
            if (first) {
                firstDigit = piece[i] - '0';
                first = false;
            } else if (piece[i] != '0') {
                restNonZero = true;
            }
            anyDigit = true;
            ++i;
        }
        if (!first) {
            if (firstDigit > 5 || (firstDigit == 5 && restNonZero)) {
                half = 1;
            } else if (firstDigit == 5) {
                half = 0;
            }
        }
    }
    while (i < n && IsBlank(piece[i])) {
        ++i;
    }
    if (!anyDigit || i != n) {
        return std::nullopt;
    }
    if (half == 1 || (half == 0 && whole % 2 == 1)) {
        whole = std::min(kCap, whole + 1);
    }
    const long value = negative ? -whole : whole;
    if (value < INT16_MIN || value > INT16_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int16_t>(value);
}

bool IsValidLatLon(std::string_view text, std::int16_t kind) {
    if (TrimSpaces(text).empty()) {
        return true;
    }
    const std::size_t first = text.find(':');
    if (first == std::string_view::npos || first + 1 == text.size()) {
        return false;
    }
    const std::string_view degreePiece = text.substr(0, first);
    const std::string_view rest = text.substr(first + 1);
    const std::size_t second = rest.find(':');
    if (second == std::string_view::npos || second + 1 == rest.size()) {
        return false;
    }
    const std::string_view minutePiece = rest.substr(0, second);
    const std::string_view fractionPiece = rest.substr(second + 1);

    const auto degrees = ReadInt16Piece(degreePiece);
    const auto minutes = ReadInt16Piece(minutePiece);
    const auto fraction = ReadInt16Piece(fractionPiece);
    if (!degrees || !minutes || !fraction) {
        return false;
    }
    int limit = 0;
    if (kind == kLatitudeKind) {
        limit = 90;
    } else if (kind == kLongitudeKind) {
        limit = 180;
    } else {
        return false;
    }
    return *degrees >= -limit && *degrees <= limit && *minutes >= 0 && *minutes <= 59 &&
           *fraction >= 0 && *fraction <= 9999;
}

std::string LatLonRefusalText(std::int16_t kind) {
    return kind == kLatitudeKind ? manager_text::kBadLatitude : manager_text::kBadLongitude;
}

} // namespace tessarin
