#include "textfile/Cp932.h"

#include <gtest/gtest.h>

using namespace tessarin;

struct RoundTripCase {
    const char* utf8;
    const char* cp932;
};

class Cp932RoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(Cp932RoundTrip, EncodesAndDecodes) {
    const auto& c = GetParam();
    auto enc = cp932::Encode(c.utf8);
    ASSERT_TRUE(enc) << enc.message;
    EXPECT_EQ(*enc, std::string(c.cp932));
    auto dec = cp932::Decode(c.cp932);
    ASSERT_TRUE(dec) << dec.message;
    EXPECT_EQ(*dec, std::string(c.utf8));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Cp932RoundTrip,
    ::testing::Values(RoundTripCase{"", ""}, RoundTripCase{"ABC,12\r\n", "ABC,12\r\n"},
                      RoundTripCase{"ﾃﾞｰﾀ", "\xC3\xDE\xB0\xC0"}, // half-width katakana
                      RoundTripCase{"羽田", "\x89\x48\x93\x63"}, // level-1 kanji
                      RoundTripCase{"いや～ん",
                                    "\x82\xA2\x82\xE2\x81\x60\x82\xF1"}, // fullwidth tilde
                      RoundTripCase{"空港 ＩＤ", "\x8B\xF3\x8D\x60 \x82\x68\x82\x63"}));

TEST(Cp932, RefusesCharactersItCannotHoldAndNamesThem) {
    auto enc = cp932::Encode("Tower \xF0\x9F\x97\xBC x"); // U+1F5FC
    ASSERT_FALSE(enc);
    EXPECT_NE(enc.message.find("\xF0\x9F\x97\xBC"), std::string::npos) << enc.message;
    EXPECT_FALSE(cp932::CanEncode("\xC3\xA9")); // é has no code page 932 form
    EXPECT_TRUE(cp932::CanEncode("ﾀﾜｰ"));
}

TEST(Cp932, DecodeRefusesInvalidBytes) {
    // 0x81 is a lead byte; 0x20 cannot follow it.
    EXPECT_FALSE(cp932::Decode("ab\x81 "));
    // A typical UTF-8 Japanese text is not valid code page 932.
    EXPECT_FALSE(cp932::Decode("データ"));
}

struct WidthCase {
    const char* text;
    int width;
};
class Cp932Width : public ::testing::TestWithParam<WidthCase> {};
TEST_P(Cp932Width, CountsBytes) {
    EXPECT_EQ(cp932::Width(GetParam().text), GetParam().width);
}
INSTANTIATE_TEST_SUITE_P(Texts, Cp932Width,
                         ::testing::Values(WidthCase{"", 0}, WidthCase{"/home/a.dat", 11},
                                           WidthCase{"ﾌｧｲﾙ", 4}, WidthCase{"羽田", 4},
                                           WidthCase{"a羽ｱ", 4},
                                           // The edges of the half-width katakana block:
                                           // U+FF61 "｡" is byte A1, U+FF9F "ﾟ" byte DF; their
                                           // neighbours U+FF60 and U+FFA0 are no single byte.
                                           WidthCase{"\uFF60", 2}, WidthCase{"｡", 1},
                                           WidthCase{"ﾟ", 1}, WidthCase{"\uFFA0", 2},
                                           WidthCase{"\uFF60｡ﾟ\uFFA0", 6},
                                           // Bytes that are no UTF-8 count one each.
                                           WidthCase{"\xE6\x9D"
                                                     "A",
                                                     3},
                                           WidthCase{"\xF8"
                                                     "abc",
                                                     4}));
