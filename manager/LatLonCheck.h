#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessarin {

inline constexpr std::int16_t kLatitudeKind = 0;
inline constexpr std::int16_t kLongitudeKind = 1;

// Reads one piece of a coordinate text as a 16-bit whole number: blanks
// around it, a leading sign, digits with an optional decimal fraction that is
// rounded half to even. Nothing else counts as a number.
std::optional<std::int16_t> ReadInt16Piece(std::string_view piece);

// True when `text` is an acceptable latitude (kind 0) or longitude (kind 1):
// empty (after trimming spaces), or degrees:minutes:fraction with each piece
// a 16-bit number in range (degrees +-90 or +-180, minutes 0..59, fraction
// 0..9999). The pieces are checked one by one, not as a whole.
bool IsValidLatLon(std::string_view text, std::int16_t kind);

// The message shown when a latitude (kind 0) or longitude (kind 1) is refused.
std::string LatLonRefusalText(std::int16_t kind);

} // namespace tessarin
