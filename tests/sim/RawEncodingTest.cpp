#include "sim/RawEncoding.h"
#include "sim/Readers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace tessarin;

namespace {

constexpr double k2Pow32 = 4294967296.0;

// Raw memory written by the encoders and read back through the readers.
class EncodedLink final : public FSLink {
public:
    std::map<std::uint32_t, dbdword> qwords;
    std::uint32_t heading = 0;
    std::map<std::uint32_t, std::uint16_t> words;
    void PutTower(double, double, double) override {}
    dbdword GetdbDWORD(std::uint32_t o) override { return qwords[o]; }
    std::uint32_t GetDW(std::uint32_t o) override {
        return o == offsets::AircraftHeading ? heading : 0;
    }
    std::uint16_t GetWORD(std::uint32_t o) override { return words[o]; }
};

// One raw unit of a position half is 2^-32 of a whole unit; doubles carry
// about 16 digits of the degrees themselves.
double Tolerance(double degreesPerUnit, double value) {
    return degreesPerUnit / k2Pow32 + 4 * std::abs(value) * 2.3e-16;
}

constexpr double kLatPerUnit = 45.0 / 5000875.0;
constexpr double kLonPerUnit = 90.0 / 1073741824.0;

} // namespace

struct UnitsCase {
    double units;
};
class Fixed64RoundTrip : public ::testing::TestWithParam<UnitsCase> {};
TEST_P(Fixed64RoundTrip, ReaderGivesTheUnitsBack) {
    const double units = GetParam().units;
    const dbdword raw = EncodeFixed64(units);
    EXPECT_NEAR(Fixed64ToDouble(raw.low, raw.high), units,
                1.0 / k2Pow32 + std::abs(units) * 4.5e-16)
        << "high " << static_cast<std::int32_t>(raw.high) << " low "
        << static_cast<std::int32_t>(raw.low);
}
INSTANTIATE_TEST_SUITE_P(AcrossSigns, Fixed64RoundTrip,
                         ::testing::Values(UnitsCase{0.0}, UnitsCase{9.5}, UnitsCase{10.5},
                                           UnitsCase{-1.25}, UnitsCase{-1.5}, UnitsCase{-0.5},
                                           UnitsCase{-0.25}, UnitsCase{0.25}, UnitsCase{-0.75},
                                           UnitsCase{0.49999999}, UnitsCase{-0.50000001},
                                           UnitsCase{-2.5}, UnitsCase{3900000.0},
                                           UnitsCase{-3900000.3}, UnitsCase{2147483647.4},
                                           UnitsCase{-2147483648.4}, UnitsCase{-2147483647.6},
                                           UnitsCase{1e-9}, UnitsCase{-1e-9}));

// The readers' own edge values come out of the encoder as the same halves.
TEST(Fixed64Encoding, ExactHalvesForTheReadersEdgeValues) {
    const dbdword minusOneQuarter = EncodeFixed64(-1.25);
    EXPECT_EQ(minusOneQuarter.high, 0xFFFFFFFFu);
    EXPECT_EQ(minusOneQuarter.low, 0x40000000u);
    const dbdword nineHalf = EncodeFixed64(9.5);
    EXPECT_EQ(nineHalf.high, 10u);
    EXPECT_EQ(nineHalf.low, 0x80000000u);
    const dbdword tokyo = EncodeFixed64(3900000.0);
    EXPECT_EQ(tokyo.high, 3900000u);
    EXPECT_EQ(tokyo.low, 0u);
}

TEST(Fixed64Encoding, SaturatesOutsideTheHighHalf) {
    const dbdword big = EncodeFixed64(1e12);
    EXPECT_NEAR(Fixed64ToDouble(big.low, big.high), 2147483647.5, 1e-6);
    const dbdword small = EncodeFixed64(-1e12);
    EXPECT_NEAR(Fixed64ToDouble(small.low, small.high), -2147483648.5, 1e-6);
    const dbdword nan = EncodeFixed64(std::nan(""));
    EXPECT_EQ(nan.high, 0u);
    EXPECT_EQ(nan.low, 0u);
}

struct PositionCase {
    double lat;
    double lon;
};
class PositionRoundTrip : public ::testing::TestWithParam<PositionCase> {};
TEST_P(PositionRoundTrip, AircraftAndTowerReadBackWithinOneRawUnit) {
    const auto [lat, lon] = GetParam();
    EncodedLink link;
    link.qwords[offsets::AircraftLat] = EncodeLatitude(lat);
    link.qwords[offsets::AircraftLon] = EncodeLongitude(lon);
    link.qwords[offsets::TowerLat] = EncodeLatitude(lat);
    link.qwords[offsets::TowerLon] = EncodeLongitude(lon);
    const SimPosition a = ReadAircraftPosition(link);
    const SimPosition t = ReadTowerPosition(link);
    EXPECT_NEAR(a.LatDeg, lat, Tolerance(kLatPerUnit, lat));
    // The same meridian comes back, within -180..180 (or half a unit below
    // -180, the far end of the high half's range).
    EXPECT_GE(a.LonDeg, -180.0 - 0.5 * kLonPerUnit);
    EXPECT_LT(a.LonDeg, 180.0);
    double dLon = a.LonDeg - lon;
    dLon -= 360.0 * std::round(dLon / 360.0);
    EXPECT_NEAR(dLon, 0.0, Tolerance(kLonPerUnit, 180.0));
    EXPECT_EQ(t.LatDeg, a.LatDeg);
    EXPECT_EQ(t.LonDeg, a.LonDeg);
}
INSTANTIATE_TEST_SUITE_P(
    Hemispheres, PositionRoundTrip,
    ::testing::Values(PositionCase{35.5522, 139.7797},  // Haneda
                      PositionCase{-33.9461, 151.1772}, // Sydney
                      PositionCase{40.6398, -73.7789},  // New York
                      PositionCase{-22.8100, -43.2506}, // Rio
                      PositionCase{0.0, 0.0}, PositionCase{1e-7, -1e-7}, PositionCase{-1e-7, 1e-7},
                      PositionCase{0.00001, -0.00001}, PositionCase{89.9999999, 179.9999999},
                      PositionCase{-89.9999999, -179.9999999}, PositionCase{90.0, -180.0},
                      PositionCase{-90.0, 179.99999999999}, PositionCase{51.4775, -0.4614},
                      PositionCase{-0.0000123456, 0.0000123456}));

TEST(PositionEncoding, LongitudeWrapsToTheSameMeridian) {
    EncodedLink link;
    link.qwords[offsets::AircraftLon] = EncodeLongitude(180.0);
    EXPECT_EQ(ReadAircraftPosition(link).LonDeg, -180.0);
    link.qwords[offsets::AircraftLon] = EncodeLongitude(200.0);
    EXPECT_NEAR(ReadAircraftPosition(link).LonDeg, -160.0, 1e-12);
    link.qwords[offsets::AircraftLon] = EncodeLongitude(-190.0);
    EXPECT_NEAR(ReadAircraftPosition(link).LonDeg, 170.0, 1e-12);
}

TEST(PositionEncoding, LatitudeBeyondThePolesIsClamped) {
    EncodedLink link;
    link.qwords[offsets::AircraftLat] = EncodeLatitude(95.0);
    EXPECT_NEAR(ReadAircraftPosition(link).LatDeg, 90.0, 1e-12);
    link.qwords[offsets::AircraftLat] = EncodeLatitude(-95.0);
    EXPECT_NEAR(ReadAircraftPosition(link).LatDeg, -90.0, 1e-12);
}

struct AltitudeCase {
    double feet;
    double wholeFeet;
};
class AircraftAltitudeRoundTrip : public ::testing::TestWithParam<AltitudeCase> {};
TEST_P(AircraftAltitudeRoundTrip, ReaderGivesTheNearestWholeFoot) {
    EncodedLink link;
    link.qwords[offsets::AircraftAlt] = EncodeAircraftAltitude(GetParam().feet);
    EXPECT_EQ(ReadAircraftAltitude(link), GetParam().wholeFeet);
}
INSTANTIATE_TEST_SUITE_P(AboveAndBelowSeaLevel, AircraftAltitudeRoundTrip,
                         ::testing::Values(AltitudeCase{0.0, 0.0}, AltitudeCase{328.0, 328.0},
                                           AltitudeCase{12.4, 12.0}, AltitudeCase{12.6, 13.0},
                                           AltitudeCase{41000.0, 41000.0},
                                           AltitudeCase{35999.7, 36000.0},
                                           AltitudeCase{-50.0, -50.0}, AltitudeCase{-0.4, 0.0},
                                           AltitudeCase{-1.6, -2.0}, AltitudeCase{-1312.2, -1312.0},
                                           AltitudeCase{1.0, 1.0}, AltitudeCase{-1.0, -1.0}));

TEST(AltitudeEncoding, MetresAtTheReadersFactor) {
    // 100 metres are 328.1 feet at the program's 3.281 feet per metre.
    const dbdword raw = EncodeAircraftAltitude(328.1);
    EXPECT_EQ(raw.high, 100u);
    EXPECT_LT(std::abs(static_cast<std::int32_t>(raw.low)), 10);
}

struct HeadingCase {
    double degrees;
    double whole;
};
class HeadingRoundTrip : public ::testing::TestWithParam<HeadingCase> {};
TEST_P(HeadingRoundTrip, WholeDegrees) {
    EncodedLink link;
    link.heading = EncodeHeading(GetParam().degrees);
    EXPECT_EQ(ReadAircraftHeading(link), GetParam().whole);
}
INSTANTIATE_TEST_SUITE_P(AllQuadrants, HeadingRoundTrip,
                         ::testing::Values(HeadingCase{0.0, 0.0}, HeadingCase{90.0, 90.0},
                                           HeadingCase{179.4, 179.0}, HeadingCase{180.0, 180.0},
                                           HeadingCase{270.0, 270.0}, HeadingCase{359.4, 359.0},
                                           HeadingCase{359.6, 360.0}, HeadingCase{-90.0, 270.0},
                                           HeadingCase{720.0 + 45.0, 45.0}, HeadingCase{0.3, 0.0}));

TEST(HeadingEncoding, TurnIs2Pow32) {
    EXPECT_EQ(EncodeHeading(270.0), 0xC0000000u);
    EXPECT_EQ(EncodeHeading(180.0), 0x80000000u);
    EXPECT_EQ(EncodeHeading(360.0), 0u);
}

struct WordCase {
    double in;
    std::int16_t raw;
};
class TowerAltitudeEncoding : public ::testing::TestWithParam<WordCase> {};
TEST_P(TowerAltitudeEncoding, WholeMetresWithinOneRawUnit) {
    EncodedLink link;
    link.words[offsets::TowerAlt] = EncodeTowerAltitude(GetParam().in);
    EXPECT_EQ(static_cast<std::int16_t>(link.words[offsets::TowerAlt]), GetParam().raw);
    if (std::abs(GetParam().in) < 100000) {
        EXPECT_LE(std::abs(ReadTowerAltitude(link) - GetParam().in), 1.0 / 0.305);
    }
}
INSTANTIATE_TEST_SUITE_P(Values, TowerAltitudeEncoding,
                         ::testing::Values(WordCase{200.0, 61}, WordCase{327.87, 100},
                                           WordCase{0.0, 0}, WordCase{-200.0, -61},
                                           WordCase{1.0, 0}, WordCase{2.0, 1},
                                           WordCase{20000.0, 6100}, WordCase{1e6, 32767},
                                           WordCase{-1e6, -32768}));

class GroundSpeedEncoding : public ::testing::TestWithParam<WordCase> {};
TEST_P(GroundSpeedEncoding, WholeKnotsSigned) {
    EXPECT_EQ(static_cast<std::int16_t>(EncodeGroundSpeed(GetParam().in)), GetParam().raw);
}
INSTANTIATE_TEST_SUITE_P(Values, GroundSpeedEncoding,
                         ::testing::Values(WordCase{0.0, 0}, WordCase{250.4, 250},
                                           WordCase{250.6, 251}, WordCase{-3.2, -3},
                                           WordCase{40000.0, 32767}, WordCase{-40000.0, -32768},
                                           WordCase{std::nan(""), 0}));
