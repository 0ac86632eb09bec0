// The data file's line rules, as the loader and the imports share them.
#include "towers/TowerDataFile.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

using namespace tessarin;

namespace {

struct CountCase {
    const char* name;
    std::string text;
    std::size_t records;
};

class RecordCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(RecordCount, CountsAsTheLoaderReads) {
    EXPECT_EQ(CountTowerRecordLines(GetParam().text), GetParam().records);
}

const std::string kRecord = "0,,1:00:0000,2:00:0000,3,0,1,0,0,0,A,B,C";

// Line one is skipped whatever it holds, so a lone record there counts 0. A line is read only once
// its line feed is there: two records with no line end after the second count 1. In
// CommentBlankAndSpaces the comment, the empty line, the spaces and the indented comment add
// nothing, which leaves the one record.
INSTANTIATE_TEST_SUITE_P(
    Texts, RecordCount,
    ::testing::Values(
        CountCase{"Empty", "", 0}, CountCase{"FirstLineIsNeverRead", kRecord + "\r\n", 0},
        CountCase{"TwoRecords", ";h\r\n" + kRecord + "\r\n" + kRecord + "\r\n", 2},
        CountCase{"CommentBlankAndSpaces", ";h\r\n;c\r\n\r\n   \r\n  ;x\r\n" + kRecord + "\r\n", 1},
        CountCase{"LastLineWithoutLineFeedIsNotRead", ";h\r\n" + kRecord + "\r\n" + kRecord, 1},
        CountCase{"LoneLineFeeds", ";h\n" + kRecord + "\n\n" + kRecord + "\n", 2},
        CountCase{"LoneCrsInFront", ";h\r\n\r" + kRecord + "\r\n\r\r" + kRecord + "\r\n", 2},
        // A refused line still counts: the load fails at the limit before it.
        CountCase{"NoPositionCounts", ";h\r\n0,,,,,0\r\n", 1}),
    testsupport::CaseName());

struct LineCase {
    const char* name;
    std::string line;
    TowerLine kind;
    // Compared only for Record and Blank; in rows of the other kinds the 0 is a filler.
    std::size_t records;
};

class NewLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(NewLine, GetsTheLoadersVerdict) {
    // No row expects 99, so a call that accepts the line but leaves the count unset fails the
    // comparison below.
    std::size_t records = 99;
    EXPECT_EQ(CheckNewTowerLine(GetParam().line, records), GetParam().kind);
    if (GetParam().kind == TowerLine::Record || GetParam().kind == TowerLine::Blank) {
        EXPECT_EQ(records, GetParam().records);
    }
}

// One string may hold several lines to the loader, and the verdict covers them all: a good record
// followed by a line feed and "D,E" is NotPresent, not Record with a count of 1. In
// LoneCrAfterALineFeed the comment adds nothing and the CR is skipped, so the record behind them
// counts 1.
INSTANTIATE_TEST_SUITE_P(
    Lines, NewLine,
    ::testing::Values(
        LineCase{"Record", kRecord, TowerLine::Record, 1},
        LineCase{"Comment", ";only a comment", TowerLine::Blank, 0},
        LineCase{"TwoRecordsSplitByALineFeed", kRecord + "\n" + kRecord, TowerLine::Record, 2},
        LineCase{"NoPosition", "0,,,2:00:0000,3,0,1,0,0,0,A,B,C", TowerLine::NotPresent, 0},
        LineCase{"SecondPartWithoutPosition", kRecord + "\nD,E", TowerLine::NotPresent, 0},
        LineCase{"BadNumber", "0,,1:00:0000,2:00:0000,3,x,1,0,0,0,A,B,C", TowerLine::BadNumber, 0},
        // The loader skips CRs in front of a line: what follows is read.
        LineCase{"LoneCrInFront", "\r0,,1:00:0000,2:00:0000,3,x,1,0,0,0,A,B,C",
                 TowerLine::BadNumber, 0},
        LineCase{"LoneCrAfterALineFeed", ";c\n\r" + kRecord, TowerLine::Record, 1},
        LineCase{"NumberOutOfRange", "0,,1:00:0000,2:00:0000,3,0,32768,0,0,0,A,B,C",
                 TowerLine::BadNumber, 0},
        // Characters, not bytes: 32765 of them fit, one more does not.
        LineCase{"LongerInBytesAndCharacters", std::string(32765, 'a') + ",b,c,d,e",
                 TowerLine::TooLong, 0},
        LineCase{"LongestInCharacters",
                 "0,,1:00:0000,2:00:0000,3,0,1,0,0,0,A,B," +
                     [] {
                         std::string s;
                         // The fields in front take 39 characters, so 32726 more make exactly
                         // 32765. Each あ is three bytes in UTF-8, 98217 bytes for the line, so a
                         // limit applied to bytes would refuse it.
                         for (int i = 0; i < 32765 - 39; ++i)
                             s += "あ";
                         return s;
                     }(),
                 TowerLine::Record, 1},
        LineCase{"OneCharacterTooMany",
                 "0,,1:00:0000,2:00:0000,3,0,1,0,0,0,A,B," +
                     [] {
                         std::string s;
                         // One more than in the case above: 39 + 32727 = 32766 characters.
                         for (int i = 0; i < 32765 - 38; ++i)
                             s += "あ";
                         return s;
                     }(),
                 TowerLine::TooLong, 0}),
    testsupport::CaseName());

} // namespace
