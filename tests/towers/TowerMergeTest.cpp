#include "TowerFolder.h"
#include "tests/support/CaseName.h"

#include "towers/TowerFormat.h"
#include "towers/TowerImport.h"

#include <random>

using namespace tessarin;

namespace {

const std::string H = TowerHeader("2024/01/02");
const std::string IH(kTowerImportHeader);
const std::string CRLF = "\r\n";
const std::string rec120 = "0,,38:29:9999,140:59:1234,120,1,1,0,0,0,ABCD,Name,Spot";
const std::string rec12 = "0,,38:29:9999,140:59:1234,12,0,1,0,0,0,EFGH,Other,Spot";
const std::string same120 = "1,x,38:29:9999,140:59:1234,120,0,0,1,0,0,WXYZ,Elsewhere,Here";
const std::string newA = "0,,35:00:0000,139:00:0000,5,1,0,0,0,0,NEW1,新規,A";
const std::string newB = "0,,36:00:0000,139:00:0000,6,0,1,0,0,0,NEW2,新規,B";

struct ImportCase {
    const char* name;
    std::string data;
    std::string import;
    std::optional<std::string> result; // nothing: not an import file
};

void PrintTo(const ImportCase& c, std::ostream* os) {
    *os << c.name;
}

class ApplyTowerImportTest : public ::testing::TestWithParam<ImportCase> {};

TEST_P(ApplyTowerImportTest, GivesTheNewDataText) {
    const ImportCase& c = GetParam();
    EXPECT_EQ(ApplyTowerImport(c.data, c.import), c.result);
}

std::vector<ImportCase> ImportCases() {
    const std::string data = H + rec120 + CRLF;
    const std::string filler = ";" + std::string(100, '-') + CRLF;
    const std::string foreign = ";h" + CRLF + rec120 + CRLF + filler + newB + CRLF;
    const std::string japaneseHeader = ";" + [] {
        std::string s;
        for (int i = 0; i < 100; ++i)
            s += "ー";
        return s;
    }() + CRLF + rec120 + CRLF;
    return {
        {"AppendsNewLines", data, IH + CRLF + newA + CRLF, data + newA + CRLF + CRLF},
        {"KnownPositionIsLeftOut", data, IH + CRLF + same120 + CRLF, data + CRLF},
        {"ShorterPositionFoundInsideLonger", data, IH + CRLF + rec12 + CRLF, data + CRLF},
        {"LongerPositionIsNew", H + rec12 + CRLF, IH + CRLF + rec120 + CRLF,
         H + rec12 + CRLF + rec120 + CRLF + CRLF},
        {"FewerThanFiveCommasAndBlankLinesDropped", data,
         IH + CRLF + "a,b,c,d,e" + CRLF + CRLF + "   " + CRLF + newA + CRLF + "x" + CRLF + CRLF,
         data + newA + CRLF + CRLF},
        {"SavedDataFileIsNotAnImportFile", data, H + newA + CRLF, std::nullopt},
        {"HeaderComparedWithCase", data,
         ";-------- towerdatafile Ver1.0 for Tessarin --------" + CRLF + newA + CRLF, std::nullopt},
        {"EmptyImportText", data, "", std::nullopt},
        {"SpacesBeforeTheHeader", data, "   " + IH + CRLF + newA, data + newA + CRLF + CRLF},
        {"TextAfterTheHeaderIsALine", data, IH + newA + CRLF + newB,
         data + newA + CRLF + newB + CRLF + CRLF},
        {"HeaderOnly", data, IH, data + CRLF},
        {"LineSpacesTrimmedExceptTrailingInsideTheFile", data,
         IH + CRLF + "   " + newA + "  " + CRLF + "  " + newB + "   ",
         data + newA + "  " + CRLF + newB + CRLF + CRLF},
        {"SameNewPositionTwiceIsAppendedTwice", data, IH + CRLF + newA + CRLF + newA + "X" + CRLF,
         data + newA + CRLF + newA + "X" + CRLF + CRLF},
        {"BareLineFeedFileIsOneLine", data, IH + "\n" + newA + "\n" + newB + "\n",
         data + "\n" + newA + "\n" + newB + "\n" + CRLF + CRLF},
        {"BareLineFeedFileWithKnownFirstPosition", data, IH + "\n" + same120 + "\n" + newB + "\n",
         data + CRLF},
        {"DataWithoutFinalCrLf", H + rec120, IH + CRLF + newA, data + newA + CRLF + CRLF},
        {"DoubledCrLfStaysDoubled", data + newA + CRLF + CRLF, IH + CRLF + newA + CRLF,
         data + newA + CRLF + CRLF},
        {"DataSpacesTrimmed", "  " + data + "  ", IH + CRLF + newA, data + newA + CRLF + CRLF},
        // The header's length is cut unseen: a record standing in it is not
        // found and comes in again.
        {"ForeignHeaderCutByLength", foreign, IH + CRLF + same120 + CRLF + newB + CRLF,
         foreign + same120 + CRLF + CRLF},
        // Cut in characters: 151 characters of this header reach into the
        // record, 151 bytes would not.
        {"HeaderCutInCharacters", japaneseHeader, IH + CRLF + same120,
         japaneseHeader + same120 + CRLF + CRLF},
        {"OnlyTheHeaderOfEmptyData", H, IH + CRLF + newA, H + newA + CRLF + CRLF},
    };
}

INSTANTIATE_TEST_SUITE_P(Texts, ApplyTowerImportTest, ::testing::ValuesIn(ImportCases()),
                         testsupport::CaseName());

TEST(MergeNewTowerLinesTest, EmptyWhenNothingIsNew) {
    EXPECT_EQ(MergeNewTowerLines(H + rec120, rec12 + CRLF + same120), "");
    EXPECT_EQ(MergeNewTowerLinesPlain(H + rec120, rec12 + CRLF + same120), "");
    EXPECT_EQ(MergeNewTowerLines(H + rec120, ""), "");
}

// Random texts of the characters that matter to the merge: the fast merge
// must give exactly what the plain per-line search gives.
TEST(MergeNewTowerLinesTest, FastMergeAgreesWithThePlainSearch) {
    std::mt19937 rng(2024);
    const std::vector<std::string> pieces = {",",  ",",    ",",    "1",  "2",  "12", ":", " ",
                                             "  ", "\r\n", "\r\n", "\r", "\n", "あ", "ﾀ", "x"};
    auto randomText = [&](int n) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += pieces[rng() % pieces.size()];
        return s;
    };
    auto randomLines = [&](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) {
            switch (rng() % 4) {
            case 0:
                s += randomText(static_cast<int>(rng() % 30));
                break;
            case 1:
                s += std::to_string(rng() % 3) + ",," + std::to_string(rng() % 20) + ":" +
                     std::to_string(rng() % 20) + "," + std::to_string(rng() % 30) + "," +
                     std::to_string(rng() % 200) + ",1,0,0,0,0,I,N,P";
                break;
            case 2:
                s += std::string(rng() % 3, ' ');
                break;
            default:
                s += rec120.substr(0, rng() % rec120.size());
                break;
            }
            s += rng() % 5 ? "\r\n" : rng() % 2 ? "\n" : "";
        }
        return s;
    };
    for (int round = 0; round < 1500; ++round) {
        std::string data = (round % 3 ? H : randomText(static_cast<int>(rng() % 20))) +
                           randomLines(static_cast<int>(rng() % 25));
        std::string import = randomLines(static_cast<int>(rng() % 25));
        ASSERT_EQ(MergeNewTowerLines(data, import), MergeNewTowerLinesPlain(data, import))
            << "round " << round;
    }
}

// Behind a saved header, a second import of the same file changes nothing:
// no line comes in twice and no empty line is added, whatever the lines.
TEST(TowerImportTwiceTest, SecondImportOfTheSameFileChangesNothing) {
    std::mt19937 rng(77);
    const std::vector<std::string> lines = {
        rec120, rec12, same120, newA, newB, "", "   ", "a,b,c", " " + newA + "  ", "x,y,1,2,3,z"};
    const std::vector<std::string> ends = {CRLF, CRLF, "\n", CRLF + CRLF, "  " + CRLF};
    for (int round = 0; round < 500; ++round) {
        std::string data = H;
        std::string import = IH;
        for (int i = static_cast<int>(rng() % 6); i > 0; --i)
            data += lines[rng() % lines.size()] + ends[rng() % ends.size()];
        for (int i = static_cast<int>(rng() % 8); i > 0; --i)
            import += ends[rng() % ends.size()] + lines[rng() % lines.size()];
        const std::optional<std::string> once = ApplyTowerImport(data, import);
        ASSERT_TRUE(once) << "round " << round;
        EXPECT_EQ(ApplyTowerImport(*once, import), once) << "round " << round;
    }
}

TEST(MergeNewTowerLinesTest, SearchedTextSkipsTheHeaderLength) {
    EXPECT_EQ(kTowerHeaderChars, 151u);
    EXPECT_EQ(ImportSearchedText(H + rec120), rec120);
    EXPECT_EQ(ImportSearchedText("short"), "");
    EXPECT_EQ(ImportSearchedText(""), "");
}

} // namespace
