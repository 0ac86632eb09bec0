#include "textfile/EncodingCheck.h"

#include "textfile/Cp932.h"
#include "textfile/Utf8.h"

#include <cstdint>
#include <vector>

namespace tessarin {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A character's code page 932 code: the byte itself for a single-byte
// character, lead * 256 + trail for a double-byte one.
using Code = std::uint32_t;
constexpr Code kNoCode = 0xFFFFFFFF; // code page 932 cannot hold it

// What each kind of character costs a reading. The lower, the more a text
// of such characters looks like what tower names and places are written in:
// ASCII and kana cheapest, then the common kanji (JIS level 1), far above
// them the rare ones (level 2), and dearest what code page 932 cannot hold.
int CostOf(Code code) {
    if (code == kNoCode)
        return 24;
    if (code < 0x100) {
        if ((code >= 0x20 && code < 0x7F) || code == '\t' || code == '\r' || code == '\n')
            return 2; // ASCII
        if (code >= 0xA1 && code <= 0xDF)
            return 4; // half-width katakana
        return 40;    // control characters and unassigned single bytes
    }
    if (code >= 0x829F && code <= 0x82F1)
        return 2; // hiragana
    if (code >= 0x8340 && code <= 0x8396)
        return 2; // katakana
    if (code >= 0x889F && code <= 0x9872)
        return 3; // JIS level 1 kanji
    if (code >= 0x824F && code <= 0x829A)
        return 5; // full-width digits and Latin letters
    if (code >= 0x8140 && code <= 0x817C && !(code >= 0x814C && code <= 0x8150))
        return 5; // Japanese punctuation, brackets and dashes (not the Latin accents)
    if (code >= 0x989F && code <= 0xEAA4)
        return 12; // JIS level 2 kanji
    if (code >= 0xF040 && code <= 0xF9FC)
        return 24; // user-defined characters
    // Other symbols (the Latin-1 ones among them), Greek, Cyrillic, box
    // drawing, vendor extensions.
    return 16;
}

bool IsLeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// The bytes must be valid code page 932: every lead byte has its trail.
long OddnessOfCp932(std::string_view bytes) {
    long sum = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (IsLeadByte(c) && i + 1 < bytes.size()) {
            sum += CostOf(Code(c) << 8 | static_cast<unsigned char>(bytes[i + 1]));
            i += 2;
        } else {
            sum += CostOf(c);
            ++i;
        }
    }
    return sum;
}

// Code page 932 codes of the characters up to U+FFFF, built once from the
// converter itself; the lowest code where a character has two.
const std::vector<Code>& CodesByCodePoint() {
    static const std::vector<Code> codes = [] {
        std::vector<Code> table(0x10000, kNoCode);
        auto note = [&](Code code, const std::string& utf8) {
            const auto b = [&](std::size_t k) { return static_cast<unsigned char>(utf8[k]); };
            char32_t cp = 0;
            if (utf8.size() == 1)
                cp = b(0);
            else if (utf8.size() == 2)
                cp = (b(0) & 0x1F) << 6 | (b(1) & 0x3F);
            else if (utf8.size() == 3)
                cp = (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
            else
                return;
            if (table[cp] == kNoCode)
                table[cp] = code;
        };
        for (Code c = 0; c < 0x100; ++c) {
            if (IsLeadByte(static_cast<unsigned char>(c)))
                continue;
            const std::string byte(1, static_cast<char>(c));
            if (auto text = cp932::Decode(byte))
                note(c, *text);
        }
        for (Code lead = 0x81; lead <= 0xFC; ++lead) {
            if (!IsLeadByte(static_cast<unsigned char>(lead)))
                continue;
            for (Code trail = 0x40; trail <= 0xFC; ++trail) {
                const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                if (auto text = cp932::Decode(std::string_view(pair, 2)))
                    note(lead << 8 | trail, *text);
            }
        }
        return table;
    }();
    return codes;
}

// The bytes must be well-formed UTF-8.
long OddnessOfUtf8(std::string_view bytes) {
    const std::vector<Code>& codes = CodesByCodePoint();
    long sum = 0;
    char32_t cp = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        i += utf8::NextStrict(bytes, i, cp);
        // Characters beyond U+FFFF are beyond code page 932.
        sum += CostOf(cp < 0x10000 ? codes[cp] : kNoCode);
    }
    return sum;
}

} // namespace

std::optional<ImportReading> ReadImportBytes(std::string_view bytes) {
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        bytes.remove_prefix(kByteOrderMark.size());
        if (!utf8::IsWellFormed(bytes))
            return std::nullopt;
        return ImportReading{ImportEncoding::Utf8, std::string(bytes)};
    }
    const bool utf8 = utf8::IsWellFormed(bytes);
    auto cp932Text = cp932::Decode(bytes);
    if (cp932Text && utf8 && OddnessOfUtf8(bytes) < OddnessOfCp932(bytes))
        return ImportReading{ImportEncoding::Utf8, std::string(bytes)};
    if (cp932Text)
        return ImportReading{ImportEncoding::Cp932, std::move(*cp932Text)};
    if (utf8)
        return ImportReading{ImportEncoding::Utf8, std::string(bytes)};
    return std::nullopt;
}

} // namespace tessarin
