#include "picker/PathDisplay.h"

#include "tests/support/CaseName.h"
#include "textfile/Cp932.h"

#include <gtest/gtest.h>

using namespace tessarin;

namespace {

struct ShortenCase {
    const char* name;
    int limit;
    const char* path;
    const char* shown;
};

void PrintTo(const ShortenCase& c, std::ostream* os) {
    *os << c.name;
}

class Shorten : public ::testing::TestWithParam<ShortenCase> {};

TEST_P(Shorten, GivesTheLabelText) {
    const ShortenCase& c = GetParam();
    const std::string shown = ShortenPathForDisplay(c.path, static_cast<std::int16_t>(c.limit));
    EXPECT_EQ(shown, c.shown);
    EXPECT_LE(cp932::Width(shown), c.limit);
}

// Drive "D:" of the original examples becomes the folder "/d", which keeps
// every width as it was.
INSTANTIATE_TEST_SUITE_P(
    Paths, Shorten,
    ::testing::Values(ShortenCase{"FileModeCutsTheFolders", 58,
                                  "/d/Data/Scenery Tools/Tower Positions/Japan/Kanto/airports.dat",
                                  "/d/Data/Scenery Tools/Tower Positions/Japa.../airports.dat"},
                      ShortenCase{"FolderModeDropsTheTrailingSlash", 44,
                                  "/d/Data/Scenery Tools/Tower Positions/Japan/Kanto/",
                                  "/d/Data/Scenery Tools/Tower Positio.../Kanto"},
                      ShortenCase{"FullWidthCharactersCountTwice", 44,
                                  "/d/データ/タワー位置データ集/日本/関東地方/airports.dat",
                                  "/d/データ/タワー位置データ集.../airports.dat"},
                      ShortenCase{"FullWidthCharacterNotSplitAtTheRoom", 43,
                                  "/d/データ/タワー位置データ集/日本/関東地方/airports.dat",
                                  "/d/データ/タワー位置データ.../airports.dat"},
                      ShortenCase{"HalfWidthKatakanaCountOnce", 20, "/d/ﾀﾜｰﾃﾞｰﾀ/ﾌｧｲﾙ/airports.dat",
                                  "/d/ﾀ.../airports.dat"},
                      ShortenCase{"ShortPathKeepsTrailingSlash", 44, "/d/Data/Scenery Tools/",
                                  "/d/Data/Scenery Tools/"},
                      ShortenCase{"PathOfExactlyTheLimitUnchanged", 44,
                                  "/d/Data/Scenery Tools/Tower Positions/Japan/",
                                  "/d/Data/Scenery Tools/Tower Positions/Japan/"},
                      ShortenCase{"RootUnchanged", 58, "/", "/"},
                      ShortenCase{"LongNameKeepsTheEndOfTheTail", 20,
                                  "/d/Data/averyveryverylongname.dat", "ryverylongname.dat/"},
                      ShortenCase{"TailOfExactlyTheLimitIsCutToo", 16, "/d/x/airports.dat",
                                  "./airports.dat/"},
                      ShortenCase{"LongFullWidthNameStaysWithinTheLimit", 20,
                                  "/d/関東地方の空港データ一覧表.dat", "港データ一覧表.dat/"},
                      ShortenCase{"NameWithoutAnySlash", 10, "averyverylongname", "longname/"}),
    testsupport::CaseName());

TEST(Shorten, ExamplesHaveTheirStatedWidths) {
    // The examples' stated widths, so that the cases above mean what they say.
    EXPECT_EQ(cp932::Width("/d/Data/Scenery Tools/Tower Positions/Japan/Kanto/airports.dat"), 62);
    EXPECT_EQ(cp932::Width("/d/Data/Scenery Tools/Tower Positions/Japan/Kanto/"), 50);
    EXPECT_EQ(cp932::Width("/d/データ/タワー位置データ集/日本/関東地方/airports.dat"), 55);
    EXPECT_EQ(cp932::Width("/d/データ/タワー位置データ集.../airports.dat"), 44);
}

} // namespace
