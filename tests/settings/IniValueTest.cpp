#include "settings/IniFile.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace tessarin;

namespace {

// ---- ReadIniValue -------------------------------------------------------

struct ReadCase {
    const char* name;
    std::string text;
    const char* section;
    const char* key;
    std::optional<std::string> expected; // nullopt: the section cannot be read
};

class ReadValue : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadValue, FindsTheValue) {
    const ReadCase& c = GetParam();
    EXPECT_EQ(TryReadIniValue(c.text, c.section, c.key), c.expected);
    EXPECT_EQ(ReadIniValue(c.text, c.section, c.key), c.expected.value_or(""));
}

const std::string kOrvane = "[ORVANECHANGE]\r\nLONGVIEWINT=30000\r\nVIEWINT=14000 ;秒\r\n"
                            "VIEWCUTDIST=\r\n[EOF]\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadValue,
    ::testing::Values(
        ReadCase{"Plain", "[A]\r\nK=v\r\n[EOF]\r\n", "A", "K", "v"},
        ReadCase{"ValueKeepsSpaceBeforeComment", kOrvane, "ORVANECHANGE", "VIEWINT", "14000 "},
        ReadCase{"KeyNotTakenFromLongerKey", kOrvane, "ORVANECHANGE", "LONGVIEWINT", "30000"},
        ReadCase{"EmptyValue", kOrvane, "ORVANECHANGE", "VIEWCUTDIST", ""},
        ReadCase{"MissingKey", kOrvane, "ORVANECHANGE", "OFFSETDIST", ""},
        ReadCase{"LowerCaseKeyNotFound", kOrvane, "ORVANECHANGE", "viewint", ""},
        ReadCase{"LowerCaseSectionNotFound", kOrvane, "orvanechange", "VIEWINT", ""},
        ReadCase{"MissingSection", kOrvane, "DEFAULT", "VIEWINT", ""},
        ReadCase{"FileNameKeepsSpaces", "[D]\r\nFILENAME=towers.dat ; data\r\n[EOF]", "D",
                 "FILENAME", "towers.dat "},
        ReadCase{"ValueMayHoldEquals", "[A]\r\nK=a=b\r\n[EOF]", "A", "K", "a=b"},
        ReadCase{"LoneLfIsNotALineEnd", "[A]\r\nK=a\nL=b\r\n[EOF]", "A", "K", "a\nL=b"},
        ReadCase{"KeyInLaterSectionNotTaken", "[A]\r\nX=1\r\n[B]\r\nK=2\r\n[EOF]", "A", "K", ""},
        ReadCase{"FirstLineRightAfterHeader", "[A]K=1\r\n[EOF]", "A", "K", "1"},
        ReadCase{"KeyMustStartItsLine", "[A]\r\n K=1\r\n[EOF]", "A", "K", ""},
        ReadCase{"CommentedKeyNotFound", "[A]\r\n;K=1\r\n[EOF]", "A", "K", ""},
        ReadCase{"NoHeaderLineAfterSection", "[A]\r\nK=1\r\n", "A", "K", std::nullopt},
        ReadCase{"EofWithoutLineBreakBefore", "[A]\r\nK=1[EOF]", "A", "K", std::nullopt},
        ReadCase{"LfOnlyFile", "[A]\nK=1\n[EOF]\n", "A", "K", std::nullopt},
        ReadCase{"BracketInsideALineDoesNotEndBody", "[A]\r\nX=[B]\r\nK=1\r\n[EOF]", "A", "K", "1"},
        ReadCase{"HeaderTakenWhereverItFirstStands", "[B]\r\nX=[A]\r\nK=2\r\n[A]\r\nK=1\r\n[EOF]",
                 "A", "K", "2"},
        ReadCase{"ValueEndsAtLoneCr", "[A]\r\nK=1\r2\r\n[EOF]", "A", "K", "1"},
        ReadCase{"OtherSectionEndsBody", "[A]\r\nK=1\r\n[B]\r\n", "A", "K", "1"}),
    testsupport::CaseName());

// ---- WriteIniValue ------------------------------------------------------

struct WriteCase {
    const char* name;
    std::string text;
    const char* section;
    const char* key;
    const char* value;
    std::string expected;
};

class WriteValue : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WriteValue, GivesTheNewText) {
    const WriteCase& c = GetParam();
    EXPECT_EQ(WriteIniValue(c.text, c.section, c.key, c.value), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WriteValue,
    ::testing::Values(
        WriteCase{"RewritesLineAndDropsComment",
                  "[O]\r\n;c\r\nVIEWINT=14000 ;ms\r\nX=1\r\n[EOF]\r\n", "O", "VIEWINT", "15000",
                  "[O]\r\n;c\r\nVIEWINT=15000\r\nX=1\r\n[EOF]\r\n"},
        WriteCase{"LongerKeyEarlierIsLeftAlone", "[O]\r\nLONGVIEWINT=3\r\nVIEWINT=1\r\n[EOF]", "O",
                  "VIEWINT", "2", "[O]\r\nLONGVIEWINT=3\r\nVIEWINT=2\r\n[EOF]"},
        WriteCase{"MissingKeyGoesAboveNextHeader", "[O]\r\nA=1\r\n;end\r\n[D]\r\nB=2\r\n[EOF]", "O",
                  "K", "7", "[O]\r\nA=1\r\n;end\r\nK=7\r\n[D]\r\nB=2\r\n[EOF]"},
        // Only a line after a CR LF is rewritten: a key on the header's own
        // line is not, and the new line goes to the end of the section.
        WriteCase{"KeyOnHeaderLineIsNotRewritten", "[O]K=1\r\n[EOF]", "O", "K", "9",
                  "[O]K=1\r\nK=9\r\n[EOF]"},
        // The reader's line ends at a lone CR: what follows it is kept.
        WriteCase{"RewriteStopsAtALoneCr", "[O]\r\nK=1\r2\r\nL=3\r\n[EOF]", "O", "K", "9",
                  "[O]\r\nK=9\r2\r\nL=3\r\n[EOF]"},
        WriteCase{"HeaderAfterALoneCrIsKept", "[D]\r\nF=1\r[O]\r\nV=2\r\n[EOF]", "D", "F", "0",
                  "[D]\r\nF=0\r[O]\r\nV=2\r\n[EOF]"},
        WriteCase{"LoneLfIsPartOfTheRewrittenLine", "[O]\r\nK=1\n2\r\nL=3\r\n[EOF]", "O", "K", "9",
                  "[O]\r\nK=9\r\nL=3\r\n[EOF]"},
        // A comment ended by a bare LF: the line after that LF is kept.
        WriteCase{"CommentEndedByALoneLf", "[D]\r\nF=1 ;\n[G]\r\nM=0\r\n[EOF]", "D", "F", "0",
                  "[D]\r\nF=0;\n[G]\r\nM=0\r\n[EOF]"},
        WriteCase{"CommentWithTextEndedByALoneLf", "[D]\r\nF=1;note\nX\r\n[EOF]", "D", "F", "22",
                  "[D]\r\nF=22;\nX\r\n[EOF]"},
        WriteCase{"OnlyTheFirstSectionOfThatNameIsWritten", "[O]\r\nA=1\r\n[O]\r\nK=1\r\n[EOF]",
                  "O", "K", "9", "[O]\r\nA=1\r\nK=9\r\n[O]\r\nK=1\r\n[EOF]"},
        WriteCase{"EmptySectionGetsKey", "[O]\r\n[EOF]", "O", "K", "7", "[O]\r\nK=7\r\n[EOF]"},
        WriteCase{"MissingSectionAboveEof", "[A]\r\nX=1\r\n[EOF]\r\n;after\r\n", "O", "K", "-3",
                  "[A]\r\nX=1\r\n[O]\r\nK=-3\r\n[EOF]\r\n;after\r\n"},
        WriteCase{"MissingSectionAndEof", "[A]\r\nX=1", "O", "K", "5",
                  "[A]\r\nX=1\r\n[O]\r\nK=5\r\n[EOF]"},
        WriteCase{"EofMustFollowLineBreak", "[EOF]", "O", "K", "5", "[EOF]\r\n[O]\r\nK=5\r\n[EOF]"},
        WriteCase{"EmptyText", "", "O", "K", "5", "\r\n[O]\r\nK=5\r\n[EOF]"},
        WriteCase{"CrLfInsideKeyNameOnlyAtLineStart", "[O]\r\nXK=1\r\n[EOF]", "O", "K", "2",
                  "[O]\r\nXK=1\r\nK=2\r\n[EOF]"},
        // A damaged file whose section no header line follows: the key line is
        // rewritten where it is, or added on a line of its own at the end.
        WriteCase{"UnendedSectionRewritesKey", "[O]\r\nK=1 ;c\r\nL=2", "O", "K", "9",
                  "[O]\r\nK=9\r\nL=2"},
        WriteCase{"UnendedSectionRewritesLastLine", "[O]\r\nK=1", "O", "K", "9", "[O]\r\nK=9\r\n"},
        WriteCase{"UnendedSectionAppends", "[O]\r\nA=1", "O", "K", "9", "[O]\r\nA=1\r\nK=9\r\n"},
        WriteCase{"UnendedSectionAppendsAfterCrLf", "[O]\r\nA=1\r\n", "O", "K", "9",
                  "[O]\r\nA=1\r\nK=9\r\n"},
        WriteCase{"UnendedSectionBeforeGluedEof", "[O]\r\nA=1[EOF]", "O", "K", "9",
                  "[O]\r\nA=1\r\nK=9\r\n[EOF]"},
        WriteCase{"UnendedSectionRewritesKeyBeforeGluedEof", "[O]\r\nK=1[EOF]", "O", "K", "9",
                  "[O]\r\nK=9\r\n[EOF]"},
        WriteCase{"UnendedSectionRewritesKeyBeforeEofInItsLine", "[O]\r\nK=1 [EOF]\r\n;x", "O", "K",
                  "9", "[O]\r\nK=9\r\n[EOF]\r\n;x"},
        WriteCase{"LfOnlyFileKeepsItsLines", "[O]\nA=1\n[EOF]\n", "O", "K", "9",
                  "[O]\nA=1\n\r\nK=9\r\n[EOF]\n"}),
    testsupport::CaseName());

// ---- The 16-bit position limit -------------------------------------------

// A comment line of `chars` characters (two-byte in code page 932, three in
// UTF-8), then a section whose body ends at character chars + 8.
std::string PaddedSection(std::size_t chars) {
    std::string text = ";";
    for (std::size_t i = 1; i < chars - 2; ++i)
        text += "あ";
    text += "\r\n";
    return text + "[S]\r\nK=1\r\n[EOF]\r\n";
}

struct LimitCase {
    std::size_t padding;
    bool readable;
};

class PositionLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(PositionLimit, CountsCharactersNotBytes) {
    // The section's body ends at the CR before "[EOF]": padding + 8 is its
    // zero-based character index, which must stay below 32767.
    const std::string text = PaddedSection(GetParam().padding);
    auto value = TryReadIniValue(text, "S", "K");
    auto written = TryWriteIniValue(text, "S", "K", "2");
    if (GetParam().readable) {
        EXPECT_EQ(value, std::string("1"));
        ASSERT_TRUE(written);
        EXPECT_EQ(written->substr(written->size() - 17), "[S]\r\nK=2\r\n[EOF]\r\n");
    } else {
        EXPECT_EQ(value, std::nullopt);
        EXPECT_EQ(ReadIniValue(text, "S", "K"), "");
        EXPECT_EQ(written, std::nullopt);
        EXPECT_EQ(WriteIniValue(text, "S", "K", "2"), text);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PositionLimit,
                         ::testing::Values(LimitCase{100, true}, LimitCase{32758, true},
                                           LimitCase{32759, false}, LimitCase{40000, false}));

TEST(PositionLimitWrite, NewSectionNeedsEofWithinLimit) {
    // The CR LF before "[EOF]" must start below character 32767.
    EXPECT_TRUE(TryWriteIniValue(PaddedSection(32758), "NEW", "K", "1"));
    EXPECT_EQ(TryWriteIniValue(PaddedSection(32759), "NEW", "K", "1"), std::nullopt);
}

} // namespace
