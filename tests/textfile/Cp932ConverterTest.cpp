// The table conversions against the system converter itself: every byte and
// byte pair, every character of the Basic Multilingual Plane and random mixed
// texts give the converter's result, or fail where it fails.
#include "textfile/Cp932.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <iconv.h>
#include <random>

using namespace tessarin;

namespace {

struct Converted {
    bool ok = false;
    std::string out;
    std::size_t badOffset = 0;
};

// The whole text through iconv in one call (a generous output buffer).
Converted ByIconv(const char* to, const char* from, std::string_view in) {
    Converted r;
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return r;
    std::string out(in.size() * 4 + 16, '\0');
    char* inPtr = const_cast<char*>(in.data());
    char* outPtr = out.data();
    std::size_t inLeft = in.size();
    std::size_t outLeft = out.size();
    const std::size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    r.ok = rc != static_cast<std::size_t>(-1);
    r.badOffset = in.size() - inLeft;
    out.resize(out.size() - outLeft);
    r.out = out;
    return r;
}

std::string Utf8(char32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

std::string Hex(std::string_view s) {
    static const char* digits = "0123456789ABCDEF";
    std::string h;
    for (unsigned char c : s) {
        h += digits[c >> 4];
        h += digits[c & 15];
        h += ' ';
    }
    return h;
}

// Decode agrees with iconv: the same text, or a failure at the same byte.
void ExpectDecodeAsIconv(std::string_view bytes) {
    const Converted want = ByIconv("UTF-8", "CP932", bytes);
    const auto got = cp932::Decode(bytes);
    ASSERT_EQ(static_cast<bool>(got), want.ok) << Hex(bytes);
    if (want.ok) {
        ASSERT_EQ(*got, want.out) << Hex(bytes);
    } else {
        ASSERT_EQ(got.message,
                  "not valid code page 932 text at byte " + std::to_string(want.badOffset))
            << Hex(bytes);
    }
}

// Encode agrees with iconv: the same bytes, or a failure naming the
// character iconv stopped at.
void ExpectEncodeAsIconv(std::string_view utf8) {
    const Converted want = ByIconv("CP932", "UTF-8", utf8);
    const auto got = cp932::Encode(utf8);
    ASSERT_EQ(static_cast<bool>(got), want.ok) << Hex(utf8);
    ASSERT_EQ(cp932::CanEncode(utf8), want.ok) << Hex(utf8);
    if (want.ok) {
        ASSERT_EQ(*got, want.out) << Hex(utf8);
    } else {
        ASSERT_NE(
            got.message.find("the character \"" + std::string(utf8.substr(want.badOffset, 1))),
            std::string::npos)
            << Hex(utf8) << got.message;
    }
}

} // namespace

TEST(Cp932Converter, EveryByteAndPairDecodesAsIconv) {
    for (int a = 0; a < 256; ++a) {
        const char one[1] = {static_cast<char>(a)};
        ExpectDecodeAsIconv(std::string_view(one, 1));
        for (int b = 0; b < 256; ++b) {
            // Inside a text, so that runs and line ends around it count too.
            const char text[5] = {'x', static_cast<char>(a), static_cast<char>(b), '\r', '\n'};
            ExpectDecodeAsIconv(std::string_view(text, 5));
            ExpectDecodeAsIconv(std::string_view(text + 1, 2));
        }
    }
}

TEST(Cp932Converter, EveryCharacterEncodesAsIconv) {
    for (char32_t cp = 0; cp < 0x10000; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF)
            continue; // no UTF-8 form
        const std::string ch = Utf8(cp);
        ExpectEncodeAsIconv(ch);
        ExpectEncodeAsIconv("ab" + ch + ",");
        const Converted want = ByIconv("CP932", "UTF-8", ch);
        const auto code = cp932::CodeOf(cp);
        ASSERT_EQ(code.has_value(), want.ok && !want.out.empty() && want.out.size() <= 2)
            << Hex(ch);
        if (code) {
            const std::uint16_t expected =
                want.out.size() == 1
                    ? static_cast<unsigned char>(want.out[0])
                    : static_cast<std::uint16_t>(static_cast<unsigned char>(want.out[0]) << 8 |
                                                 static_cast<unsigned char>(want.out[1]));
            ASSERT_EQ(*code, expected) << Hex(ch);
        }
    }
    for (char32_t cp : {U'\U0001F5FC', U'\U00010000', U'\U0010FFFF'}) {
        ExpectEncodeAsIconv(Utf8(cp));
        EXPECT_FALSE(cp932::CodeOf(cp));
    }
}

TEST(Cp932Converter, RandomTextsConvertAsIconv) {
    std::mt19937 random(20240102);
    // Pieces a data file is made of, and stray bytes.
    const std::vector<std::string> pieces = {
        "0,,35:33:1200,", "\r\n", " ", ";", "東京", "ﾀﾜｰ", "～", "№", "①", "髙"};
    for (int round = 0; round < 3000; ++round) {
        std::string utf8;
        std::string bytes;
        const int parts = static_cast<int>(random() % 12);
        for (int k = 0; k < parts; ++k) {
            switch (random() % 4) {
            case 0:
                utf8 += Utf8(static_cast<char32_t>(random() % 0x3100));
                break;
            case 1:
                utf8 += static_cast<char>(random() % 256); // maybe no UTF-8
                break;
            default:
                utf8 += pieces[random() % pieces.size()];
                break;
            }
            bytes += static_cast<char>(random() % 256);
            if (random() % 2)
                bytes += "abc";
        }
        ExpectEncodeAsIconv(utf8);
        ExpectDecodeAsIconv(bytes);
        const auto encoded = cp932::Encode(utf8);
        if (encoded)
            ExpectDecodeAsIconv(*encoded);
    }
}
