#pragma once

#include "textfile/Result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Code page 932 (Shift-JIS as Windows writes it) <-> UTF-8. All text inside the
// program is UTF-8; files on disk are code page 932. The results are the
// system converter's (iconv), byte for byte; the common cases go through
// tables asked of it once per process, as whole files are converted often.
namespace tessarin::cp932 {

// Decodes code page 932 bytes. Fails (with the byte offset in the message) on
// a byte sequence that is not valid code page 932.
Result<std::string> Decode(std::string_view bytes);

// Encodes UTF-8 text. A character that code page 932 cannot hold is never
// replaced or dropped: the result fails and names the character.
Result<std::string> Encode(std::string_view utf8);

// Encode, appending to `out`; false (and `out` as it was) where Encode fails.
bool EncodeAppend(std::string_view utf8, std::string& out);

// The code page 932 form the encoder writes for one character: below 0x100
// a single byte, otherwise lead byte * 256 + trail byte; nothing when the
// character has none.
std::optional<std::uint16_t> CodeOf(char32_t cp);

// True when the byte opens a two-byte character of code page 932.
bool IsLeadByte(unsigned char b);

// True when every character of the text has a code page 932 form.
bool CanEncode(std::string_view utf8);

// Width of the text in code page 932 bytes: ASCII and half-width katakana 1,
// everything else 2. Bytes that are no UTF-8 (utf8::NextLenient) count 1 each.
int Width(std::string_view utf8);

} // namespace tessarin::cp932
