#pragma once

#include <string_view>

namespace tessarin {

// True when the bytes read as well-formed UTF-8 that holds at least one
// non-ASCII character (or start with the UTF-8 byte order mark). Much UTF-8
// Japanese text also passes as code page 932 byte by byte and would turn into
// garbage; real code page 932 Japanese text is practically never
// well-formed UTF-8.
bool LooksLikeUtf8(std::string_view bytes);

} // namespace tessarin
