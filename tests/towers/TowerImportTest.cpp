#include "TowerFolder.h"
#include "tests/support/CaseName.h"

#include "towers/TowerFile.h"
#include "towers/TowerFormat.h"
#include "towers/TowerImport.h"

using namespace tessarin;

namespace {

const std::string kDate = "2024/01/02";
const std::string CRLF = "\r\n";
const std::string IH(kTowerImportHeader);
const std::string rec1 = "0,,38:29:9999,140:59:1234,120,1,1,0,0,0,RJTT,東京国際空港,ﾀﾜｰ";
const std::string rec2 = "0,,35:00:0000,139:00:0000,5,1,0,0,0,0,RJAA,成田,展望台";
const std::string rec3 = "0,,36:00:0000,138:00:0000,7,0,0,1,0,0,,富士山,山頂";

class ImportTowerDataTest : public TowerFolder {
protected:
    std::string data, import;
    void SetUp() override {
        TowerFolder::SetUp();
        data = Path("towers.dat");
        import = Path("new.twr");
        PutText(data, TowerHeader(kDate) + rec1 + CRLF);
    }
};

TEST_F(ImportTowerDataTest, AppendsNewPositionsThatTheNextLoadReads) {
    PutText(import, IH + CRLF + rec1 + CRLF + rec2 + CRLF + rec3 + CRLF);
    ASSERT_TRUE(ImportTowerData(import, data).status);
    EXPECT_EQ(Text(data), TowerHeader(kDate) + rec1 + CRLF + rec2 + CRLF + rec3 + CRLF + CRLF);
    TowerTable t;
    TowerLoadResult r = LoadTowerTable(data, t);
    EXPECT_TRUE(r.complete) << r.failure;
    EXPECT_EQ(t.TowerLastIndex, 2);
    EXPECT_EQ(t.slots[1].AirportName, "成田");
    EXPECT_EQ(t.slots[2].Place, "山頂");
}

TEST_F(ImportTowerDataTest, SecondImportAppendsNothingAndSaveAndImportKeepOneBlankLine) {
    PutText(import, IH + CRLF + rec2 + CRLF + rec3);
    ASSERT_TRUE(ImportTowerData(import, data).status);
    const std::string once = ReadFile(data);
    ASSERT_TRUE(ImportTowerData(import, data).status);
    EXPECT_EQ(ReadFile(data), once);

    TowerTable t;
    ASSERT_TRUE(LoadTowerTable(data, t).complete);
    ASSERT_TRUE(SaveTowerFile(data, t, t.TowerLastIndex, kDate));
    const std::string saved = TowerHeader(kDate) + rec1 + CRLF + rec2 + CRLF + rec3 + CRLF;
    EXPECT_EQ(Text(data), saved);
    ASSERT_TRUE(ImportTowerData(import, data).status);
    EXPECT_EQ(Text(data), saved + CRLF);
    ASSERT_TRUE(ImportTowerData(import, data).status);
    EXPECT_EQ(Text(data), saved + CRLF);
}

TEST_F(ImportTowerDataTest, DataFileRecordsTheImportWithoutBackupOrNewDate) {
    PutText(import, IH + CRLF + rec2);
    ASSERT_TRUE(ImportTowerData(import, data).status);
    EXPECT_EQ(Text(data).substr(0, kTowerHeaderChars), TowerHeader(kDate));
    EXPECT_EQ(temp.EntryCount(), 2);
}

// Imports that fail leave the data file byte for byte as it was.
struct RefusedImport {
    const char* name;
    std::string importBytes; // raw bytes of the import file
};

void PrintTo(const RefusedImport& c, std::ostream* os) {
    *os << c.name;
}

class RefusedImportTest : public ImportTowerDataTest,
                          public ::testing::WithParamInterface<RefusedImport> {};

TEST_P(RefusedImportTest, FailsAndWritesNothing) {
    const std::string before = ReadFile(data);
    WriteFile(import, GetParam().importBytes);
    Status s = ImportTowerData(import, data).status;
    EXPECT_FALSE(s);
    EXPECT_FALSE(s.message.empty());
    EXPECT_EQ(ReadFile(data), before);
    EXPECT_EQ(temp.EntryCount(), 2);
}

std::string Cp932(const std::string& utf8) {
    return *cp932::Encode(utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedImportTest,
    ::testing::Values(
        RefusedImport{"SavedDataFile", Cp932(TowerHeader(kDate) + rec2 + CRLF)},
        RefusedImport{"ForeignFirstLine", Cp932(";-------- Other --------" + CRLF + rec2)},
        RefusedImport{"EmptyFile", ""},
        RefusedImport{"NotCp932", IH + CRLF + "0,,1,2,3,0,0,0,0,0,,\x81\x20,b" + CRLF},
        RefusedImport{"ByteOrderMarkThenNotUtf8",
                      "\xEF\xBB\xBF" + IH + CRLF + "0,,1,2,3,0,0,0,0,0,,\x93\x8C,b" + CRLF},
        RefusedImport{"Utf8WithACharacterCp932Lacks",
                      IH + CRLF + rec2 + CRLF + "0,,1,2,3,0,0,0,0,0,,ﾀﾜｰ,Café" + CRLF}),
    testsupport::CaseName());

// Import files in UTF-8 or in code page 932, whichever they are: the new
// lines reach the data file in code page 932.
struct ReadableImport {
    const char* name;
    std::string importBytes;
    std::string added; // UTF-8
};
void PrintTo(const ReadableImport& c, std::ostream* os) {
    *os << c.name;
}
class ReadableImportTest : public ImportTowerDataTest,
                           public ::testing::WithParamInterface<ReadableImport> {};
TEST_P(ReadableImportTest, AppendsTheLinesInCodePage932) {
    WriteFile(import, GetParam().importBytes);
    const ImportOutcome r = ImportTowerData(import, data);
    ASSERT_TRUE(r.status) << r.status.message;
    EXPECT_EQ(r.notice, "");
    EXPECT_EQ(ReadFile(data), Cp932(TowerHeader(kDate) + rec1 + CRLF + GetParam().added + CRLF));
}
INSTANTIATE_TEST_SUITE_P(
    Files, ReadableImportTest,
    ::testing::Values(
        ReadableImport{"Utf8", IH + CRLF + rec2 + CRLF + rec3 + CRLF, rec2 + CRLF + rec3 + CRLF},
        ReadableImport{"Utf8WithByteOrderMark",
                       "\xEF\xBB\xBF" + IH + CRLF + "0,,1,2,3,0,0,0,0,0,,a,b",
                       "0,,1,2,3,0,0,0,0,0,,a,b" + CRLF},
        // "東京" in UTF-8 (E6 9D B1 E4 BA AC) is also valid code page 932 bytes.
        ReadableImport{"Utf8AlsoCp932", IH + CRLF + "0,,1,2,3,0,0,0,0,0,,東京,x" + CRLF,
                       "0,,1,2,3,0,0,0,0,0,,東京,x" + CRLF},
        // "ﾝ幌" in code page 932 (DD 96 79) is also valid UTF-8.
        ReadableImport{"Cp932AlsoUtf8", IH + CRLF + "0,,1,2,3,0,0,0,0,0,,\xDD\x96\x79,x" + CRLF,
                       "0,,1,2,3,0,0,0,0,0,,ﾝ幌,x" + CRLF},
        ReadableImport{"Cp932", Cp932(IH + CRLF + rec2 + CRLF), rec2 + CRLF}),
    testsupport::CaseName());

TEST_F(ImportTowerDataTest, Utf8CharacterWithoutCp932FormIsNamed) {
    // Half-width katakana make the file UTF-8 for sure; "é" has no code page 932 form.
    WriteFile(import, IH + CRLF + rec2 + CRLF + "0,,1,2,3,0,0,0,0,0,,ﾀﾜｰ,Café" + CRLF);
    const std::string before = ReadFile(data);
    const ImportOutcome r = ImportTowerData(import, data);
    EXPECT_FALSE(r.status);
    const std::string line = "Shift_JIS (ｺｰﾄﾞﾍﾟｰｼﾞ 932) で表せない文字「é」(U+00E9) があります。";
    EXPECT_EQ(r.notice, line);
    EXPECT_EQ(r.status.message, "ｲﾝﾎﾟｰﾄできませんでした。\r" + import + "\r" + line);
    EXPECT_EQ(ReadFile(data), before);
    EXPECT_EQ(temp.EntryCount(), 2);

    // A character beyond the Basic Multilingual Plane is named whole.
    WriteFile(import, IH + CRLF + "0,,1,2,3,0,0,0,0,0,,ﾀﾜｰ,\xF0\x9F\x97\xBC" + CRLF);
    EXPECT_EQ(ImportTowerData(import, data).notice,
              "Shift_JIS (ｺｰﾄﾞﾍﾟｰｼﾞ 932) で表せない文字「\xF0\x9F\x97\xBC」(U+1F5FC) があります。");
    EXPECT_EQ(ReadFile(data), before);
}

TEST_F(ImportTowerDataTest, ByteOrderMarkBeforeBytesThatAreNotUtf8IsSaidSo) {
    WriteFile(import, "\xEF\xBB\xBF" + IH + CRLF + "0,,1,2,3,0,0,0,0,0,,\x93\x8C,b" + CRLF);
    const ImportOutcome r = ImportTowerData(import, data);
    EXPECT_FALSE(r.status);
    EXPECT_EQ(r.status.message,
              "ｲﾝﾎﾟｰﾄできませんでした。\r" + import + "\rUTF-8 として読めないﾊﾞｲﾄがあります。");
    EXPECT_EQ(r.notice, "");
}

TEST_F(ImportTowerDataTest, MissingImportFileFailsAndIsNotCreated) {
    const std::string before = ReadFile(data);
    EXPECT_FALSE(ImportTowerData(Path("missing.twr"), data).status);
    EXPECT_FALSE(Exists("missing.twr"));
    EXPECT_EQ(ReadFile(data), before);
}

TEST_F(ImportTowerDataTest, MissingDataFileFailsAndIsLeftEmpty) {
    PutText(import, IH + CRLF + rec2);
    EXPECT_FALSE(ImportTowerData(import, Path("other.dat")).status);
    EXPECT_TRUE(Exists("other.dat"));
    EXPECT_EQ(ReadFile(Path("other.dat")), "");
    WriteFile(Path("empty.dat"), "");
    EXPECT_FALSE(ImportTowerData(import, Path("empty.dat")).status);
    EXPECT_EQ(ReadFile(Path("empty.dat")), "");
}

TEST_F(ImportTowerDataTest, FailedWriteLeavesTheDataFileIntact) {
    PutText(import, IH + CRLF + rec2);
    const std::string before = ReadFile(data);
    Status s;
    InReadOnlyFolder([&] { s = ImportTowerData(import, data).status; });
    EXPECT_FALSE(s);
    EXPECT_NE(s.message.find(data), std::string::npos) << s.message;
    EXPECT_EQ(ReadFile(data), before);
    EXPECT_EQ(temp.EntryCount(), 2);
}

} // namespace
