#include "textfile/Cp932.h"

#include <cerrno>
#include <iconv.h>

namespace tessarin::cp932 {
namespace {

// One iconv conversion. On failure reports the offset of the bad input.
struct Conversion {
    bool ok = false;
    std::string out;
    std::size_t badOffset = 0;
};

Conversion Convert(const char* to, const char* from, std::string_view in) {
    Conversion r;
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return r;
    }
    r.out.resize(in.size() * 2 + 16);
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    std::size_t used = 0;
    for (;;) {
        char* outPtr = r.out.data() + used;
        std::size_t outLeft = r.out.size() - used;
        std::size_t rc = iconv(cd, inLeft ? &inPtr : nullptr, &inLeft, &outPtr, &outLeft);
        used = r.out.size() - outLeft;
        if (rc != static_cast<std::size_t>(-1)) {
            if (inLeft == 0) {
                // Flush any shift state.
                outPtr = r.out.data() + used;
                outLeft = r.out.size() - used;
                iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
                used = r.out.size() - outLeft;
                r.ok = true;
                break;
            }
            continue;
        }
        if (errno == E2BIG) {
            r.out.resize(r.out.size() * 2);
            continue;
        }
        r.badOffset = in.size() - inLeft;
        break;
    }
    iconv_close(cd);
    r.out.resize(used);
    return r;
}

// Length of the UTF-8 sequence starting with lead byte c (1 for invalid).
std::size_t SeqLen(unsigned char c) {
    if (c < 0x80)
        return 1;
    if ((c & 0xE0) == 0xC0)
        return 2;
    if ((c & 0xF0) == 0xE0)
        return 3;
    if ((c & 0xF8) == 0xF0)
        return 4;
    return 1;
}

char32_t CodePoint(std::string_view s, std::size_t i, std::size_t len) {
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
    switch (len) {
    case 2:
        return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    case 3:
        return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    case 4:
        return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
    default:
        return b(0);
    }
}

} // namespace

Result<std::string> Decode(std::string_view bytes) {
    Conversion c = Convert("UTF-8", "CP932", bytes);
    if (!c.ok) {
        return Result<std::string>::Fail("not valid code page 932 text at byte " +
                                         std::to_string(c.badOffset));
    }
    return Result<std::string>::Ok(std::move(c.out));
}

Result<std::string> Encode(std::string_view utf8) {
    Conversion c = Convert("CP932", "UTF-8", utf8);
    if (!c.ok) {
        std::size_t at = c.badOffset;
        std::size_t len = at < utf8.size() ? SeqLen(static_cast<unsigned char>(utf8[at])) : 0;
        if (at + len > utf8.size())
            len = utf8.size() - at;
        std::string ch(utf8.substr(at, len));
        return Result<std::string>::Fail("the character \"" + ch +
                                         "\" cannot be written in code page 932");
    }
    return Result<std::string>::Ok(std::move(c.out));
}

bool CanEncode(std::string_view utf8) {
    return Convert("CP932", "UTF-8", utf8).ok;
}

int Width(std::string_view utf8) {
    int width = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t len = SeqLen(static_cast<unsigned char>(utf8[i]));
        if (i + len > utf8.size())
            len = 1;
        char32_t cp = CodePoint(utf8, i, len);
        bool single = len == 1 || (cp >= 0xFF61 && cp <= 0xFF9F);
        width += single ? 1 : 2;
        i += len;
    }
    return width;
}

} // namespace tessarin::cp932
