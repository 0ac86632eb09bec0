#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessarin {

// What a text box of the data manager lets through when a character is typed.
enum class InputFilter {
    None,       // name and place: every character
    Identifier, // 0-9, A-Z, a-z; lower case turned to upper case
    Coordinate, // 0-9 and ':'
    Altitude,   // 0-9
};

inline constexpr char32_t kBackspace = 8;

// The character a typed `c` becomes, or nothing when it is discarded.
// Backspace is kept by every filter.
std::optional<char32_t> FilterTypedChar(InputFilter filter, char32_t c);

// UTF-8 text inserted at once (pasted, dropped, committed by an input
// method) filtered character by character as typing would. Control
// characters (line breaks, tabs, a backspace) are dropped in every box:
// typing never inserts them into a one-line box.
std::string FilterInsertedText(InputFilter filter, std::string_view utf8);

// The text without leading and trailing spaces (code 32 only).
std::string TrimSpaces(std::string_view text);

} // namespace tessarin
