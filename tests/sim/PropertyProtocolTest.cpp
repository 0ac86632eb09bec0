#include "sim/PropertyProtocol.h"
#include "sim/RawEncoding.h"
#include "sim/Readers.h"
#include "tests/support/DecimalComma.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

using namespace tessarin;
using namespace tessarin::props;

struct ParseCase {
    const char* line;
    std::optional<double> value;
};
class ParseReply : public ::testing::TestWithParam<ParseCase> {};
TEST_P(ParseReply, OnlyAWholeFiniteNumberParses) {
    const auto got = ParseValue(GetParam().line);
    ASSERT_EQ(got.has_value(), GetParam().value.has_value()) << '"' << GetParam().line << '"';
    if (got) {
        EXPECT_EQ(*got, *GetParam().value);
    }
}
INSTANTIATE_TEST_SUITE_P(
    FlightGearForms, ParseReply,
    ::testing::Values(ParseCase{"35.5522", 35.5522}, ParseCase{"-139.7797", -139.7797},
                      ParseCase{"0", 0.0}, ParseCase{"-0", -0.0}, ParseCase{"1e-05", 1e-05},
                      ParseCase{"  12.5\t", 12.5}, ParseCase{"3900000", 3900000.0},
                      // unknown path in data mode
                      ParseCase{"", std::nullopt}, ParseCase{"   ", std::nullopt},
                      // prompt-mode reply, error, help text, booleans
                      ParseCase{"/position/latitude-deg = '35.5' (double)", std::nullopt},
                      ParseCase{"-ERR \"node '/x' not found\"", std::nullopt},
                      ParseCase{"Valid commands are:", std::nullopt},
                      ParseCase{"true", std::nullopt}, ParseCase{"35.5x", std::nullopt},
                      ParseCase{"35,5", std::nullopt}, ParseCase{"nan", std::nullopt},
                      ParseCase{"inf", std::nullopt}, ParseCase{"-inf", std::nullopt},
                      ParseCase{"1e999", std::nullopt}, ParseCase{"/> 35.5", std::nullopt},
                      ParseCase{"35.5 36.5", std::nullopt}));

TEST(LineSplitter, CutsAtLineFeedAndDropsCarriageReturn) {
    LineSplitter s;
    s.Append("35.5\r\n-12");
    EXPECT_EQ(s.Next(), "35.5");
    EXPECT_EQ(s.Next(), std::nullopt);
    s.Append(".25\r");
    EXPECT_EQ(s.Next(), std::nullopt);
    s.Append("\n\r\n7\n");
    EXPECT_EQ(s.Next(), "-12.25");
    EXPECT_EQ(s.Next(), "");
    EXPECT_EQ(s.Next(), "7");
    EXPECT_EQ(s.Next(), std::nullopt);
    EXPECT_FALSE(s.Overlong());
}

TEST(LineSplitter, AnEndlessLineSpoilsTheStreamUntilCleared) {
    LineSplitter s;
    s.Append("1\r\n");
    s.Append(std::string(kMaxReplyLine + 1, 'x'));
    EXPECT_TRUE(s.Overlong());
    EXPECT_EQ(s.Next(), std::nullopt);
    s.Clear();
    s.Append("2\r\n");
    EXPECT_EQ(s.Next(), "2");
}

TEST(LineSplitter, AnOverlongCompleteLineIsCaughtToo) {
    LineSplitter s;
    s.Append(std::string(kMaxReplyLine + 5, '1') + "\r\n");
    s.Next();
    EXPECT_TRUE(s.Overlong());
}

// However the bytes arrive, a line of up to 1024 bytes (CR not counted) comes
// out and a longer one never does; it spoils the stream instead.
struct SplitCase {
    const char* name;
    std::vector<std::string> chunks;
    std::vector<std::string> lines;
    bool overlong;
};
void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.name;
}
const std::string k1024(1024, '7');
const std::string k1025(1025, '7');
class SplitLimit : public ::testing::TestWithParam<SplitCase> {};
TEST_P(SplitLimit, NoLineOverTheLimitIsEverReturned) {
    LineSplitter s;
    std::vector<std::string> got;
    for (const std::string& chunk : GetParam().chunks) {
        s.Append(chunk);
        while (auto line = s.Next())
            got.push_back(*line);
    }
    EXPECT_EQ(got, GetParam().lines);
    EXPECT_EQ(s.Overlong(), GetParam().overlong);
    EXPECT_EQ(s.Next(), std::nullopt);
}
INSTANTIATE_TEST_SUITE_P(
    Boundary, SplitLimit,
    ::testing::Values(SplitCase{"Whole1024", {k1024 + "\r\n"}, {k1024}, false},
                      SplitCase{"Whole1024BareLf", {k1024 + "\n"}, {k1024}, false},
                      SplitCase{"CutBeforeCr1024", {k1024, "\r", "\n"}, {k1024}, false},
                      SplitCase{"CutAfterCr1024", {k1024 + "\r", "\n"}, {k1024}, false},
                      SplitCase{"Whole1025", {k1025 + "\r\n"}, {}, true},
                      SplitCase{"Whole1025BareLf", {k1025 + "\n"}, {}, true},
                      SplitCase{"CutBeforeCr1025", {k1025, "\r\n"}, {}, true},
                      SplitCase{"CutInTheMiddle1025",
                                {std::string(1000, '7'), std::string(25, '7') + "\r\n"},
                                {},
                                true},
                      SplitCase{"BetweenGoodLines", {"1\r\n" + k1025 + "\r\n2\r\n"}, {"1"}, true},
                      // A value the parser would take: zero-padded 35.5.
                      SplitCase{"PaddedNumber", {std::string(1100, '0') + "35.5\r\n"}, {}, true}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

TEST(Commands, DecimalCommaLocaleIsNotFollowed) {
    testsupport::DecimalCommaLocale comma;
    ASSERT_TRUE(comma.active()) << "de_DE.UTF-8 is missing: scripts/setup generates it";
    EXPECT_EQ(TowerCommands(35.5522, -139.7797, 21.5),
              "set /sim/tower/auto-position false\r\n"
              "set /sim/tower/latitude-deg 35.552200000\r\n"
              "set /sim/tower/longitude-deg -139.779700000\r\n"
              "set /sim/tower/altitude-ft 21.500\r\n");
    EXPECT_EQ(ParseValue("35.5522"), 35.5522);
    EXPECT_EQ(ParseValue("35,5522"), std::nullopt);
}

TEST(Commands, DataModeAndPollBatchEndInCrLf) {
    EXPECT_EQ(DataModeCommand(), "data\r\n");
    EXPECT_EQ(PollBatch(), "get /position/latitude-deg\r\n"
                           "get /position/longitude-deg\r\n"
                           "get /position/altitude-ft\r\n"
                           "get /orientation/heading-deg\r\n"
                           "get /sim/tower/latitude-deg\r\n"
                           "get /sim/tower/longitude-deg\r\n"
                           "get /sim/tower/altitude-ft\r\n"
                           "get /velocities/groundspeed-kt\r\n"
                           "get /position/ground-elev-ft\r\n"
                           "get /sim/current-view/view-number\r\n"
                           "get /sim/current-view/field-of-view\r\n"
                           "get /sim/current-view/config/default-field-of-view-deg\r\n"
                           "get /sim/time/elapsed-sec\r\n"
                           "get /velocities/speed-north-fps\r\n"
                           "get /velocities/speed-east-fps\r\n");
}

TEST(Commands, TowerSetsAutoPositionOffFirstInFixedPoint) {
    EXPECT_EQ(TowerCommands(35.5522, -139.7797, 21.0),
              "set /sim/tower/auto-position false\r\n"
              "set /sim/tower/latitude-deg 35.552200000\r\n"
              "set /sim/tower/longitude-deg -139.779700000\r\n"
              "set /sim/tower/altitude-ft 21.000\r\n");
    // Tiny values must not turn into exponent notation.
    EXPECT_EQ(TowerCommands(1e-10, -1e-7, -0.0001), "set /sim/tower/auto-position false\r\n"
                                                    "set /sim/tower/latitude-deg 0.000000000\r\n"
                                                    "set /sim/tower/longitude-deg -0.000000100\r\n"
                                                    "set /sim/tower/altitude-ft -0.000\r\n");
}

namespace {
class RawLink final : public FSLink {
public:
    RawState raw;
    void PutTower(double, double, double) override {}
    dbdword GetdbDWORD(std::uint32_t o) override { return RawQword(raw, o); }
    std::uint32_t GetDW(std::uint32_t o) override { return RawDword(raw, o); }
    std::uint16_t GetWORD(std::uint32_t o) override { return RawWord(raw, o); }
};
} // namespace

TEST(RawState, EveryPropertyReachesItsOffset) {
    Values v{};
    v[AircraftLatDeg] = -33.9461;
    v[AircraftLonDeg] = 151.1772;
    v[AircraftAltFeet] = 3281.0;
    v[AircraftHeadingDeg] = 270.0;
    v[TowerLatDeg] = 35.5522;
    v[TowerLonDeg] = -73.7789;
    v[TowerAltFeet] = 200.0;
    v[GroundSpeedKt] = 145.0;
    RawLink link;
    link.raw = EncodeAll(v);
    EXPECT_NEAR(ReadAircraftPosition(link).LatDeg, -33.9461, 1e-12);
    EXPECT_NEAR(ReadAircraftPosition(link).LonDeg, 151.1772, 1e-12);
    EXPECT_EQ(ReadAircraftAltitude(link), 3281.0);
    EXPECT_EQ(ReadAircraftHeading(link), 270.0);
    EXPECT_NEAR(ReadTowerPosition(link).LatDeg, 35.5522, 1e-12);
    EXPECT_NEAR(ReadTowerPosition(link).LonDeg, -73.7789, 1e-12);
    EXPECT_EQ(ReadTowerAltitude(link), 200.0);
    EXPECT_EQ(static_cast<std::int16_t>(link.GetWORD(offsets::GroundSpeed)), 145);

    EncodeTower(link.raw, 10.0, 20.0, 100.0 / 0.305);
    EXPECT_NEAR(ReadTowerPosition(link).LatDeg, 10.0, 1e-12);
    EXPECT_NEAR(ReadTowerPosition(link).LonDeg, 20.0, 1e-12);
    EXPECT_NEAR(ReadTowerAltitude(link), 100.0 / 0.305, 1e-9);
    EXPECT_NEAR(ReadAircraftPosition(link).LatDeg, -33.9461, 1e-12);
}

TEST(RawState, OffsetsNotServedReadZero) {
    Values v{};
    v.fill(45.0);
    const RawState raw = EncodeAll(v);
    EXPECT_EQ(RawQword(raw, 0x0578).high, 0u);
    EXPECT_EQ(RawQword(raw, 0x0580).low, 0u);
    EXPECT_EQ(RawDword(raw, 0x0560), 0u);
    EXPECT_EQ(RawWord(raw, 0x0580), 0u);
    EXPECT_NE(RawDword(raw, offsets::AircraftHeading), 0u);
}

namespace {

struct RangeCase {
    Property property;
    double value;
    bool inRange;
};
class PolledRange : public ::testing::TestWithParam<RangeCase> {};
TEST_P(PolledRange, OnlyWhatTheSimulatorCanMean) {
    EXPECT_EQ(InRange(GetParam().property, GetParam().value), GetParam().inRange)
        << GetParam().property << " " << GetParam().value;
}
constexpr double kInf = std::numeric_limits<double>::infinity();
// The globe's own bounds, an angle of view between nothing and a half turn,
// a view's number counted from 0.
INSTANTIATE_TEST_SUITE_P(
    Values, PolledRange,
    ::testing::Values(
        RangeCase{AircraftLatDeg, 90.0, true}, RangeCase{AircraftLatDeg, -90.0, true},
        RangeCase{AircraftLatDeg, 90.0001, false}, RangeCase{TowerLatDeg, -91.0, false},
        RangeCase{AircraftLonDeg, 180.0, true}, RangeCase{TowerLonDeg, -180.0, true},
        RangeCase{AircraftLonDeg, 180.5, false}, RangeCase{TowerLonDeg, 1e300, false},
        RangeCase{AircraftHeadingDeg, 359.9, true}, RangeCase{AircraftHeadingDeg, 1e9, false},
        RangeCase{AircraftAltFeet, 45000.0, true}, RangeCase{AircraftAltFeet, 1e300, false},
        RangeCase{TowerAltFeet, -1e300, false}, RangeCase{GroundSpeedKt, 470.0, true},
        RangeCase{GroundSpeedKt, 1e12, false}, RangeCase{AircraftGroundFeet, 29032.0, true},
        RangeCase{AircraftGroundFeet, -1411.0, true}, RangeCase{AircraftGroundFeet, 1e6, false},
        RangeCase{CurrentViewNumber, 0.0, true}, RangeCase{CurrentViewNumber, 8.0, true},
        RangeCase{CurrentViewNumber, -1.0, false}, RangeCase{CurrentViewNumber, 2.5, false},
        RangeCase{FieldOfViewDeg, 55.0, true}, RangeCase{FieldOfViewDeg, 0.0, false},
        RangeCase{FieldOfViewDeg, 180.0, false}, RangeCase{DefaultFieldOfViewDeg, 120.0, true},
        RangeCase{DefaultFieldOfViewDeg, -5.0, false}, RangeCase{SimTimeSeconds, 0.0, true},
        RangeCase{SimTimeSeconds, 86400.5, true}, RangeCase{SimTimeSeconds, -0.5, false},
        RangeCase{SpeedNorthFps, -328.0, true}, RangeCase{SpeedEastFps, 1e6, false},
        RangeCase{AircraftLatDeg, kInf, false},
        RangeCase{AircraftLatDeg, std::numeric_limits<double>::quiet_NaN(), false}));

} // namespace
