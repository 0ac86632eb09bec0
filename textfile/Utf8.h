#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The program's two ways of walking UTF-8 text, one character at a time.
// Strict: only well-formed sequences are characters (no overlong forms, no
// surrogates, nothing beyond U+10FFFF). Lenient: the same characters, and
// any other byte is a character of its own.
namespace tessarin::utf8 {

// The well-formed sequence at s[i]: its length, with its code point in `cp`;
// 0 when there is none (or i is past the end).
inline std::size_t NextStrict(std::string_view s, std::size_t i, char32_t& cp) {
    if (i >= s.size())
        return 0;
    const unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t len;
    if (c < 0x80) {
        cp = c;
        return 1;
    } else if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (i + len > s.size())
        return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const unsigned char t = static_cast<unsigned char>(s[i + k]);
        if ((t & 0xC0) != 0x80)
            return 0;
        cp = cp << 6 | (t & 0x3F);
    }
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
        return 0;
    }
    return len;
}

// True when the whole text is well-formed.
bool IsWellFormed(std::string_view s);

// The character at s[i] (i below the size): a well-formed sequence as
// NextStrict reads it, else the single byte, whose value is then `cp`.
// Never 0.
inline std::size_t NextLenient(std::string_view s, std::size_t i, char32_t& cp) {
    const std::size_t len = NextStrict(s, i, cp);
    if (len != 0)
        return len;
    cp = static_cast<unsigned char>(s[i]);
    return 1;
}

// The byte length of the character at s[i], walked leniently.
inline std::size_t LenientLength(std::string_view s, std::size_t i) {
    char32_t cp = 0;
    return NextLenient(s, i, cp);
}

// The number of characters, walked leniently.
std::size_t CountLenient(std::string_view s);

// The byte offset just past the first `n` characters, walked leniently (the
// size when the text has no more).
std::size_t OffsetAfter(std::string_view s, std::size_t n);

// Appends the UTF-8 form of a code point (below 0x110000).
void Append(std::string& out, char32_t cp);

} // namespace tessarin::utf8
