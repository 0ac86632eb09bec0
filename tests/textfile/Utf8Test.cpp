/*
 * Checks the UTF-8 helpers against sequences whose lengths and code points are known. One table of
 * byte strings feeds two parameterized tests: the first holds the strict walker to the table, and
 * the second derives the lenient answer from the same row, so the two walkers can differ only
 * where strict reports 0. Plain tests then cover counting, offsets and the end of the text. The
 * last test writes code points with Append and reads them back through NextStrict, so encoder and
 * decoder must agree.
 */
#include "textfile/Utf8.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace tessarin;

namespace {

struct WalkCase {
    const char* name;
    std::string bytes;
    std::size_t strictLength; // 0: no character for the strict walker
    char32_t cp;              // the code point (the first byte's value when strict fails)
};

class Walk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(Walk, StrictTakesOnlyWellFormedSequences) {
    const WalkCase& c = GetParam();
    char32_t cp = 0;
    EXPECT_EQ(utf8::NextStrict(c.bytes, 0, cp), c.strictLength);
    // On a refusal only the returned 0 is checked; what the strict walker leaves in cp is not part
    // of this test.
    if (c.strictLength != 0) {
        EXPECT_EQ(cp, c.cp);
    }
    // Each row starts with the sequence under test, so the text is well formed just when that
    // sequence spans all of it: "\xC3" "A" gives 0 against a size of 2, hence false.
    EXPECT_EQ(utf8::IsWellFormed(c.bytes), c.strictLength == c.bytes.size());
}

TEST_P(Walk, LenientTakesAnyOtherByteAlone) {
    const WalkCase& c = GetParam();
    char32_t cp = 0;
    // A refused sequence still advances by one byte, so a lenient loop cannot stall. "\xE6\x9D" is
    // 0 for strict, but here 1 with cp 0xE6.
    EXPECT_EQ(utf8::NextLenient(c.bytes, 0, cp), c.strictLength == 0 ? 1 : c.strictLength);
    EXPECT_EQ(cp, c.cp);
    EXPECT_EQ(utf8::LenientLength(c.bytes, 0), c.strictLength == 0 ? 1 : c.strictLength);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, Walk,
    ::testing::Values(WalkCase{"ascii", "A", 1, U'A'}, WalkCase{"two_bytes", "\xC3\xBC", 2, U'ü'},
                      WalkCase{"three_bytes", "\xE6\x9D\xB1", 3, U'東'},
                      WalkCase{"four_bytes", "\xF0\x9F\x98\x80", 4, 0x1F600},
                      WalkCase{"last_code_point", "\xF4\x8F\xBF\xBF", 4, 0x10FFFF},
                      WalkCase{"overlong_two", "\xC0\x80", 0, 0xC0},
                      WalkCase{"overlong_two_c1", "\xC1\xBF", 0, 0xC1},
                      WalkCase{"overlong_three", "\xE0\x80\x80", 0, 0xE0},
                      WalkCase{"overlong_four", "\xF0\x80\x80\x80", 0, 0xF0},
                      WalkCase{"surrogate", "\xED\xA0\x80", 0, 0xED},
                      WalkCase{"beyond_u10ffff", "\xF4\x90\x80\x80", 0, 0xF4},
                      WalkCase{"lead_f5", "\xF5\x80\x80\x80", 0, 0xF5},
                      // Lead bytes 0xF8 to 0xFF open no sequence: one byte each, everywhere.
                      WalkCase{"lead_f8", "\xF8\x88\x80\x80\x80", 0, 0xF8},
                      WalkCase{"lead_fc", "\xFC\x84\x80\x80\x80\x80", 0, 0xFC},
                      WalkCase{"lead_ff", "\xFF", 0, 0xFF},
                      WalkCase{"cut_off", "\xE6\x9D", 0, 0xE6},
                      WalkCase{"lone_continuation", "\x80", 0, 0x80},
                      WalkCase{"no_continuation",
                               "\xC3"
                               "A",
                               0, 0xC3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Walk, CountsAndOffsetsCharactersLeniently) {
    EXPECT_EQ(utf8::CountLenient(""), 0u);
    // The literal is split because b and c are hex digits and would be read as part of the \xF8
    // escape. The count is a, the stray byte, b and c.
    EXPECT_EQ(utf8::CountLenient("a\xF8"
                                 "bc"),
              4u);
    EXPECT_EQ(utf8::CountLenient("東\xE6\x9D"), 3u); // a cut-off sequence: two stray bytes
    // Two characters are 1 + 3 bytes, so b starts at offset 4.
    EXPECT_EQ(utf8::OffsetAfter("a東b", 2), 4u);
    EXPECT_EQ(utf8::OffsetAfter("a東b", 0), 0u);
    // Asking for more characters than there are ends at the size of the text.
    EXPECT_EQ(utf8::OffsetAfter("ab", 5), 2u);
    EXPECT_EQ(utf8::OffsetAfter("\xFF\xFE"
                                "a",
                                2),
              2u);
}

TEST(Walk, PastTheEndIsNoCharacter) {
    char32_t cp = 0;
    // Offset 2 equals the size; the result is the same 0 that a malformed sequence gives.
    EXPECT_EQ(utf8::NextStrict("ab", 2, cp), 0u);
}

// Every code point but the surrogates is written in the length the
// standard gives it and read back whole.
TEST(Append, WritesEveryCodePointInItsLength) {
    for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF)
            continue;
        // The leading x shows that Append adds to the string and does not replace it; reading back
        // therefore starts at offset 1.
        std::string out = "x";
        utf8::Append(out, cp);
        // The length changes at 0x80, 0x800 and 0x10000: 0x7FF takes two bytes, 0x800 three.
        const std::size_t want = cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
        ASSERT_EQ(out.size(), 1 + want) << std::hex << static_cast<unsigned>(cp);
        char32_t back = 0;
        ASSERT_EQ(utf8::NextStrict(out, 1, back), want) << std::hex << static_cast<unsigned>(cp);
        ASSERT_EQ(back, cp);
    }
}

} // namespace
