/*
 * Checks how FoldForCp932 turns one character into replacement text, given whether a small letter
 * follows. One parameterized test compares the result with the expected string, and four tables
 * feed it: letters that lose their marks, letters spelled out in other letters, characters
 * returned as they are, and characters that become a question mark. The cases share no state, so a
 * new one is just another table row.
 */
#include "towers/NameFolding.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace tessarin;

namespace {

struct FoldCase {
    char32_t letter;
    // Matters where one capital becomes two letters: Æ gives "AE" with false and "Ae" with true,
    // while Č is a plain "C" even before a small letter.
    bool beforeSmall;
    std::string folded;
};
// The cast prints the code as a number: ü shows as "U+fc -> u". The suites have no name generator,
// so their cases are only numbered and this text tells which letter failed.
std::ostream& operator<<(std::ostream& os, const FoldCase& c) {
    return os << "U+" << std::hex << static_cast<unsigned>(c.letter) << " -> " << c.folded;
}

class Fold : public ::testing::TestWithParam<FoldCase> {};
TEST_P(Fold, GivesTheBaseLatinLetters) {
    EXPECT_EQ(FoldForCp932(GetParam().letter, GetParam().beforeSmall), GetParam().folded);
}

INSTANTIATE_TEST_SUITE_P(Marks, Fold,
                         ::testing::Values(FoldCase{U'ü', true, "u"}, FoldCase{U'Ü', false, "U"},
                                           FoldCase{U'ã', true, "a"}, FoldCase{U'ó', true, "o"},
                                           FoldCase{U'č', true, "c"}, FoldCase{U'Č', true, "C"},
                                           FoldCase{U'é', true, "e"}, FoldCase{U'ç', true, "c"},
                                           FoldCase{U'ñ', true, "n"}, FoldCase{U'ő', true, "o"},
                                           FoldCase{U'ș', true, "s"}, FoldCase{U'Å', true, "A"},
                                           // Two marks on one letter (Vietnamese).
                                           FoldCase{U'ẵ', true, "a"}, FoldCase{U'Ệ', false, "E"},
                                           // A mark on its own is dropped.
                                           FoldCase{U'\u0301', false, ""},
                                           // Ligatures and letter forms decompose to their letters.
                                           FoldCase{U'ﬁ', true, "fi"}, FoldCase{U'ǅ', true, "Dz"},
                                           FoldCase{U'ſ', true, "s"}));

// Dropping marks is not enough here: Unicode gives ø, ł and ß no decomposition to plain letters. ǿ
// needs both steps, since it decomposes to ø and an acute, and ø must still become o.
INSTANTIATE_TEST_SUITE_P(Spelled, Fold,
                         ::testing::Values(FoldCase{U'ß', true, "ss"}, FoldCase{U'æ', true, "ae"},
                                           FoldCase{U'œ', true, "oe"}, FoldCase{U'þ', true, "th"},
                                           FoldCase{U'đ', true, "d"}, FoldCase{U'ł', true, "l"},
                                           FoldCase{U'ø', true, "o"}, FoldCase{U'ǿ', true, "o"},
                                           FoldCase{U'ǽ', true, "ae"}, FoldCase{U'Ł', true, "L"},
                                           FoldCase{U'Ø', false, "O"}, FoldCase{U'Đ', false, "D"},
                                           // A capital of two letters: all capitals, or a capital
                                           // and a small letter before a small letter.
                                           FoldCase{U'Æ', false, "AE"}, FoldCase{U'Æ', true, "Ae"},
                                           FoldCase{U'Þ', false, "TH"}, FoldCase{U'Þ', true, "Th"},
                                           FoldCase{U'Œ', true, "Oe"},
                                           FoldCase{U'ẞ', false, "SS"}));

// ﾀ has a Unicode compatibility decomposition to the full-width タ, so its row fails if every
// character is decomposed without first asking whether it can stay.
INSTANTIATE_TEST_SUITE_P(Kept, Fold,
                         ::testing::Values(FoldCase{U'A', true, "A"}, FoldCase{U'°', true, "°"},
                                           FoldCase{U'§', true, "§"}, FoldCase{U'Ж', true, "Ж"},
                                           FoldCase{U'Ω', true, "Ω"}, FoldCase{U'ﾀ', true, "ﾀ"},
                                           FoldCase{U'羽', true, "羽"}));

// The emoji lies above U+FFFF, two units in UTF-16 but one char32_t, and must give a single
// question mark.
INSTANTIATE_TEST_SUITE_P(NoReading, Fold,
                         ::testing::Values(FoldCase{U'ə', true, "?"}, FoldCase{U'丬', true, "?"},
                                           FoldCase{U'ʻ', true, "?"},
                                           FoldCase{U'\U0001F600', true, "?"}));

} // namespace
