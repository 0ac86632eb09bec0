// Whatever an import accepts, the next load reads: a record the loader would
// refuse is left out and counted, and an import past the record limit writes
// nothing.
#include "FlightGearFixture.h"
#include "tests/support/CaseName.h"

#include "towers/FlightGearImport.h"
#include "towers/TowerFile.h"
#include "towers/TowerFormat.h"
#include "towers/TowerImport.h"

#include <iterator>
#include <random>

using namespace tessarin;
namespace fx = flightgear_fixture;

namespace {

const std::string CRLF = "\r\n";
const std::string IH(kTowerImportHeader);
const std::string kDate = "2024/01/02";
const std::string kGood = "0,,35:00:0000,139:00:0000,5,1,0,0,0,0,RJAA,成田,展望台";
const std::string kLong(40000, 'x'); // past the loader's 32765 characters a line

// The loader's verdict on the data file, asserting that it loads whole.
TowerTable LoadedWhole(const std::string& path) {
    TowerTable t;
    const TowerLoadResult r = LoadTowerTable(path, t);
    EXPECT_TRUE(r.complete) << r.failure << r.badLineMessage;
    return t;
}

// ---- tower import files --------------------------------------------------

struct TowerImportCase {
    const char* name;
    std::string lines; // after the header line
    int added, tooLong, unreadable;
};

class TowerImportLoads : public TowerFolder,
                         public ::testing::WithParamInterface<TowerImportCase> {};

TEST_P(TowerImportLoads, LeavesOutWhatTheLoaderRefuses) {
    const TowerImportCase& c = GetParam();
    const std::string data = Path("towers.dat");
    const std::string import = Path("new.twr");
    PutText(data, TowerHeader(kDate));
    PutText(import, IH + CRLF + c.lines);
    const ImportOutcome r = ImportTowerData(import, data);
    ASSERT_TRUE(r.status) << r.status.message;
    EXPECT_EQ(r.added, c.added);
    EXPECT_EQ(r.tooLong, c.tooLong);
    EXPECT_EQ(r.unreadable, c.unreadable);
    const TowerTable t = LoadedWhole(data);
    EXPECT_EQ(t.TowerLastIndex, c.added > 0 ? c.added - 1 : 0);
    if (c.added > 0) {
        EXPECT_EQ(t.slots[0].AirportName, "成田");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, TowerImportLoads,
    ::testing::Values(
        TowerImportCase{"LongPlace",
                        kGood + CRLF + "0,,1:00:0000,2:00:0000,3,0,0,0,0,0,A,B," + kLong + CRLF, 1,
                        1, 0},
        TowerImportCase{"LongComment",
                        kGood + CRLF + "0,,1:00:0000,2:00:0000,3,0,0,0,0,0,A,B;" + kLong + CRLF, 1,
                        1, 0},
        // Exactly the limit: 32765 characters load (two-byte characters in
        // code page 932 count one).
        TowerImportCase{"LineOfTheLimit",
                        kGood + CRLF + "0,,1:00:0000,2:00:0000,3,0,0,0,0,0,A,B," +
                            std::string(32765 - 39, 'y') + CRLF,
                        2, 0, 0},
        TowerImportCase{"NotANumber",
                        kGood + CRLF + "0,,1:00:0000,2:00:0000,3,nan,0,0,0,0,A,B,C" + CRLF, 1, 0,
                        1},
        TowerImportCase{"Infinity",
                        kGood + CRLF + "0,,1:00:0000,2:00:0000,3,0,inf,0,0,0,A,B,C" + CRLF, 1, 0,
                        1},
        TowerImportCase{"OutOfRange",
                        kGood + CRLF + "0,,1:00:0000,2:00:0000,3,0,0,1e300,0,0,A,B,C" + CRLF, 1, 0,
                        1},
        // A bare line feed splits the line for the loader: its second part
        // has no position, which would stop the load there.
        TowerImportCase{"LineFeedInside",
                        kGood + CRLF + "0,,1:00:0000,2:00:0000,3,0,0,0,0,0,A,B,C\nD,E" + CRLF, 1, 0,
                        1},
        TowerImportCase{"LineFeedBeforeAComment",
                        kGood + CRLF + "0,,1:00:0000,2:00:0000,3,0,0,0,0,0,A,B,C\n;note" + CRLF, 2,
                        0, 0}),
    testsupport::CaseName());

TEST_F(TowerFolder, TowerImportPastTheRecordLimitWritesNothing) {
    // The table holds 30001 records, slots 0 to 30000.
    constexpr int kSlots = 30001;
    const std::string data = Path("towers.dat");
    const std::string import = Path("new.twr");
    std::string text = TowerHeader(kDate);
    for (int i = 0; i < kSlots - 1; ++i)
        text += "0,,1:00:0000,2:00:0000," + std::to_string(i) + ",0,1,0,0,0,X,Y,Z\r\n";
    PutText(data, text);
    const std::string before = ReadFile(data);

    // One more record fits; two do not.
    PutText(import, IH + CRLF + kGood + CRLF);
    const std::string fits = Path("fits.twr");
    std::filesystem::copy_file(import, fits);
    PutText(import, IH + CRLF + kGood + CRLF + "0,,9:00:0000,9:00:0000,9,0,0,0,0,0,A,B,C" + CRLF);
    const ImportOutcome over = ImportTowerData(import, data);
    EXPECT_FALSE(over.status);
    EXPECT_TRUE(over.overLimit);
    EXPECT_EQ(over.recordsAfter, kSlots + 1);
    EXPECT_EQ(ReadFile(data), before);

    const ImportOutcome r = ImportTowerData(fits, data);
    ASSERT_TRUE(r.status) << r.status.message;
    EXPECT_EQ(LoadedWhole(data).TowerLastIndex, kSlots - 1);
    // A full table takes an import that adds nothing.
    EXPECT_TRUE(ImportTowerData(fits, data).status);
}

// ---- FlightGear's airport data -------------------------------------------

struct AptCase {
    const char* name;
    std::string rows; // after the two start lines, before row 99
    int added, tooLong;
};

class AptImportLoads : public TowerFolder, public ::testing::WithParamInterface<AptCase> {};

TEST_P(AptImportLoads, LeavesOutWhatTheLoaderRefuses) {
    const AptCase& c = GetParam();
    const std::string data = Path("towers.dat");
    const std::string apt = Path("apt.dat");
    PutText(data, TowerHeader(kDate));
    WriteFile(apt, "I\n1000 Version\n" + c.rows + "99\n");
    FlightGearPlaces places;
    places.sceneryFolders = {Path("none")};
    FlightGearImport job(FlightGearFileKind::AptDat, apt, data, places);
    const ImportOutcome r = job.RunToEnd();
    ASSERT_TRUE(r.status) << r.status.message;
    EXPECT_EQ(r.added, c.added);
    EXPECT_EQ(r.tooLong, c.tooLong);
    EXPECT_EQ(LoadedWhole(data).TowerLastIndex, c.added > 0 ? c.added - 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, AptImportLoads,
    ::testing::Values(AptCase{"LongViewpointName",
                              "1 10 1 0 AAAA Field\n14 10.0 20.0 10 0 Tower\n"
                              "14 11.0 21.0 10 0 " +
                                  kLong + "\n",
                              1, 1},
                      AptCase{"LongAirportName",
                              "1 10 1 0 AAAA " + kLong +
                                  "\n14 10.0 20.0 10 0 Tower\n14 11.0 21.0 10 0 Deck\n"
                                  "1 10 1 0 BBBB Other\n14 12.0 22.0 10 0 Tower\n",
                              1, 2}),
    testsupport::CaseName());

TEST_F(TowerFolder, TwrFolderImportLeavesOutALongAirportName) {
    const std::string data = Path("towers.dat");
    const std::string apt = Path("apt.dat");
    PutText(data, TowerHeader(kDate));
    WriteFile(apt, "I\n1000 Version\n1 10 1 0 AAAA " + kLong + "\n1 20 1 0 BBBB Short\n99\n");
    fx::Put(temp.root() / "Airports/A/A/A/AAAA.twr.xml", fx::TwrXml("10.0", "20.0", "3.048"));
    fx::Put(temp.root() / "Airports/B/B/B/BBBB.twr.xml", fx::TwrXml("11.0", "21.0", "3.048"));
    FlightGearPlaces places;
    places.aptDatFiles = {apt};
    const std::string picked = Path("Airports/B/B/B/BBBB.twr.xml");
    FlightGearImport job(FlightGearFileKind::TwrXml, picked, data, places);
    const ImportOutcome r = job.RunToEnd();
    ASSERT_TRUE(r.status) << r.status.message;
    EXPECT_EQ(r.added, 1);
    EXPECT_EQ(r.tooLong, 1);
    const TowerTable t = LoadedWhole(data);
    EXPECT_EQ(t.TowerLastIndex, 0);
    EXPECT_EQ(t.slots[0].AirportName, "Short");
}

} // namespace

// ---- generated import lines ----------------------------------------------

namespace {

// The place at or before `at` where a UTF-8 character starts.
std::size_t CharacterStart(const std::string& s, std::size_t at) {
    while (at > 0 && at < s.size() && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80)
        --at;
    return at;
}

// One random import line: a record, a comment or a blank, with stray CRs, LFs,
// NULs, spaces and bad fields put in.
std::string RandomImportLine(std::mt19937& rng, int n) {
    auto pick = [&](std::initializer_list<const char*> from) {
        return std::string(*(from.begin() + rng() % from.size()));
    };
    std::string line;
    switch (rng() % 6) {
    case 0:
        line = pick({"", " ", "   ", ";note", " ;x,y,z,1,2,3"});
        break;
    default: {
        const std::string place = std::to_string(n);
        const std::string fields[13] = {
            pick({"0", "", " 0"}),
            pick({"", "1"}),
            pick({"1:00:0000", "1:00:0000", "", " "}) + place,
            pick({"2:00:0000", "2:00:0000", ""}),
            pick({"3", "3", "", "12"}),
            pick({"1", "0", "", "x", " 1", "32768", "1.5", "-1"}),
            pick({"0", "1", "", "x"}),
            pick({"0", "0", "nan"}),
            "0",
            pick({"0", "0", "1e3"}),
            pick({"RJAA", "", "A,B"}),
            pick({"Name", "", "成田"}),
            pick({"Spot", "", "Spot ;c", "Spot "}),
        };
        for (int k = 0; k < 13; ++k)
            line += (k ? "," : "") + fields[k];
        // Sometimes fewer fields.
        if (rng() % 8 == 0)
            line.resize(CharacterStart(line, rng() % (line.size() + 1)));
    }
    }
    // Stray characters anywhere, the front of the line most of all.
    const int strays = static_cast<int>(rng() % 3);
    for (int s = 0; s < strays; ++s) {
        static const std::string kStrays[] = {"\r", "\r", "\n", std::string(1, '\0'), " "};
        const std::string& stray = kStrays[rng() % std::size(kStrays)];
        const std::size_t at = rng() % 3 == 0 ? 0 : CharacterStart(line, rng() % (line.size() + 1));
        line.insert(at, stray);
    }
    return line;
}

} // namespace

TEST_F(TowerFolder, WhatAnyImportAcceptsTheNextLoadReads) {
    const std::string data = Path("towers.dat");
    const std::string import = Path("new.twr");
    const std::string before = TowerHeader(kDate) + kGood + CRLF;
    std::mt19937 rng(3141);
    int accepted = 0, added = 0, leftOut = 0;
    TowerTable table;
    for (int round = 0; round < 200; ++round) {
        PutText(data, before);
        std::string text = IH + CRLF;
        const int lines = 1 + static_cast<int>(rng() % 12);
        for (int i = 0; i < lines; ++i) {
            text += RandomImportLine(rng, round * 100 + i);
            // Mostly CR LF; now and then a line end the import does not split at.
            const int end = static_cast<int>(rng() % 16);
            text += end == 0 ? "\n" : end == 1 ? "\r" : end == 2 ? "\r\r\n" : CRLF;
        }
        PutText(import, text);
        const ImportOutcome r = ImportTowerData(import, data);
        if (!r.status)
            continue;
        ++accepted;
        added += r.added;
        leftOut += r.tooLong + r.unreadable;
        const TowerLoadResult loaded = LoadTowerTable(data, table);
        ASSERT_TRUE(loaded.complete)
            << "import of " << ::testing::PrintToString(text)
            << " wrote a file the load refuses: " << loaded.failure << loaded.badLineMessage;
        // The one record that was there and those the import says it added.
        EXPECT_EQ(table.TowerLastIndex, r.added) << ::testing::PrintToString(text);
    }
    // The cases reach both sides: lines kept and lines left out.
    EXPECT_GT(accepted, 150);
    EXPECT_GT(added, 60) << added;
    EXPECT_GT(leftOut, 200) << leftOut;
}
