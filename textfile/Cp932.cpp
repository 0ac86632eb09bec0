#include "textfile/Cp932.h"

#include "textfile/Utf8.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iconv.h>
#include <vector>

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

// What one byte or byte pair decodes to: a code point, or one of these.
constexpr char32_t kInvalid = 0x110000;   // refused by the converter
constexpr char32_t kLead = 0x110001;      // a lead byte: the next byte completes it
constexpr char32_t kIrregular = 0x110002; // anything else: left to the converter itself

constexpr std::uint16_t kNoCode = 0xFFFF; // 0xFF 0xFF is no code page 932 form

// Code page 932 as the converter reads and writes it, one byte or pair at a
// time, asked once per process. Every byte and pair is asked on its own, so
// table conversions give exactly the converter's results; whatever the
// converter does that is not a plain one-to-one answer is left to it.
class Tables {
public:
    Tables() : single_(256, kIrregular), pairIndex_(256, -1), encode_(0x10000, kNoCode) {
        iconv_t cd = iconv_open("UTF-8", "CP932");
        if (cd == reinterpret_cast<iconv_t>(-1))
            return; // every byte irregular: the converter does all the work
        for (int b = 0; b < 256; ++b) {
            const char c = static_cast<char>(b);
            single_[static_cast<std::size_t>(b)] = Ask(cd, &c, 1, true);
        }
        for (int lead = 0; lead < 256; ++lead) {
            if (single_[static_cast<std::size_t>(lead)] != kLead)
                continue;
            pairIndex_[static_cast<std::size_t>(lead)] = static_cast<int>(pairs_.size() / 256);
            for (int trail = 0; trail < 256; ++trail) {
                const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                const char32_t cp = Ask(cd, pair, 2, false);
                pairs_.push_back(cp == kLead ? kIrregular : cp);
            }
        }
        iconv_close(cd);
        BuildEncode();
        BuildPacked();
    }

    char32_t Single(unsigned char b) const { return single_[b]; }
    char32_t Pair(unsigned char lead, unsigned char trail) const {
        const int index = pairIndex_[lead];
        return index < 0 ? kIrregular : pairs_[static_cast<std::size_t>(index) * 256 + trail];
    }
    std::uint16_t Encode(char32_t cp) const { return cp < 0x10000 ? encode_[cp] : kNoCode; }

    // The UTF-8 bytes of a byte's or pair's character packed in one number:
    // bytes in the low three bytes in order, their count in the top
    // byte; 0 where Single or Pair must be asked.
    std::uint32_t PackedSingle(unsigned char b) const { return packedSingle_[b]; }
    std::uint32_t PackedPair(unsigned char lead, unsigned char trail) const {
        const int index = pairIndex_[lead];
        return index < 0 ? 0 : packedPairs_[static_cast<std::size_t>(index) * 256 + trail];
    }
    // True when every byte below 0x80 reads as the same ASCII character, and
    // every ASCII character is written as that byte.
    bool AsciiIsAscii() const { return asciiIsAscii_; }

private:
    static char32_t Ask(iconv_t cd, const char* in, std::size_t n, bool single) {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char out[16];
        char* inPtr = const_cast<char*>(in);
        char* outPtr = out;
        std::size_t inLeft = n;
        std::size_t outLeft = sizeof out;
        const std::size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        if (rc == static_cast<std::size_t>(-1)) {
            if (inLeft != n)
                return kIrregular;
            if (errno == EILSEQ)
                return kInvalid;
            if (errno == EINVAL && single)
                return kLead;
            return kIrregular;
        }
        if (inLeft != 0)
            return kIrregular;
        // Anything the converter still holds back.
        if (iconv(cd, nullptr, nullptr, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
            return kIrregular;
        const std::string_view got(out, sizeof out - outLeft);
        char32_t cp = 0;
        if (got.empty() || utf8::NextStrict(got, 0, cp) != got.size())
            return kIrregular;
        return cp;
    }

    // The reverse direction: a character read from exactly one form is
    // written as that form; characters read from several forms are asked of
    // the converter, which picks one. Characters read from none are asked one
    // by one when they occur.
    void BuildEncode() {
        std::vector<char32_t> several;
        auto add = [&](char32_t cp, std::uint16_t code) {
            if (cp >= 0x10000)
                return;
            if (encode_[cp] == kNoCode) {
                encode_[cp] = code;
            } else {
                several.push_back(cp);
            }
        };
        for (int b = 0; b < 256; ++b) {
            if (single_[static_cast<std::size_t>(b)] < kInvalid)
                add(single_[static_cast<std::size_t>(b)], static_cast<std::uint16_t>(b));
        }
        for (int lead = 0; lead < 256; ++lead) {
            for (int trail = 0; trail < 256 && pairIndex_[static_cast<std::size_t>(lead)] >= 0;
                 ++trail) {
                const char32_t cp =
                    Pair(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail));
                if (cp < kInvalid)
                    add(cp, static_cast<std::uint16_t>(lead << 8 | trail));
            }
        }
        iconv_t cd = iconv_open("CP932", "UTF-8");
        for (char32_t cp : several) {
            encode_[cp] = cd == reinterpret_cast<iconv_t>(-1) ? kNoCode : AskEncoder(cd, cp);
        }
        if (cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd);
    }

    // The converter's form for one character: one or two bytes, or none.
    static std::uint16_t AskEncoder(iconv_t cd, char32_t cp) {
        std::string utf8;
        utf8::Append(utf8, cp);
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char out[16];
        char* inPtr = utf8.data();
        char* outPtr = out;
        std::size_t inLeft = utf8.size();
        std::size_t outLeft = sizeof out;
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) ||
            inLeft != 0 ||
            iconv(cd, nullptr, nullptr, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
            return kNoCode;
        }
        const std::size_t got = sizeof out - outLeft;
        if (got == 1)
            return static_cast<unsigned char>(out[0]);
        if (got == 2) {
            return static_cast<std::uint16_t>(static_cast<unsigned char>(out[0]) << 8 |
                                              static_cast<unsigned char>(out[1]));
        }
        return kNoCode;
    }

    static std::uint32_t Pack(char32_t cp) {
        if (cp >= 0x10000)
            return 0;
        std::string utf8;
        utf8::Append(utf8, cp);
        std::uint32_t packed = static_cast<std::uint32_t>(utf8.size()) << 24;
        for (std::size_t k = 0; k < utf8.size(); ++k)
            packed |= static_cast<std::uint32_t>(static_cast<unsigned char>(utf8[k])) << (8 * k);
        return packed;
    }

    void BuildPacked() {
        packedSingle_.assign(256, 0);
        for (std::size_t b = 0; b < 256; ++b)
            packedSingle_[b] = single_[b] < kInvalid ? Pack(single_[b]) : 0;
        packedPairs_.resize(pairs_.size());
        for (std::size_t k = 0; k < pairs_.size(); ++k)
            packedPairs_[k] = pairs_[k] < kInvalid ? Pack(pairs_[k]) : 0;
        asciiIsAscii_ = true;
        for (char32_t b = 0; b < 0x80; ++b)
            asciiIsAscii_ = asciiIsAscii_ && single_[b] == b && encode_[b] == b;
    }

    std::vector<char32_t> single_;
    std::vector<int> pairIndex_;
    std::vector<char32_t> pairs_;
    std::vector<std::uint16_t> encode_;
    std::vector<std::uint32_t> packedSingle_;
    std::vector<std::uint32_t> packedPairs_;
    bool asciiIsAscii_ = false;
};

const Tables& Table() {
    static const Tables tables;
    return tables;
}

Result<std::string> DecodeByConverter(std::string_view bytes) {
    Conversion c = Convert("UTF-8", "CP932", bytes);
    if (!c.ok) {
        return Result<std::string>::Fail("not valid code page 932 text at byte " +
                                         std::to_string(c.badOffset));
    }
    return Result<std::string>::Ok(std::move(c.out));
}

Result<std::string> EncodeByConverter(std::string_view utf8) {
    Conversion c = Convert("CP932", "UTF-8", utf8);
    if (!c.ok) {
        std::size_t at = c.badOffset;
        const std::size_t len = at < utf8.size() ? utf8::LenientLength(utf8, at) : 0;
        std::string ch(utf8.substr(at, len));
        return Result<std::string>::Fail("the character \"" + ch +
                                         "\" cannot be written in code page 932");
    }
    return Result<std::string>::Ok(std::move(c.out));
}

// Copies the ASCII bytes at the start of `in` (eight at a time while they
// come in eights) and returns how many; where ASCII reads and writes as
// itself, they need no table.
std::size_t CopyAscii(const unsigned char* in, std::size_t n, char* dst) {
    std::size_t i = 0;
    while (i + 8 <= n) {
        std::uint64_t word;
        std::memcpy(&word, in + i, 8);
        if (word & 0x8080808080808080ULL)
            break;
        std::memcpy(dst + i, &word, 8);
        i += 8;
    }
    while (i < n && in[i] < 0x80) {
        dst[i] = static_cast<char>(in[i]);
        ++i;
    }
    return i;
}

} // namespace

Result<std::string> Decode(std::string_view bytes) {
    const Tables& table = Table();
    const std::size_t n = bytes.size();
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    // A pair gives at most three bytes, a single byte at most three: room
    // for the worst case, and for the last three-byte store.
    std::size_t high = 0;
    for (std::size_t i = 0; i < n; ++i)
        high += in[i] >> 7;
    std::string out;
    out.resize(n + 2 * high + 4);
    char* dst = out.data();
    const bool asciiFast = table.AsciiIsAscii();
    std::size_t i = 0;
    while (i < n) {
        if (asciiFast) {
            const std::size_t copied = CopyAscii(in + i, n - i, dst);
            dst += copied;
            i += copied;
            if (i == n)
                break;
        }
        const unsigned char c = in[i];
        std::uint32_t packed = table.PackedSingle(c);
        std::size_t len = 1;
        if (packed == 0) {
            char32_t cp = table.Single(c);
            if (cp == kLead) {
                len = 2;
                if (i + 1 == n) {
                    cp = kInvalid; // cut off after its lead byte
                } else {
                    packed = table.PackedPair(c, in[i + 1]);
                    cp = packed != 0 ? 0 : table.Pair(c, in[i + 1]);
                }
            }
            if (packed == 0) {
                if (cp == kInvalid) {
                    return Result<std::string>::Fail("not valid code page 932 text at byte " +
                                                     std::to_string(i));
                }
                return DecodeByConverter(bytes); // anything out of the ordinary
            }
        }
        dst[0] = static_cast<char>(packed & 0xFF);
        dst[1] = static_cast<char>((packed >> 8) & 0xFF);
        dst[2] = static_cast<char>((packed >> 16) & 0xFF);
        dst += packed >> 24;
        i += len;
    }
    out.resize(static_cast<std::size_t>(dst - out.data()));
    return Result<std::string>::Ok(std::move(out));
}

bool EncodeAppend(std::string_view utf8, std::string& out) {
    const Tables& table = Table();
    const std::size_t start = out.size();
    const std::size_t n = utf8.size();
    const auto* in = reinterpret_cast<const unsigned char*>(utf8.data());
    // No character takes more bytes in code page 932 than in UTF-8, except
    // where the converter is asked, which makes room for itself.
    out.resize(start + n);
    std::size_t at = start;
    const bool asciiFast = table.AsciiIsAscii();
    std::size_t i = 0;
    while (i < n) {
        if (asciiFast) {
            const std::size_t copied = CopyAscii(in + i, n - i, out.data() + at);
            at += copied;
            i += copied;
            if (i == n)
                break;
        }
        char32_t cp = 0;
        std::size_t len;
        // Japanese text is mostly three-byte sequences: read those directly.
        if (in[i] >= 0xE1 && in[i] <= 0xEC && i + 2 < n && (in[i + 1] & 0xC0) == 0x80 &&
            (in[i + 2] & 0xC0) == 0x80) {
            cp = static_cast<char32_t>((in[i] & 0x0F) << 12 | (in[i + 1] & 0x3F) << 6 |
                                       (in[i + 2] & 0x3F));
            len = 3;
        } else {
            len = utf8::NextStrict(utf8, i, cp);
        }
        const std::uint16_t code = len == 0 ? kNoCode : table.Encode(cp);
        if (code != kNoCode) {
            if (at + 2 > out.size())
                out.resize(at + 2 + (n - i));
            if (code >= 0x100)
                out[at++] = static_cast<char>(code >> 8);
            out[at++] = static_cast<char>(code & 0xFF);
        } else {
            // Not UTF-8, or a character only the converter knows how to
            // write, if it can.
            const Conversion one =
                len == 0 ? Conversion{} : Convert("CP932", "UTF-8", utf8.substr(i, len));
            if (!one.ok) {
                out.resize(start);
                return false;
            }
            if (at + one.out.size() > out.size())
                out.resize(at + one.out.size() + (n - i));
            out.replace(at, one.out.size(), one.out);
            at += one.out.size();
        }
        i += len;
    }
    out.resize(at);
    return true;
}

Result<std::string> Encode(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size() + 16);
    if (!EncodeAppend(utf8, out))
        return EncodeByConverter(utf8); // the converter says where it stops
    return Result<std::string>::Ok(std::move(out));
}

std::optional<std::uint16_t> CodeOf(char32_t cp) {
    const std::uint16_t code = Table().Encode(cp);
    if (code != kNoCode)
        return code;
    std::string utf8;
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return std::nullopt;
    utf8::Append(utf8, cp);
    const Conversion one = Convert("CP932", "UTF-8", utf8);
    if (!one.ok || one.out.empty() || one.out.size() > 2)
        return std::nullopt;
    if (one.out.size() == 1)
        return static_cast<unsigned char>(one.out[0]);
    return static_cast<std::uint16_t>(static_cast<unsigned char>(one.out[0]) << 8 |
                                      static_cast<unsigned char>(one.out[1]));
}

bool IsLeadByte(unsigned char b) {
    return Table().Single(b) == kLead;
}

bool CanEncode(std::string_view utf8) {
    return static_cast<bool>(Encode(utf8));
}

int Width(std::string_view utf8) {
    int width = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = 0;
        const std::size_t len = utf8::NextLenient(utf8, i, cp);
        bool single = len == 1 || (cp >= 0xFF61 && cp <= 0xFF9F);
        width += single ? 1 : 2;
        i += len;
    }
    return width;
}

} // namespace tessarin::cp932
