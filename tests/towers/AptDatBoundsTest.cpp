// apt.dat rows whose numbers are no finite numbers in their range, lines
// past the longest a reader keeps, and line ends of CR alone.
#include "FlightGearFixture.h"
#include "tests/support/CaseName.h"

#include "towers/AptDat.h"
#include "towers/FlightGearImport.h"
#include "towers/FlightGearPlaces.h"
#include "towers/TowerFile.h"

#include <cmath>

using namespace tessarin;
namespace fx = flightgear_fixture;

namespace {

// The two opening lines that the parser's header check needs; the rows under test follow directly.
const std::string kStart = "I\n1000 Version\n";

struct RowCase {
    const char* name;
    std::string row;
};

// Each case puts one bad row between a good airport and a good viewpoint, so the parser has to go
// on after refusing it.
class MalformedRow : public ::testing::TestWithParam<RowCase> {};

TEST_P(MalformedRow, IsRefusedAndCounted) {
    AptDatParser p;
    // A good airport first: a refused viewpoint row leaves it without one, a
    // refused airport row leaves the good one the only airport.
    p.Feed(kStart + "1 5 0 0 GOOD Good\n" + GetParam().row + "\n14 1.0 2.0 10 0 Kept\n");
    // The text has no closing 99 line, so Finish is what tells the parser that the input is over.
    p.Finish();
    ASSERT_TRUE(p.HeaderOk());
    // Exactly one: the bad row is counted once, and the good rows around it are not counted with
    // it.
    EXPECT_EQ(p.MalformedRows(), 1u);
    // Guards the access to the first airport below.
    ASSERT_FALSE(p.Airports().empty());
    EXPECT_EQ(p.Airports()[0].icao, "GOOD");
    for (const AptAirport& a : p.Airports()) {
        for (const AptViewpoint& v : a.viewpoints) {
            EXPECT_TRUE(std::isfinite(v.latDeg) && std::isfinite(v.lonDeg) &&
                        std::isfinite(v.heightFt));
            // The bad viewpoint rows carry this name, so finding it would mean that one was kept
            // with some replacement number.
            EXPECT_NE(v.name, "Refused");
        }
        EXPECT_TRUE(std::isfinite(a.elevationFt));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, MalformedRow,
    ::testing::Values(RowCase{"ElevationNan", "1 nan 0 0 BADE Refused"},
                      RowCase{"ElevationInf", "1 inf 0 0 BADE Refused"},
                      RowCase{"ElevationHuge", "1 1e300 0 0 BADE Refused"},
                      RowCase{"ElevationBelowTheDeadSea", "1 -5000 0 0 BADE Refused"},
                      RowCase{"LatitudeNan", "14 nan 2.0 10 0 Refused"},
                      RowCase{"LatitudeBeyondThePole", "14 90.5 2.0 10 0 Refused"},
                      RowCase{"LongitudeInfinity", "14 1.0 -infinity 10 0 Refused"},
                      RowCase{"LongitudePastTheDateLine", "14 1.0 180.5 10 0 Refused"},
                      RowCase{"HeightInf", "14 1.0 2.0 inf 0 Refused"},
                      RowCase{"HeightHuge", "14 1.0 2.0 1e300 0 Refused"},
                      RowCase{"HeightNotANumber", "14 1.0 2.0 tall 0 Refused"}),
    testsupport::CaseName());

TEST(AptDatBounds, NumbersAtTheirLimitsAreRead) {
    AptDatParser p;
    // The limits themselves belong to the ranges: -90 and 90 for latitude, -180 and 180 for
    // longitude, while 90.5 and 180.5 are refused above. The elevation -1266 is read, where -5000
    // is not.
    p.Feed(kStart + "1 -1266 0 0 LOWA Low\n14 -90 -180 0 0 A\n14 90 180 1953 0 B\n");
    p.Finish();
    EXPECT_EQ(p.MalformedRows(), 0u);
    ASSERT_EQ(p.Airports().size(), 1u);
    EXPECT_EQ(p.Airports()[0].viewpoints.size(), 2u);
}

TEST(AptDatBounds, ALineLongerThanTheBoundStopsTheReader) {
    // With pieces of 1000 bytes the long line is gathered over many Feed calls; with 1 << 20 it
    // arrives in a single one. The bound has to hold both ways.
    for (std::size_t piece : {std::size_t(1000), std::size_t(1) << 20}) {
        AptDatParser fits;
        AptDatParser over;
        // The text before the filler is 13 bytes long, so the line is exactly kMaxAptLineBytes
        // without its line end.
        const std::string longest = "1 5 0 0 AAAA " + std::string(kMaxAptLineBytes - 13, 'n');
        fx::FeedInPieces(fits, kStart + longest + "\n14 1 2 3 0 V\n", piece);
        EXPECT_FALSE(fits.LineTooLong());
        ASSERT_EQ(fits.Airports().size(), 1u) << "pieces of " << piece;

        // One more n takes the line over the bound. The airport it describes is not kept, and
        // neither is the viewpoint after it.
        fx::FeedInPieces(over, kStart + longest + "n\n14 1 2 3 0 V\n", piece);
        EXPECT_TRUE(over.LineTooLong()) << "pieces of " << piece;
        EXPECT_TRUE(over.Airports().empty());
    }
}

TEST(AptDatBounds, CrLineEndsAreReadInPiecesOfAnySize) {
    const std::string text = fx::AptDat("\r");
    ASSERT_TRUE(LooksLikeAptDat(text));
    // In pieces of one byte a CR is always the last byte the parser has seen, so it must end the
    // line without knowing whether an LF follows.
    for (std::size_t piece : {std::size_t(1), std::size_t(7), text.size()}) {
        AptDatParser p;
        fx::FeedInPieces(p, text, piece);
        ASSERT_TRUE(p.HeaderOk());
        EXPECT_EQ(p.Airports().size(), 7u) << "pieces of " << piece;
        // PHNL, XHEL, LFXX and EGXX have one viewpoint each and RJAA two, which makes 6. The row
        // before the first airport and the one after 99 do not count.
        EXPECT_EQ(p.ViewpointCount(), 6u) << "pieces of " << piece;
    }
}

// ---- the import with those bounds ----------------------------------------

class AptImportBounds : public TowerFolder {
protected:
    std::string data, apt;
    std::string before;
    FlightGearPlaces places;
    void SetUp() override {
        data = Path("towers.dat");
        apt = Path("apt.dat.gz");
        // One record is enough to show later whether the file was touched.
        PutText(data, TowerHeader("2024/01/02") + "0,,1:00:0000,2:00:0000,3,0,1,0,0,0,X,Y,Z\r\n");
        before = ReadFile(data);
        // No such folder is made, so no twr.xml can replace a viewpoint read from apt.dat.
        places.sceneryFolders = {Path("none")};
    }
    ImportOutcome Import() {
        FlightGearImport job(FlightGearFileKind::AptDat, apt, data, places);
        return job.RunToEnd();
    }
    // For refused imports: the data file is byte for byte the old one, and no backup was started
    // either.
    void ExpectNothingWritten() {
        EXPECT_EQ(ReadFile(data), before);
        EXPECT_FALSE(Exists("towers.bak"));
    }
};

TEST_F(AptImportBounds, ALongLineFailsWithItsReasonAndWritesNothing) {
    // The 200000 filler bytes are well past the 65536 that the message has to name, next to the
    // path of the source file.
    WriteFile(apt, fx::Gzip(kStart + "1 5 0 0 AAAA " + std::string(200000, 'n') + "\n99\n"));
    const ImportOutcome r = Import();
    EXPECT_FALSE(r.status);
    EXPECT_NE(r.status.message.find(apt), std::string::npos) << r.status.message;
    EXPECT_NE(r.status.message.find("65536"), std::string::npos) << r.status.message;
    ExpectNothingWritten();
}

TEST_F(AptImportBounds, SpotsPastTheDataFileLimitStopTheReadingAndWriteNothing) {
    std::string text = kStart;
    // The loop includes kTowerSlots itself, so the source has one airport with a viewpoint more
    // than the table has slots, even before the record in the data file is counted.
    for (int i = 0; i <= kTowerSlots; ++i) {
        // The remainder and the quotient of 80 form the latitude, which therefore stays below 80
        // degrees: no row is refused as malformed before the limit is reached.
        text += "1 5 0 0 A" + std::to_string(i) + " Field\n14 " + std::to_string(i % 80) + "." +
                std::to_string(i / 80) + " 2.5 10 0 Tower\n";
    }
    WriteFile(apt, fx::Gzip(text + "99\n"));
    const ImportOutcome r = Import();
    EXPECT_FALSE(r.status);
    EXPECT_NE(r.status.message.find("30001"), std::string::npos) << r.status.message;
    ExpectNothingWritten();
}

TEST_F(AptImportBounds, MalformedRowsAreCountedAndTheRestImported) {
    WriteFile(apt,
              fx::Gzip(kStart + "1 nan 0 0 BADE Bad\n14 3.0 4.0 10 0 Tower\n"
                                "1 5 0 0 GOOD Good\n14 inf 2.0 10 0 Tower\n14 1.5 2.5 10 0 Deck\n"
                                "99\n"));
    const ImportOutcome r = Import();
    ASSERT_TRUE(r.status) << r.status.message;
    // The nan airport and the inf viewpoint are the two. The viewpoint at 3.0 4.0 is well formed
    // but follows a refused airport, so it is neither counted here nor added.
    EXPECT_EQ(r.malformed, 2);
    EXPECT_EQ(r.added, 1);
    TowerTable t;
    ASSERT_TRUE(LoadTowerTable(data, t).complete);
    // The old record keeps slot 0 and Deck takes slot 1.
    EXPECT_EQ(t.TowerLastIndex, 1);
    EXPECT_EQ(t.slots[1].Place, "Deck");
    // Field elevation 5 plus viewpoint height 10.
    EXPECT_EQ(t.slots[1].Altitude, "15");
}

} // namespace
