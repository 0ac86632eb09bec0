#include "textfile/Utf8.h"

namespace tessarin::utf8 {

bool IsWellFormed(std::string_view s) {
    char32_t cp = 0;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t len = NextStrict(s, i, cp);
        if (len == 0)
            return false;
        i += len;
    }
    return true;
}

std::size_t CountLenient(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); i += LenientLength(s, i))
        ++n;
    return n;
}

std::size_t OffsetAfter(std::string_view s, std::size_t n) {
    std::size_t i = 0;
    for (std::size_t chars = 0; chars < n && i < s.size(); ++chars)
        i += LenientLength(s, i);
    return i;
}

void Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        const char b[2] = {static_cast<char>(0xC0 | (cp >> 6)),
                           static_cast<char>(0x80 | (cp & 0x3F))};
        out.append(b, 2);
    } else if (cp < 0x10000) {
        const char b[3] = {static_cast<char>(0xE0 | (cp >> 12)),
                           static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                           static_cast<char>(0x80 | (cp & 0x3F))};
        out.append(b, 3);
    } else {
        const char b[4] = {
            static_cast<char>(0xF0 | (cp >> 18)), static_cast<char>(0x80 | ((cp >> 12) & 0x3F)),
            static_cast<char>(0x80 | ((cp >> 6) & 0x3F)), static_cast<char>(0x80 | (cp & 0x3F))};
        out.append(b, 4);
    }
}

} // namespace tessarin::utf8
