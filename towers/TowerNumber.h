#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tessarin {

// Reads a number field of a data file line: empty gives 0; otherwise a
// decimal number (sign, digits, fraction, exponent; spaces around allowed),
// rounded to a whole number with halves to the even neighbour. Nothing when
// the text is not a number or the rounded value lies outside -32768..32767.
std::optional<std::int16_t> ParseTowerNumber(std::string_view field);

} // namespace tessarin
