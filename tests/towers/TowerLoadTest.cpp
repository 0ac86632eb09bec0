#include "TowerFolder.h"
#include "tests/support/CaseName.h"

#include "towers/TowerFile.h"

#include <vector>

using namespace tessarin;

namespace {

const std::string kHeader = TowerHeader("2024/01/02");

// A record line of the data manager's form, without its line end.
std::string Rec(int n) {
    return "0,,35:" + std::to_string(n % 60) + ":0000,139:00:0000," + std::to_string(n) +
           ",1,0,0,0,0,ID" + std::to_string(n) + ",Name" + std::to_string(n) + ",Spot";
}

std::string Dump(const TowerRecord& r) {
    std::string s;
    for (const std::string* t :
         {&r.Reserved1, &r.Reserved2, &r.Latitude, &r.Longitude, &r.Altitude}) {
        s += *t + "|";
    }
    for (std::int16_t n : {r.IsFavorite, r.IsAirport, r.IsOther, r.Reserved3, r.Reserved4}) {
        s += std::to_string(n) + "|";
    }
    return s + r.AirportId + "|" + r.AirportName + "|" + r.Place;
}

std::string RecDump(int n) {
    return "0||35:" + std::to_string(n % 60) + ":0000|139:00:0000|" + std::to_string(n) +
           "|1|0|0|0|0|ID" + std::to_string(n) + "|Name" + std::to_string(n) + "|Spot";
}

struct LoadCase {
    const char* name;
    std::string file; // UTF-8; written as code page 932
    int lastIndex;
    bool complete;
    int badLine;                    // line number of the bad-line message, 0 for none
    bool failure;                   // a failure text is expected
    std::vector<std::string> slots; // expected dumps of slots 0, 1, ...
};

void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.name;
}

class LoadTowerFileTest : public TowerFolder, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadTowerFileTest, ReadsAsTheFormatSays) {
    const LoadCase& c = GetParam();
    PutText(Path("towers.dat"), c.file);
    TowerTable table;
    table.Recreate(kTowerSlots);
    TowerLoadResult r = LoadTowerFile(Path("towers.dat"), table);
    EXPECT_EQ(r.lastIndex, c.lastIndex);
    EXPECT_EQ(r.complete, c.complete);
    EXPECT_EQ(r.badLineMessage, c.badLine ? TowerBadLineMessage(c.badLine) : std::string());
    EXPECT_EQ(!r.failure.empty(), c.failure) << r.failure;
    if (c.failure) {
        EXPECT_NE(r.failure.find(Path("towers.dat")), std::string::npos) << "names the file";
    }
    for (std::size_t i = 0; i < c.slots.size(); ++i) {
        EXPECT_EQ(Dump(table.slots[i]), c.slots[i]) << "slot " << i;
    }
}

std::vector<LoadCase> LoadCases() {
    const std::string H = kHeader;
    const std::string bad = "0,,,140:59:1234,120,1,1,0,0,0,ABCD,Name,Spot\r\n";
    const std::string empty = "|||||0|0|0|0|0|||";
    return {
        {"EmptyFile", "", 0, true, 0, false, {empty}},
        {"HeaderOnly", H, 0, true, 0, false, {empty}},
        {"OneRecord", H + Rec(1) + "\r\n", 0, true, 0, false, {RecDump(1), empty}},
        {"TwoRecords",
         H + Rec(1) + "\r\n" + Rec(2) + "\r\n",
         1,
         true,
         0,
         false,
         {RecDump(1), RecDump(2)}},
        {"FirstLineIsNeverRead",
         Rec(1) + "\r\n" + Rec(2) + "\r\n",
         0,
         true,
         0,
         false,
         {RecDump(2), empty}},
        {"SingleLineWithoutLf", Rec(1), 0, true, 0, false, {empty}},
        {"BadLineMessageWithLineNumber",
         H + Rec(1) + "\r\n" + bad + Rec(2) + "\r\n",
         0,
         false,
         5,
         false,
         {RecDump(1)}},
        {"BlankLinesAreNotCounted",
         H + "\r\n" + Rec(1) + "\r\n\r\n" + bad,
         0,
         false,
         5,
         false,
         {RecDump(1)}},
        {"LinesOfSpacesAndCommentsAreCounted",
         H + "   \r\n; note\r\n" + Rec(1) + "\r\n" + bad,
         0,
         false,
         7,
         false,
         {RecDump(1)}},
        {"OneBlankLineBeforeTheRecordsStillShowsFive",
         H + "\r\n" + Rec(1) + "\r\n" + bad,
         0,
         false,
         5,
         false,
         {RecDump(1)}},
        // Carriage returns alone are removed with the blank lines, uncounted.
        {"LoneCarriageReturnsAreNotCounted",
         H + "\r\r\n" + Rec(1) + "\r\n\r" + bad,
         0,
         false,
         5,
         false,
         {RecDump(1)}},
        // The skipped first line may be empty; the count starts at 2 behind it.
        {"EmptyFirstLineIsTheSkippedOne", "\r\n; c\r\n" + bad, 0, false, 3, false, {}},
        {"BadFirstLineIsNeverRead", bad + Rec(1) + "\r\n", 0, true, 0, false, {RecDump(1)}},
        {"BadLineFirst", H + bad + Rec(1) + "\r\n", 0, false, 4, false, {}},
        {"LineWithoutCommaIsBad", H + "text\r\n", 0, false, 4, false, {"text|||||0|0|0|0|0|||"}},
        {"FlagXFailsWholeLoad",
         H + Rec(1) + "\r\n" + Rec(2) + "\r\n" + "0,,1:00:0000,2:00:0000,3,x,0,0,0,0,I,N,P\r\n" +
             Rec(3) + "\r\n",
         0,
         false,
         0,
         true,
         {RecDump(1), RecDump(2)}},
        {"NumberOutOfRangeFails", H + "0,,1,2,3,32768,0,0,0,0,I,N,P\r\n", 0, false, 0, true, {}},
        {"NumbersRoundHalfToEven",
         H + "0,,1,2,3,2.5,3.5,-2.5,1e2, 7 ,I,N,P\r\n",
         0,
         true,
         0,
         false,
         {"0||1|2|3|2|4|-2|100|7|I|N|P"}},
        {"EmptyNumbersAreZero",
         H + ",,1,2,3,,,,,,,,\r\n",
         0,
         true,
         0,
         false,
         {"||1|2|3|0|0|0|0|0|||"}},
        {"FlagTwoIsKept",
         H + "0,,1,2,3,2,-1,32767,-32768,0,I,N,P\r\n",
         0,
         true,
         0,
         false,
         {"0||1|2|3|2|-1|32767|-32768|0|I|N|P"}},
        {"CommentAfterRecordKeepsSpaceBeforeIt",
         H + "0,,1,2,3,0,0,0,0,0,I,N,Spot ;note\r\n",
         0,
         true,
         0,
         false,
         {"0||1|2|3|0|0|0|0|0|I|N|Spot "}},
        {"TrailingSpacesBeforeCrAreKept",
         H + "0,,1,2,3,0,0,0,0,0,I,N,Spot  \r\n",
         0,
         true,
         0,
         false,
         {"0||1|2|3|0|0|0|0|0|I|N|Spot  "}},
        {"LeadingSpacesAndSpacesBeforeFields",
         H + "   0, , 1,  2,3 , 1,0,0,0,0, I, N, P\r\n",
         0,
         true,
         0,
         false,
         {"0||1|2|3 |1|0|0|0|0|I|N|P"}},
        {"FieldsAfterTheThirteenthAreIgnored",
         H + "0,,1,2,3,0,0,0,0,0,I,N,P,extra,more\r\n",
         0,
         true,
         0,
         false,
         {"0||1|2|3|0|0|0|0|0|I|N|P"}},
        {"FewerFieldsReadAsEmpty",
         H + "0,,1,2,3\r\n",
         0,
         true,
         0,
         false,
         {"0||1|2|3|0|0|0|0|0|||"}},
        {"FewerFieldsWithoutPositionAreBad", H + "0,,1,2\r\n", 0, false, 4, false, {}},
        {"BareLineFeedsReadTheLastField",
         ";h\n;h\n;h\n0,,1,2,3,1,0,0,0,0,I,N,P\n0,,4,5,6,0,1,0,0,0,J,M,Q  \n",
         1,
         true,
         0,
         false,
         {"0||1|2|3|1|0|0|0|0|I|N|P", "0||4|5|6|0|1|0|0|0|J|M|Q"}},
        {"BareLineFeedLineOfSpacesIsBlank",
         H + "   \n" + Rec(1) + "\r\n" + bad,
         0,
         false,
         6,
         false,
         {RecDump(1)}},
        {"SemicolonInsideField",
         H + "0,,1,2,3,0,0,0,0,0,I,Na;me,P\r\n",
         0,
         true,
         0,
         false,
         {"0||1|2|3|0|0|0|0|0|I|Na|"}},
        {"CommaInNameShiftsPlace",
         H + "0,,1,2,3,0,0,0,0,0,I,A,B,Spot\r\n",
         0,
         true,
         0,
         false,
         {"0||1|2|3|0|0|0|0|0|I|A|B"}},
        {"LastLineWithoutLfIsNotReadAndMarksIncomplete",
         H + Rec(1) + "\r\n" + Rec(2),
         0,
         false,
         0,
         true,
         {RecDump(1)}},
        {"LastLineWithoutLfAfterBlankLines",
         H + Rec(1) + "\r\n\r\n\r\n" + Rec(2),
         0,
         false,
         0,
         true,
         {RecDump(1)}},
        {"LastCommentWithoutLfIsHarmless",
         H + Rec(1) + "\r\n  ; end",
         0,
         true,
         0,
         false,
         {RecDump(1)}},
        {"TrailingBlankLinesAreHarmless",
         H + Rec(1) + "\r\n\r\n\r\n",
         0,
         true,
         0,
         false,
         {RecDump(1)}},
        {"JapaneseTexts",
         H + "0,,35:33:1234,139:46:5678,21,1,1,0,0,0,RJTT,東京国際空港,ﾀﾜｰ前\r\n",
         0,
         true,
         0,
         false,
         {"0||35:33:1234|139:46:5678|21|1|1|0|0|0|RJTT|東京国際空港|ﾀﾜｰ前"}},
    };
}

INSTANTIATE_TEST_SUITE_P(Files, LoadTowerFileTest, ::testing::ValuesIn(LoadCases()),
                         testsupport::CaseName());

class LoadTowerFileLimits : public TowerFolder {};

TEST_F(LoadTowerFileLimits, LineLengthLimitIs32765Characters) {
    // Counted in characters: a Japanese place of 2 bytes per character.
    const std::string prefix = "0,,1,2,3,0,0,0,0,0,I,N,";
    std::string place;
    for (std::size_t i = prefix.size(); i < 32765; ++i)
        place += "空";
    PutText(Path("ok.dat"), kHeader + prefix + place + "\r\n");
    PutText(Path("long.dat"), kHeader + prefix + place + "x\r\n");
    TowerTable table;
    table.Recreate(kTowerSlots);
    TowerLoadResult ok = LoadTowerFile(Path("ok.dat"), table);
    EXPECT_TRUE(ok.complete);
    EXPECT_EQ(table.slots[0].Place, place);
    table.Recreate(kTowerSlots);
    TowerLoadResult bad = LoadTowerFile(Path("long.dat"), table);
    EXPECT_FALSE(bad.complete);
    EXPECT_EQ(bad.lastIndex, 0);
    EXPECT_FALSE(bad.failure.empty());
    EXPECT_TRUE(bad.badLineMessage.empty());
}

TEST_F(LoadTowerFileLimits, AtMost30001Records) {
    std::string body;
    for (int i = 0; i < kTowerSlots; ++i)
        body += Rec(i) + "\r\n";
    PutText(Path("full.dat"), kHeader + body + "; comments after the last record are fine\r\n");
    PutText(Path("over.dat"), kHeader + body + Rec(99) + "\r\n");
    TowerTable table;
    TowerLoadResult full = LoadTowerTable(Path("full.dat"), table);
    EXPECT_TRUE(full.complete);
    EXPECT_EQ(full.lastIndex, kMaxTowerIndex);
    EXPECT_EQ(Dump(table.slots[30000]), RecDump(30000));
    TowerLoadResult over = LoadTowerTable(Path("over.dat"), table);
    EXPECT_FALSE(over.complete);
    EXPECT_EQ(over.lastIndex, 0);
    EXPECT_FALSE(over.failure.empty());
    EXPECT_EQ(table.TowerLastIndex, 0);
    EXPECT_FALSE(table.LoadComplete);
}

TEST_F(LoadTowerFileLimits, MissingFileIsCreatedEmpty) {
    TowerTable table;
    TowerLoadResult r = LoadTowerTable(Path("new.dat"), table);
    EXPECT_TRUE(r.complete);
    EXPECT_EQ(r.lastIndex, 0);
    EXPECT_TRUE(Exists("new.dat"));
    EXPECT_EQ(ReadFile(Path("new.dat")), "");
    EXPECT_FALSE(table.slots[0].IsPresent());
    EXPECT_EQ(table.slots.size(), static_cast<std::size_t>(kTowerSlots));
}

TEST_F(LoadTowerFileLimits, UnreadableFilesFailWithATextNamingThem) {
    TowerTable table;
    TowerLoadResult noFolder = LoadTowerTable(Path("missing/towers.dat"), table);
    EXPECT_FALSE(noFolder.complete);
    EXPECT_NE(noFolder.failure.find(Path("missing/towers.dat")), std::string::npos);
    EXPECT_FALSE(Exists("missing"));

    std::filesystem::create_directory(temp.root() / "folder.dat");
    TowerLoadResult folder = LoadTowerTable(Path("folder.dat"), table);
    EXPECT_FALSE(folder.complete);
    EXPECT_FALSE(folder.failure.empty());

    // 0x81 0x20 is no code page 932 character.
    WriteFile(Path("bytes.dat"), kHeader + "0,,1,2,3,0,0,0,0,0,I,\x81\x20,P\r\n");
    TowerLoadResult bytes = LoadTowerTable(Path("bytes.dat"), table);
    EXPECT_FALSE(bytes.complete);
    EXPECT_FALSE(bytes.failure.empty());
    EXPECT_FALSE(table.LoadComplete);
}

TEST_F(LoadTowerFileLimits, LoadTableRecreatesAndStoresTheOutcome) {
    PutText(Path("a.dat"), kHeader + Rec(1) + "\r\n" + Rec(2) + "\r\n" + Rec(3) + "\r\n");
    PutText(Path("b.dat"),
            kHeader + Rec(7) + "\r\n" + "0,,,140:59:1234,120,1,1,0,0,0,ABCD,Name,Spot\r\n");
    TowerTable table; // the start-up table of 10001 slots
    table.slots[5].Latitude = "x";
    table.slots[5].Longitude = "y";
    table.slots[5].Altitude = "z";
    TowerLoadResult a = LoadTowerTable(Path("a.dat"), table);
    EXPECT_EQ(table.slots.size(), static_cast<std::size_t>(kTowerSlots));
    EXPECT_EQ(table.TowerLastIndex, 2);
    EXPECT_TRUE(table.LoadComplete);
    EXPECT_TRUE(a.complete);
    EXPECT_FALSE(table.slots[5].IsPresent());

    TowerLoadResult b = LoadTowerTable(Path("b.dat"), table);
    EXPECT_EQ(table.TowerLastIndex, 0);
    EXPECT_FALSE(table.LoadComplete);
    EXPECT_EQ(b.badLineMessage, "ﾃﾞｰﾀが不正です。 約5行目");
    EXPECT_EQ(Dump(table.slots[0]), RecDump(7));
    // Slots of the earlier load are gone.
    EXPECT_FALSE(table.slots[2].IsPresent());
}

// A load into a table that already holds entries leaves exactly what a load
// into a newly created table of 30001 slots leaves, slot for slot, whatever
// the earlier content and however the load ends.
TEST_F(LoadTowerFileLimits, LoadOverAUsedTableEqualsALoadIntoANewOne) {
    const std::string many = kHeader + Rec(1) + "\r\n" + Rec(2) + "\r\n" + Rec(3) + "\r\n" +
                             "a,b,c,d,e,1,2,3,4,5,f,g,h,i,j\r\n" + Rec(4) + "\r\n";
    const std::vector<std::pair<const char*, std::string>> files = {
        {"many", many},
        {"fewer", kHeader + Rec(9) + "\r\n"},
        {"empty", ""},
        {"first line only", Rec(5) + "\r\n"},
        // The third number is no number: the slot keeps what came before it.
        {"bad number",
         kHeader + Rec(6) + "\r\n" + "r1,r2,1:00:0000,2:00:0000,7,3,4,x,5,6,I,N,P\r\n"},
        {"bad line",
         kHeader + Rec(7) + "\r\n" + "0,,,140:59:1234,120,1,1,0,0,0,ABCD,Name,Spot\r\n"},
        {"short lines", kHeader + "1,2,3\r\n" + "1,2,3,4,5,6\r\n"},
        {"no last line end", kHeader + Rec(8) + "\r\n" + Rec(9)},
    };
    for (std::size_t k = 0; k < files.size(); ++k)
        PutText(Path(std::to_string(k) + ".dat"), files[k].second);

    for (std::size_t before = 0; before < files.size(); ++before) {
        for (std::size_t now = 0; now < files.size(); ++now) {
            const std::string path = Path(std::to_string(now) + ".dat");
            TowerTable used;
            LoadTowerTable(Path(std::to_string(before) + ".dat"), used);
            // Entries the data manager added beyond the file's, and a full text.
            used.slots[1].AirportName = std::string(200, 'n');
            used.slots[40].Latitude = "x";
            used.slots[kTowerSlots - 1].IsOther = 1;
            TowerLoadResult reused = LoadTowerTable(path, used);

            TowerTable fresh;
            fresh.Recreate(kTowerSlots);
            TowerLoadResult expected = LoadTowerFile(path, fresh);

            SCOPED_TRACE(std::string(files[before].first) + " then " + files[now].first);
            EXPECT_EQ(reused.lastIndex, expected.lastIndex);
            EXPECT_EQ(used.TowerLastIndex, expected.lastIndex);
            EXPECT_EQ(reused.complete, expected.complete);
            EXPECT_EQ(used.LoadComplete, expected.complete);
            EXPECT_EQ(reused.badLineMessage, expected.badLineMessage);
            EXPECT_EQ(reused.failure, expected.failure);
            ASSERT_EQ(used.slots.size(), fresh.slots.size());
            for (std::size_t i = 0; i < fresh.slots.size(); ++i) {
                if (!(used.slots[i] == fresh.slots[i])) {
                    ASSERT_EQ(Dump(used.slots[i]), Dump(fresh.slots[i])) << "slot " << i;
                }
            }
        }
    }
}

} // namespace
