#include "sim/Readers.h"

#include <gtest/gtest.h>

#include <map>

using namespace tessarin;

namespace {

// In-memory simulator memory for the readers.
class MemoryLink final : public FSLink {
public:
    std::map<std::uint32_t, dbdword> qwords;
    std::map<std::uint32_t, std::uint32_t> dwords;
    std::map<std::uint32_t, std::uint16_t> words;
    void PutTower(double, double, double) override {}
    dbdword GetdbDWORD(std::uint32_t o) override { return qwords[o]; }
    std::uint32_t GetDW(std::uint32_t o) override { return dwords[o]; }
    std::uint16_t GetWORD(std::uint32_t o) override { return words[o]; }
};

} // namespace

struct FixedCase {
    std::uint32_t low;
    std::uint32_t high;
    double units;
};
class Fixed64 : public ::testing::TestWithParam<FixedCase> {};
TEST_P(Fixed64, DecodesWithSignedLowHalf) {
    EXPECT_DOUBLE_EQ(Fixed64ToDouble(GetParam().low, GetParam().high), GetParam().units);
}
INSTANTIATE_TEST_SUITE_P(Values, Fixed64,
                         ::testing::Values(FixedCase{0x80000000u, 10, 9.5},
                                           FixedCase{0x40000000u, 0xFFFFFFFFu, -1.25},
                                           FixedCase{0x40000000u, 0, 0.25}, FixedCase{0, 0, 0.0}));

TEST(Readers, AircraftLatitudeFromRawUnits) {
    MemoryLink link;
    link.qwords[offsets::AircraftLat] = {0, 3900000};
    EXPECT_EQ(ReadAircraftPosition(link).LatDeg, 35.09385857474942);
    EXPECT_EQ(ReadAircraftPosition(link).AltFeet, 0.0);
}

struct HeadingCase {
    std::uint32_t raw;
    double degrees;
};
class Heading : public ::testing::TestWithParam<HeadingCase> {};
TEST_P(Heading, WholeDegreesUpTo360) {
    MemoryLink link;
    link.dwords[offsets::AircraftHeading] = GetParam().raw;
    EXPECT_EQ(ReadAircraftHeading(link), GetParam().degrees);
}
INSTANTIATE_TEST_SUITE_P(Raw, Heading,
                         ::testing::Values(HeadingCase{0xC0000000u, 270},
                                           HeadingCase{0x7FFFFFFFu, 180},
                                           HeadingCase{0xFFFFFFFFu, 360}, HeadingCase{0, 0}));

TEST(Readers, AltitudesUseTheirOwnFactors) {
    MemoryLink link;
    link.qwords[offsets::AircraftAlt] = {0, 100};
    EXPECT_EQ(ReadAircraftAltitude(link), 328.0);
    link.words[offsets::TowerAlt] = 61;
    EXPECT_EQ(ReadTowerAltitude(link), 200.0);
    link.words[offsets::TowerAlt] = 100;
    EXPECT_EQ(ReadTowerAltitude(link), 327.8688524590164);
    link.words[offsets::TowerAlt] = static_cast<std::uint16_t>(-61);
    EXPECT_EQ(ReadTowerAltitude(link), -200.0);
}

TEST(Readers, TowerLongitudeFromRawUnits) {
    MemoryLink link;
    // 2^30 units are 90 degrees; a negative high half subtracts its fraction.
    link.qwords[offsets::TowerLon] = {0, 1073741824u};
    EXPECT_EQ(ReadTowerPosition(link).LonDeg, 90.0);
    link.qwords[offsets::TowerLon] = {0x80000000u, static_cast<std::uint32_t>(-1073741824)};
    EXPECT_EQ(ReadTowerPosition(link).LonDeg, (-1073741824.0 + 0.5) * 90.0 / 1073741824.0);
}
