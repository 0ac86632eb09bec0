#include "FlightGearFixture.h"

#include "towers/FlightGearImport.h"
#include "towers/FlightGearPlaces.h"
#include "towers/TowerFile.h"

using namespace tessarin;
namespace fx = flightgear_fixture;

namespace {

const std::string CRLF = "\r\n";
const std::string kTokyo = "0,,38:29:9999,140:59:1234,120,1,1,0,0,0,RJTT,東京国際空港,ﾀﾜｰ";
// Holds the position of RJAA's first viewpoint: that spot is already there.
const std::string kNarita = "0,,35:45:0000,140:22:5000,191,1,1,0,0,0,RJAA,成田,管制塔";

std::string SpotLines(std::size_t from = 0) {
    std::string text;
    for (std::size_t i = from; i < std::size(fx::kSpotLines); ++i) {
        if (i != 1) // RJAA's first viewpoint is in the data file
            text += std::string(fx::kSpotLines[i]) + CRLF;
    }
    return text;
}

class FlightGearImportTest : public TowerFolder {
protected:
    std::string data, backup, apt;
    FlightGearPlaces places;
    void SetUp() override {
        TowerFolder::SetUp();
        data = Path("towers.dat");
        backup = Path("towers.bak");
        apt = Path("world.txt"); // recognised by its content, whatever its name
        PutText(data, TowerHeader("2024/01/02") + kTokyo + CRLF + kNarita + CRLF);
        fx::PutScenery(temp.root() / "custom", temp.root() / "TerraSync");
        places.sceneryFolders = {Path("custom"), Path("TerraSync"), Path("missing")};
    }
    ImportOutcome Import(FlightGearFileKind kind, const std::string& source) {
        FlightGearImport job(kind, source, data, places);
        return job.RunToEnd();
    }
};

struct AptFileCase {
    const char* name;
    std::string bytes;
};
class AptDatFiles : public FlightGearImportTest,
                    public ::testing::WithParamInterface<AptFileCase> {};

TEST_P(AptDatFiles, GiveOneAirportRecordPerViewpointWithTheTwrXmlFirst) {
    WriteFile(apt, GetParam().bytes);
    ASSERT_EQ(DetectFlightGearFile(apt), FlightGearFileKind::AptDat);
    const std::string before = ReadFile(data);
    const ImportOutcome r = Import(FlightGearFileKind::AptDat, apt);
    ASSERT_TRUE(r.status) << r.status.message;
    EXPECT_EQ(r.added, 6); // EGXX at -0.5 degrees among them
    EXPECT_EQ(r.known, 1);
    EXPECT_EQ(Text(data),
              TowerHeader("2024/01/02") + kTokyo + CRLF + kNarita + CRLF + SpotLines() + CRLF);
    EXPECT_EQ(ReadFile(backup), before);

    // The loader reads every field as written: no comma or semicolon split one.
    TowerTable t;
    const TowerLoadResult load = LoadTowerTable(data, t);
    ASSERT_TRUE(load.complete) << load.failure << load.badLineMessage;
    ASSERT_EQ(t.TowerLastIndex, 7);
    EXPECT_EQ(t.slots[5].AirportId, "LFXX");
    EXPECT_EQ(t.slots[5].AirportName, "Aerodrome 10° Est");
    EXPECT_EQ(t.slots[5].Place, "Tour， Nord； Est");
    EXPECT_EQ(t.slots[5].IsAirport, 1);
    EXPECT_EQ(t.slots[5].IsFavorite, 0);
    EXPECT_EQ(t.slots[5].IsOther, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, AptDatFiles,
    ::testing::Values(AptFileCase{"lf", fx::AptDat()}, AptFileCase{"crlf", fx::AptDat("\r\n")},
                      AptFileCase{"gzip", fx::Gzip(fx::AptDat())},
                      AptFileCase{"gzip_crlf", fx::Gzip(fx::AptDat("\r\n"))},
                      AptFileCase{"cr", fx::AptDat("\r")},
                      AptFileCase{"gzip_cr", fx::Gzip(fx::AptDat("\r"))},
                      AptFileCase{"two_gzip_members", fx::Gzip(fx::AptDat().substr(0, 300)) +
                                                          fx::Gzip(fx::AptDat().substr(300))}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlightGearImportTest, WithoutTwrXmlTheViewpointOfAptDatCounts) {
    places.sceneryFolders = {Path("missing")};
    WriteFile(apt, fx::AptDat());
    const ImportOutcome r = Import(FlightGearFileKind::AptDat, apt);
    ASSERT_TRUE(r.status) << r.status.message;
    EXPECT_EQ(r.added, 5); // XTWR has no viewpoint without its twr.xml
    const std::string text = Text(data);
    EXPECT_NE(text.find("0,,21:19:0472,-157:54:9618,63,0,1,0,0,0,PHNL,Honolulu Intl,Tower "
                        "Viewpoint\r\n"),
              std::string::npos);
    EXPECT_EQ(text.find("XTWR"), std::string::npos);
}

TEST_F(FlightGearImportTest, ASecondImportAddsNothingAndLeavesBothFiles) {
    WriteFile(apt, fx::AptDat());
    ASSERT_TRUE(Import(FlightGearFileKind::AptDat, apt).status);
    const std::string once = ReadFile(data);
    const std::string kept = ReadFile(backup);
    const ImportOutcome again = Import(FlightGearFileKind::AptDat, apt);
    ASSERT_TRUE(again.status) << again.status.message;
    EXPECT_EQ(again.added, 0);
    EXPECT_EQ(again.known, 7);
    EXPECT_EQ(ReadFile(data), once);
    EXPECT_EQ(ReadFile(backup), kept);
}

TEST_F(FlightGearImportTest, NothingIsWrittenBeforeTheLastStep) {
    // Cancelling means the steps stop: whenever that is, the files are untouched.
    WriteFile(apt, fx::Gzip(fx::AptDat()));
    const std::string before = ReadFile(data);
    FlightGearImport job(FlightGearFileKind::AptDat, apt, data, places);
    int steps = 0;
    while (job.Step()) {
        ++steps;
        ASSERT_EQ(ReadFile(data), before) << "after step " << steps;
        ASSERT_FALSE(Exists("towers.bak"));
    }
    EXPECT_GT(steps, 1);
    EXPECT_TRUE(job.Outcome().status);
    EXPECT_NE(ReadFile(data), before);
}

struct BrokenCase {
    const char* name;
    std::string bytes;
};
class BrokenAptDat : public FlightGearImportTest,
                     public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenAptDat, FailsAndWritesNothing) {
    WriteFile(apt, GetParam().bytes);
    const std::string before = ReadFile(data);
    const ImportOutcome r = Import(FlightGearFileKind::AptDat, apt);
    EXPECT_FALSE(r.status);
    EXPECT_FALSE(r.overLimit);
    EXPECT_EQ(ReadFile(data), before);
    EXPECT_FALSE(Exists("towers.bak"));
}

const std::string kGzipped = fx::Gzip(fx::AptDat());
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenAptDat,
    ::testing::Values(
        BrokenCase{"gzip_cut_in_half", kGzipped.substr(0, kGzipped.size() / 2)},
        BrokenCase{"gzip_without_its_trailer", kGzipped.substr(0, kGzipped.size() - 4)},
        BrokenCase{"gzip_with_a_damaged_byte",
                   kGzipped.substr(0, 40) + std::string(1, static_cast<char>(kGzipped[40] ^ 0x55)) +
                       kGzipped.substr(41)},
        BrokenCase{"no_version_line", "I\n"},
        BrokenCase{"a_tessarin_import_file",
                   ";-------- TowerDataFile Ver1.0 for Tessarin --------\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlightGearImportTest, AMissingFileFails) {
    const ImportOutcome r = Import(FlightGearFileKind::AptDat, Path("none.dat.gz"));
    EXPECT_FALSE(r.status);
}

struct LimitCase {
    int records; // in the data file before the import
    bool over;
};
class RecordLimit : public FlightGearImportTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(RecordLimit, ATableOverTheLimitGetsNothing) {
    // The import adds 7 records (RJAA is not in this data file); the table holds 30001.
    std::string text = TowerHeader("2024/01/02");
    for (int i = 0; i < GetParam().records; ++i)
        text += "0,,1:00:0000,2:00:0000," + std::to_string(i) + ",0,1,0,0,0,X,Y,Z\r\n";
    PutText(data, text);
    WriteFile(apt, fx::AptDat());
    const std::string before = ReadFile(data);
    const ImportOutcome r = Import(FlightGearFileKind::AptDat, apt);
    EXPECT_EQ(r.overLimit, GetParam().over);
    EXPECT_EQ(static_cast<bool>(r.status), !GetParam().over);
    if (GetParam().over) {
        EXPECT_EQ(r.recordsAfter, GetParam().records + 7);
        EXPECT_EQ(ReadFile(data), before);
    } else {
        TowerTable t;
        ASSERT_TRUE(LoadTowerTable(data, t).complete);
        EXPECT_EQ(t.TowerLastIndex, 30000);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, RecordLimit,
                         ::testing::Values(LimitCase{29994, false}, LimitCase{29995, true}));

TEST_F(FlightGearImportTest, AMissingDataFileIsStartedAndFilled) {
    std::filesystem::remove(data);
    WriteFile(apt, fx::AptDat());
    const ImportOutcome r = Import(FlightGearFileKind::AptDat, apt);
    ASSERT_TRUE(r.status) << r.status.message;
    EXPECT_EQ(r.added, 7);
    TowerTable t;
    ASSERT_TRUE(LoadTowerTable(data, t).complete);
    EXPECT_EQ(t.TowerLastIndex, 6);
    EXPECT_EQ(t.slots[0].AirportId, "PHNL");
}

// --- a folder of twr.xml files ------------------------------------------------

class TwrFolderImport : public FlightGearImportTest {
protected:
    std::string AnyTwr() const { return Path("TerraSync/Airports/X/T/W/XTWR.twr.xml"); }
};

TEST_F(TwrFolderImport, TakesNamesAndElevationsFromAptDat) {
    WriteFile(apt, fx::Gzip(fx::AptDat()));
    places.aptDatFiles = {Path("no-such-apt.dat.gz"), apt};
    ASSERT_EQ(DetectFlightGearFile(AnyTwr()), FlightGearFileKind::TwrXml);
    const ImportOutcome r = Import(FlightGearFileKind::TwrXml, AnyTwr());
    ASSERT_TRUE(r.status) << r.status.message;
    EXPECT_EQ(r.added, 3); // PHNL, RJAA (not in I/C/A layout: still one of the folder's) and XTWR
    EXPECT_EQ(Text(data), TowerHeader("2024/01/02") + kTokyo + CRLF + kNarita + CRLF +
                              "0,,1:00:0000,1:00:0000,16,0,1,0,0,0,PHNL,Honolulu Intl,Tower "
                              "Viewpoint\r\n"
                              "0,,2:00:0000,2:00:0000,148,0,1,0,0,0,RJAA,NARITA INTL,ATC Tower\r\n"
                              "0,,10:06:0000,20:12:0000,70,0,1,0,0,0,XTWR,Twr Only Field,\r\n" +
                              CRLF);
}

TEST_F(TwrFolderImport, WithoutAptDatGivesIdAsNameAndPositionAlone) {
    places.aptDatFiles = {Path("no-such-apt.dat.gz")};
    const ImportOutcome r = Import(FlightGearFileKind::TwrXml, AnyTwr());
    ASSERT_TRUE(r.status) << r.status.message;
    const std::string text = Text(data);
    EXPECT_NE(text.find("0,,10:06:0000,20:12:0000,10,0,1,0,0,0,XTWR,XTWR,\r\n"), std::string::npos);
    EXPECT_NE(text.find("0,,1:00:0000,1:00:0000,3,0,1,0,0,0,PHNL,PHNL,\r\n"), std::string::npos);
}

// A twr.xml beside the picked one: up to 1 MiB it is read, past that the
// import fails and writes nothing.
struct SizeCase {
    const char* name;
    std::size_t bytes;
    bool imported;
};
class TwrFileSize : public TwrFolderImport, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(TwrFileSize, PastOneMebibyteFailsTheImport) {
    places.aptDatFiles = {Path("no-such-apt.dat.gz")};
    const std::string tower = fx::TwrXml("-0.5", "-0.25", "10");
    fx::Put(temp.root() / "TerraSync/Airports/X/B/I/XBIG.twr.xml",
            tower + std::string(GetParam().bytes - tower.size(), ' '));
    const std::string before = ReadFile(data);
    const ImportOutcome r = Import(FlightGearFileKind::TwrXml, AnyTwr());
    ASSERT_EQ(static_cast<bool>(r.status), GetParam().imported) << r.status.message;
    if (GetParam().imported) {
        EXPECT_NE(Text(data).find("0,,-0:30:0000,-0:15:0000,33,0,1,0,0,0,XBIG,XBIG,\r\n"),
                  std::string::npos);
    } else {
        EXPECT_NE(r.status.message.find("XBIG.twr.xml"), std::string::npos) << r.status.message;
        EXPECT_EQ(ReadFile(data), before);
        EXPECT_FALSE(Exists("towers.bak"));
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, TwrFileSize,
                         ::testing::Values(SizeCase{"one_mebibyte", 1024 * 1024, true},
                                           SizeCase{"one_byte_more", 1024 * 1024 + 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
