#include "settings/IniFile.h"

#include "SettingsFiles.h"
#include "tests/support/CaseName.h"
#include "tests/support/Files.h"
#include "tests/support/OrdinaryUser.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>

using namespace tessarin;
using namespace tessarin::testing;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

// A record whose every field differs from what kSampleIni holds.
AppSettings Sentinel() {
    AppSettings s;
    s.FILENAME = "old.dat";
    s.IMPEXT = "old";
    s.STTSELECT = s.WINDOWMODE = s.FSSETFOCUS = s.DEBUGMODE = 9;
    s.VIEWCUTDIST = s.VIEWMINDIST = s.OFFSETDIST = s.LONGVIEWRATE = 9;
    s.WINDOWTOP = s.WINDOWLEFT = s.VIEWINT = s.VIEWCUTALT = 9;
    s.GNDMINALT = s.GNDPLUSALT = s.LONGVIEWINT = 9;
    return s;
}

class Settings : public SettingsFolder {
protected:
    void PutText(const std::string& utf8) { WriteFile(Path(), Cp932(utf8)); }
};

TEST_F(Settings, LoadsEveryField) {
    PutText(kSampleIni);
    AppSettings s = Sentinel();
    ASSERT_TRUE(LoadSettings(Path(), s));
    EXPECT_EQ(s.FILENAME, "towers.dat");
    EXPECT_EQ(s.IMPEXT, "dat");
    EXPECT_EQ(s.STTSELECT, 2);
    EXPECT_EQ(s.WINDOWTOP, 1200);
    EXPECT_EQ(s.WINDOWLEFT, 1500);
    EXPECT_EQ(s.WINDOWMODE, 1);
    EXPECT_EQ(s.FSSETFOCUS, 1);
    EXPECT_EQ(s.DEBUGMODE, kDebugModeOn);
    EXPECT_EQ(s.VIEWINT, 14000);
    EXPECT_EQ(s.VIEWCUTDIST, 5);
    EXPECT_EQ(s.VIEWCUTALT, 1500);
    EXPECT_EQ(s.VIEWMINDIST, 100);
    EXPECT_EQ(s.GNDMINALT, -20);
    EXPECT_EQ(s.GNDPLUSALT, 50);
    EXPECT_EQ(s.OFFSETDIST, 200);
    EXPECT_EQ(s.LONGVIEWRATE, 2);
    EXPECT_EQ(s.LONGVIEWINT, 30000);
}

// The zoom's keys came later: a file without them gives the defaults (the
// zoom on, a quarter of the width, the length from the simulator's
// aircraft); a bad value is told as any other key's (see OptionalKeysTest).
TEST_F(Settings, ZoomKeysAreOptional) {
    PutText(kSampleIni);
    AppSettings s;
    ASSERT_TRUE(LoadSettings(Path(), s));
    EXPECT_EQ(s.AUTOZOOM, 1);
    EXPECT_EQ(s.ZOOMSHARE, 25);
    EXPECT_EQ(s.ZOOMLENGTH, 0);

    PutText(Replaced(kSampleIni, "LONGVIEWINT=30000\r\n",
                     "LONGVIEWINT=30000\r\nAUTOZOOM=0\r\nZOOMSHARE=40\r\nZOOMLENGTH=180\r\n"));
    ASSERT_TRUE(LoadSettings(Path(), s));
    EXPECT_EQ(s.AUTOZOOM, 0);
    EXPECT_EQ(s.ZOOMSHARE, 40);
    EXPECT_EQ(s.ZOOMLENGTH, 180);
}

// The zoom switched off in the options dialog is written; a file without the
// key keeps its bytes while the zoom stays on.
TEST_F(Settings, AutozoomIsWrittenWhenOffOrAlreadyThere) {
    PutText(kSampleIni);
    AppSettings s;
    ASSERT_TRUE(LoadSettings(Path(), s));
    SaveSettings(Path(), s);
    EXPECT_EQ(ReadFile(Path()), Cp932(kSampleIni));
    s.AUTOZOOM = 0;
    SaveSettings(Path(), s);
    AppSettings back;
    ASSERT_TRUE(LoadSettings(Path(), back));
    EXPECT_EQ(back.AUTOZOOM, 0);
    s.AUTOZOOM = 1;
    SaveSettings(Path(), s);
    ASSERT_TRUE(LoadSettings(Path(), back));
    EXPECT_EQ(back.AUTOZOOM, 1);
}

// ---- Loads that succeed with particular values ----------------------------

struct LoadCase {
    const char* name;
    std::string from, to;
    void (*check)(const AppSettings&);
};

class LoadVariant : public Settings, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadVariant, Succeeds) {
    PutText(Replaced(kSampleIni, GetParam().from, GetParam().to));
    AppSettings s = Sentinel();
    ASSERT_TRUE(LoadSettings(Path(), s));
    GetParam().check(s);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoadVariant,
    ::testing::Values(
        LoadCase{"CommentAfterNumber", "VIEWINT=14000", "VIEWINT=14000 ;切替え間隔",
                 [](const AppSettings& s) { EXPECT_EQ(s.VIEWINT, 14000); }},
        LoadCase{"SpacesAroundNumber", "VIEWINT=14000", "VIEWINT=  14000  ",
                 [](const AppSettings& s) { EXPECT_EQ(s.VIEWINT, 14000); }},
        LoadCase{"HalfRoundsDownToEven", "VIEWINT=14000", "VIEWINT=14000.5",
                 [](const AppSettings& s) { EXPECT_EQ(s.VIEWINT, 14000); }},
        LoadCase{"HalfRoundsUpToEven", "VIEWINT=14000", "VIEWINT=14001.5",
                 [](const AppSettings& s) { EXPECT_EQ(s.VIEWINT, 14002); }},
        LoadCase{"SixteenBitEdges", "VIEWCUTDIST=5", "VIEWCUTDIST=-32768",
                 [](const AppSettings& s) { EXPECT_EQ(s.VIEWCUTDIST, -32768); }},
        LoadCase{"ThirtyTwoBitEdges", "WINDOWTOP=1200", "WINDOWTOP=2147483647",
                 [](const AppSettings& s) { EXPECT_EQ(s.WINDOWTOP, 2147483647); }},
        LoadCase{"FileNameKeepsSpaceBeforeComment", "FILENAME=towers.dat",
                 "FILENAME=my towers.dat ;データ",
                 [](const AppSettings& s) { EXPECT_EQ(s.FILENAME, "my towers.dat "); }},
        LoadCase{"JapaneseFileName", "FILENAME=towers.dat", "FILENAME=タワー.dat",
                 [](const AppSettings& s) { EXPECT_EQ(s.FILENAME, "タワー.dat"); }},
        LoadCase{"MissingFileNameReadsEmpty", "FILENAME=towers.dat\r\n", "",
                 [](const AppSettings& s) { EXPECT_EQ(s.FILENAME, ""); }},
        LoadCase{"MissingImpExtReadsEmpty", "IMPEXT=dat\r\n", "",
                 [](const AppSettings& s) { EXPECT_EQ(s.IMPEXT, ""); }},
        LoadCase{"DebugModeOtherValue", "DEBUGMODE=324", "DEBUGMODE=1",
                 [](const AppSettings& s) {
                     EXPECT_EQ(s.DEBUGMODE, 1);
                     EXPECT_NE(s.DEBUGMODE, kDebugModeOn);
                 }},
        LoadCase{"LongViewIntBeforeViewInt", "VIEWINT=14000\r\n",
                 "LONGVIEWINT=30000\r\nVIEWINT=13000\r\n",
                 [](const AppSettings& s) {
                     EXPECT_EQ(s.VIEWINT, 13000);
                     EXPECT_EQ(s.LONGVIEWINT, 30000);
                 }},
        LoadCase{"SectionsInAnyOrder", "[DATAFILE]\r\nFILENAME=towers.dat\r\nIMPEXT=dat\r\n", "",
                 [](const AppSettings& s) { EXPECT_EQ(s.IMPEXT, ""); }}),
    testsupport::CaseName());

// ---- Loads that fail -------------------------------------------------------

struct FailCase {
    const char* name;
    std::string bytes; // file content as on disk
};

std::string Sample(const std::string& from, const std::string& to) {
    return Cp932(Replaced(kSampleIni, from, to));
}

std::string PaddedSample() {
    std::string pad = ";";
    for (int i = 0; i < 33000; ++i)
        pad += "x";
    return Cp932(pad + "\r\n" + kSampleIni);
}

class LoadFailure : public Settings, public ::testing::WithParamInterface<FailCase> {};

TEST_P(LoadFailure, ReturnsFalse) {
    WriteFile(Path(), GetParam().bytes);
    AppSettings s = Sentinel();
    EXPECT_FALSE(LoadSettings(Path(), s));
    // The last field is read last: a failure never reaches it.
    EXPECT_EQ(s.IMPEXT, "old");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoadFailure,
    ::testing::Values(
        FailCase{"EmptyFile", ""}, FailCase{"LowerCaseKey", Sample("VIEWINT=", "viewint=")},
        FailCase{"SixteenBitOverflow", Sample("VIEWCUTDIST=5", "VIEWCUTDIST=40000")},
        FailCase{"HalfPastSixteenBits", Sample("OFFSETDIST=200", "OFFSETDIST=32767.5")},
        FailCase{"ThirtyTwoBitOverflow", Sample("VIEWINT=14000", "VIEWINT=2147483648")},
        FailCase{"EmptyNumber", Sample("VIEWINT=14000", "VIEWINT=")},
        FailCase{"SpacesOnly", Sample("VIEWINT=14000", "VIEWINT=   ")},
        FailCase{"NotANumber", Sample("VIEWINT=14000", "VIEWINT=14s")},
        FailCase{"MissingKey", Sample("LONGVIEWRATE=2\r\n", "")},
        FailCase{"MissingSection", Sample("[DEBUG]\r\nDEBUGMODE=324\r\n", "")},
        FailCase{"NoEof", Sample("[SIMULATOR]\r\nHOST=127.0.0.1\r\nPORT=5401 "
                                 ";ﾎﾟｰﾄ番号\r\n[EOF]\r\n",
                                 "")},
        FailCase{"BeyondPositionLimit", PaddedSample()},
        FailCase{"NotCodePage932", Cp932(kSampleIni) + "\x81\x20"},
        FailCase{"LfLineEnds",
                 Cp932(Replaced(Replaced(kSampleIni, "\r\n[DEFAULT]\r\n", "\n[DEFAULT]\n"),
                                "\r\n[DEBUG]\r\n", "\n[DEBUG]\n"))}),
    testsupport::CaseName());

TEST_F(Settings, MissingFileFails) {
    AppSettings s = Sentinel();
    EXPECT_FALSE(LoadSettings(Path("none.ini"), s));
    EXPECT_EQ(s.FILENAME, "old.dat");
}

TEST_F(Settings, EmptyFileLeavesTheRecordAlone) {
    WriteFile(Path(), "");
    AppSettings s = Sentinel();
    EXPECT_FALSE(LoadSettings(Path(), s));
    EXPECT_EQ(s.FILENAME, "old.dat");
    EXPECT_EQ(s.STTSELECT, 9);
}

TEST_F(Settings, FailedLoadRefreshesOnlyTheFieldsBeforeTheFailure) {
    PutText(Replaced(kSampleIni, "VIEWCUTALT=1500", "VIEWCUTALT=abc"));
    AppSettings s = Sentinel();
    EXPECT_FALSE(LoadSettings(Path(), s));
    // Read before VIEWCUTALT: refreshed.
    EXPECT_EQ(s.FILENAME, "towers.dat");
    EXPECT_EQ(s.STTSELECT, 2);
    EXPECT_EQ(s.WINDOWTOP, 1200);
    EXPECT_EQ(s.WINDOWLEFT, 1500);
    EXPECT_EQ(s.FSSETFOCUS, 1);
    EXPECT_EQ(s.WINDOWMODE, 1);
    EXPECT_EQ(s.DEBUGMODE, 324);
    EXPECT_EQ(s.VIEWINT, 14000);
    EXPECT_EQ(s.VIEWCUTDIST, 5);
    // VIEWCUTALT and everything after it: as before.
    EXPECT_EQ(s.VIEWCUTALT, 9);
    EXPECT_EQ(s.VIEWMINDIST, 9);
    EXPECT_EQ(s.GNDMINALT, 9);
    EXPECT_EQ(s.GNDPLUSALT, 9);
    EXPECT_EQ(s.OFFSETDIST, 9);
    EXPECT_EQ(s.LONGVIEWRATE, 9);
    EXPECT_EQ(s.LONGVIEWINT, 9);
    EXPECT_EQ(s.IMPEXT, "old");
}

TEST_F(Settings, SectionsAndKeysInAnyOrder) {
    const std::string dataFile = "[DATAFILE]\r\nFILENAME=towers.dat\r\nIMPEXT=dat\r\n\r\n";
    std::string text = Replaced(kSampleIni, dataFile, "");
    text = Replaced(text, "[EOF]", "[DATAFILE]\r\nIMPEXT=x\r\nFILENAME=y.dat\r\n[EOF]");
    text = Replaced(text, "STTSELECT=2\r\n", "");
    text = Replaced(text, "FSSETFOCUS=1\r\n", "FSSETFOCUS=1\r\nSTTSELECT=3\r\n");
    PutText(text);
    AppSettings s = Sentinel();
    ASSERT_TRUE(LoadSettings(Path(), s));
    EXPECT_EQ(s.FILENAME, "y.dat");
    EXPECT_EQ(s.IMPEXT, "x");
    EXPECT_EQ(s.STTSELECT, 3);
    EXPECT_EQ(s.LONGVIEWINT, 30000);
}

TEST_F(Settings, WindowModeIsReadAfterFsSetFocus) {
    // Both broken: the one read first decides which fields were refreshed.
    PutText(Replaced(Replaced(kSampleIni, "FSSETFOCUS=1", "FSSETFOCUS=x"), "WINDOWMODE=1",
                     "WINDOWMODE=x"));
    AppSettings s = Sentinel();
    EXPECT_FALSE(LoadSettings(Path(), s));
    EXPECT_EQ(s.WINDOWLEFT, 1500);
    EXPECT_EQ(s.FSSETFOCUS, 9);
    EXPECT_EQ(s.WINDOWMODE, 9);
}

// ---- Saves ---------------------------------------------------------------

AppSettings SampleRecord() {
    AppSettings s;
    s.FILENAME = "towers.dat";
    s.IMPEXT = "dat";
    s.STTSELECT = 2;
    s.WINDOWTOP = 1200;
    s.WINDOWLEFT = 1500;
    s.WINDOWMODE = 1;
    s.FSSETFOCUS = 1;
    s.DEBUGMODE = 324;
    s.VIEWINT = 14000;
    s.VIEWCUTDIST = 5;
    s.VIEWCUTALT = 1500;
    s.VIEWMINDIST = 100;
    s.GNDMINALT = -20;
    s.GNDPLUSALT = 50;
    s.OFFSETDIST = 200;
    s.LONGVIEWRATE = 2;
    s.LONGVIEWINT = 30000;
    return s;
}

// "≒" written with its NEC code 0x8790 and "纊" with its NEC-selected IBM code
// 0xED40; both decode to characters whose usual code is another one.
const std::string kNecCommentLine = ";\x87\x90 \xED\x40\r\n";

TEST_F(Settings, LoadAndSaveRoundTripByteForByte) {
    const std::string bytes =
        Cp932(Replaced(kSampleIni, "[DEBUG]\r\n", "[DEBUG]\r\n")) + "; after the end\r\n";
    const std::string withNec = Replaced(bytes, "[DEBUG]\r\n", "[DEBUG]\r\n" + kNecCommentLine);
    WriteFile(Path(), withNec);
    AppSettings s;
    ASSERT_TRUE(LoadSettings(Path(), s));
    SaveSettings(Path(), s);
    EXPECT_EQ(ReadFile(Path()), withNec);
}

TEST_F(Settings, LinesThatDecodeAlikeKeepTheirOwnBytes) {
    // The same comment twice, once with the NEC code of "≒" and once with its
    // usual code: each line comes out with the bytes it had.
    const std::string necFirst = ";\x87\x90\r\n;\x81\xE0\r\n";
    const std::string usualFirst = ";\x81\xE0\r\n;\x87\x90\r\n";
    for (const std::string& lines : {necFirst, usualFirst}) {
        const std::string bytes = Replaced(Cp932(kSampleIni), "[DEBUG]\r\n", "[DEBUG]\r\n" + lines);
        WriteFile(Path(), bytes);
        AppSettings s;
        ASSERT_TRUE(LoadSettings(Path(), s));
        SaveSettings(Path(), s);
        EXPECT_EQ(ReadFile(Path()), bytes);
    }
}

TEST_F(Settings, SaveRewritesOnlyTheWritableKeys) {
    PutText(Replaced(kSampleIni, "DEBUGMODE=324", "DEBUGMODE=324 ;デバッグ"));
    AppSettings s = SampleRecord();
    s.FILENAME = "other.dat"; // never written
    s.DEBUGMODE = 0;          // never written
    s.GNDMINALT = 7;          // never written
    s.WINDOWTOP = -300;
    s.VIEWINT = 20000;
    s.LONGVIEWRATE = 8;
    SaveSettings(Path(), s);
    std::string expected = Replaced(kSampleIni, "DEBUGMODE=324", "DEBUGMODE=324 ;デバッグ");
    expected = Replaced(expected, "WINDOWTOP=1200", "WINDOWTOP=-300");
    expected = Replaced(expected, "VIEWINT=14000", "VIEWINT=20000");
    expected = Replaced(expected, "LONGVIEWRATE=2", "LONGVIEWRATE=8");
    EXPECT_EQ(ReadFile(Path()), Cp932(expected));
}

struct SaveCase {
    const char* name;
    std::string before;
    std::string after;
};

class SaveVariant : public Settings, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveVariant, WritesTheExpectedText) {
    PutText(GetParam().before);
    SaveSettings(Path(), SampleRecord());
    EXPECT_EQ(ReadFile(Path()), Cp932(GetParam().after));
}

const std::string kOrvaneKeys = "VIEWINT=14000\r\nVIEWCUTDIST=5\r\nVIEWCUTALT=1500\r\n"
                                "VIEWMINDIST=100\r\nOFFSETDIST=200\r\nLONGVIEWINT=30000\r\n"
                                "LONGVIEWRATE=2\r\n";
const std::string kDefaultKeys =
    "STTSELECT=2\r\nWINDOWTOP=1200\r\nWINDOWLEFT=1500\r\nWINDOWMODE=1\r\nFSSETFOCUS=1\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveVariant,
    ::testing::Values(
        SaveCase{"CommentOnWrittenKeyGoes",
                 Replaced(kSampleIni, "VIEWINT=14000", "VIEWINT=14000 ;ms"), kSampleIni},
        SaveCase{"MissingKeyLastInItsSection", Replaced(kSampleIni, "LONGVIEWRATE=2\r\n", ""),
                 Replaced(Replaced(kSampleIni, "LONGVIEWRATE=2\r\n", ""), "[SIMULATOR]",
                          "LONGVIEWRATE=2\r\n[SIMULATOR]")},
        SaveCase{"NoDefaultSectionAndNoEof",
                 "[DATAFILE]\r\nFILENAME=a\r\n[ORVANECHANGE]\r\n" + kOrvaneKeys + ";end",
                 "[DATAFILE]\r\nFILENAME=a\r\n[ORVANECHANGE]\r\n" + kOrvaneKeys +
                     ";end\r\n[DEFAULT]\r\n" + kDefaultKeys + "[EOF]\r\n"},
        SaveCase{"BothSectionsMissing", "[DATAFILE]\r\nFILENAME=a\r\n[EOF]\r\n",
                 "[DATAFILE]\r\nFILENAME=a\r\n[DEFAULT]\r\n" + kDefaultKeys + "[ORVANECHANGE]\r\n" +
                     kOrvaneKeys + "[EOF]\r\n"},
        SaveCase{"TrimsSpacesAndLineEnds", "  " + kSampleIni + "\r\n\r\n  ", kSampleIni},
        SaveCase{"AddsTheFinalLineEnd", Replaced(kSampleIni, "[EOF]\r\n", "[EOF]"), kSampleIni},
        SaveCase{"OnlyOneTrim", kSampleIni + " \r\n", kSampleIni + " \r\n"}),
    testsupport::CaseName());

TEST_F(Settings, HalfValueIsSavedRounded) {
    PutText(Replaced(kSampleIni, "VIEWINT=14000", "VIEWINT=14000.5"));
    AppSettings s;
    ASSERT_TRUE(LoadSettings(Path(), s));
    SaveSettings(Path(), s);
    EXPECT_EQ(ReadFile(Path()), Cp932(kSampleIni));
}

TEST_F(Settings, SaveNeverCreatesOrFillsTheFile) {
    SaveSettings(Path(), SampleRecord());
    EXPECT_FALSE(std::filesystem::exists(Path()));
    WriteFile(Path(), "");
    SaveSettings(Path(), SampleRecord());
    EXPECT_EQ(ReadFile(Path()), "");
}

TEST_F(Settings, SaveLeavesAnUndecodableFileAlone) {
    const std::string bytes = Cp932(kSampleIni) + "\x81\x20\r\n";
    WriteFile(Path(), bytes);
    AppSettings s = SampleRecord();
    s.VIEWINT = 5000;
    SaveSettings(Path(), s);
    EXPECT_EQ(ReadFile(Path()), bytes);
}

TEST_F(Settings, SaveLeavesAFileBeyondThePositionLimitAlone) {
    const std::string bytes = PaddedSample();
    WriteFile(Path(), bytes);
    AppSettings s = SampleRecord();
    s.VIEWINT = 5000;
    SaveSettings(Path(), s);
    EXPECT_EQ(ReadFile(Path()), bytes);
}

TEST_F(Settings, SaveIntoReadOnlyFolderLeavesTheOldFile) {
    PutText(kSampleIni);
    namespace fs = std::filesystem;
    fs::permissions(Path(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::others_read);
    temp.MakeReadOnly();
    AppSettings s = SampleRecord();
    s.VIEWINT = 5000;
    testsupport::AsOrdinaryUser([&] { SaveSettings(Path(), s); });
    EXPECT_EQ(ReadFile(Path()), Cp932(kSampleIni));
}

TEST_F(Settings, SaveThatCannotBeWrittenWholeLeavesTheOldFile) {
    // A file size limit below the new content stands in for a full disk.
    PutText(kSampleIni);
    AppSettings s = SampleRecord();
    s.VIEWINT = 5000;
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    SaveSettings(Path(), s);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(ReadFile(Path()), Cp932(kSampleIni));
    EXPECT_EQ(temp.EntryCount(), 1);
}

} // namespace
