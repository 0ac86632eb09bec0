#include "manager/LatLonCheck.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tessarin {
namespace {

struct LatLonCase {
    const char* text;
    std::int16_t kind;
    bool valid;
};

void PrintTo(const LatLonCase& c, std::ostream* os) {
    *os << '"' << c.text << "\" kind " << c.kind << (c.valid ? " valid" : " invalid");
}

class IsValidLatLonTest : public ::testing::TestWithParam<LatLonCase> {};

TEST_P(IsValidLatLonTest, AcceptsOrRefuses) {
    const LatLonCase& c = GetParam();
    EXPECT_EQ(IsValidLatLon(c.text, c.kind), c.valid);
}

// Latitude cases.
INSTANTIATE_TEST_SUITE_P(
    Latitude, IsValidLatLonTest,
    ::testing::Values(LatLonCase{"", 0, true},       // empty passes
                      LatLonCase{"   ", 0, true},    // spaces only
                      LatLonCase{"38", 0, false},    // no colon
                      LatLonCase{"38:", 0, false},   // colon last
                      LatLonCase{"38:29", 0, false}, // one colon
                      LatLonCase{"38:29:", 0, false},
                      LatLonCase{":29:9999", 0, false}, // empty degrees
                      LatLonCase{"38::9999", 0, false}, // empty minutes
                      LatLonCase{"-90:00:0000", 0, true}, LatLonCase{"90:59:9999", 0, true},
                      LatLonCase{"91:00:0000", 0, false}, LatLonCase{"-91:00:0000", 0, false},
                      LatLonCase{"38:60:0000", 0, false}, LatLonCase{"38:-1:0000", 0, false},
                      LatLonCase{"38:29:10000", 0, false}, LatLonCase{"38:29:-1", 0, false},
                      LatLonCase{"38:29:99:99", 0, false}, LatLonCase{"38:29:09999", 0, true},
                      LatLonCase{"38:29:9999", 0, true},
                      LatLonCase{"5:7:12", 0, true}, // no digit counts
                      LatLonCase{"140:59:1234", 0, false}, LatLonCase{"-35:30:0000", 0, true},
                      LatLonCase{"-0:27:6000", 0, true}, LatLonCase{"-0:59:9999", 0, true},
                      LatLonCase{"N38:29:9999", 0, false}));

// Longitude cases.
INSTANTIATE_TEST_SUITE_P(
    Longitude, IsValidLatLonTest,
    ::testing::Values(LatLonCase{"181:00:0000", 1, false}, LatLonCase{"-181:00:0000", 1, false},
                      LatLonCase{"-180:00:0000", 1, true}, LatLonCase{"180:59:9999", 1, true},
                      LatLonCase{"140:59:1234", 1, true}, LatLonCase{"139:15:0000", 1, true},
                      LatLonCase{"-0:27:6000", 1, true}, LatLonCase{"-0:00:0001", 1, true},
                      LatLonCase{"", 1, true}, LatLonCase{"140:59", 1, false}));

// Pieces with blanks, signs and fractions, read as the number reader reads them.
INSTANTIATE_TEST_SUITE_P(
    PieceSpellings, IsValidLatLonTest,
    ::testing::Values(LatLonCase{" 38 : 29 : 9999 ", 0, true}, LatLonCase{"+38:+29:+9999", 0, true},
                      LatLonCase{"89.5:00:0000", 0, true},   // 90 (even)
                      LatLonCase{"90.5:00:0000", 0, true},   // 90 (even)
                      LatLonCase{"90.51:00:0000", 0, false}, // 91
                      LatLonCase{"38:58.5:0000", 0, true},   // 58 (even)
                      LatLonCase{"38:59.5:0000", 0, false},  // 60
                      LatLonCase{"38:-0.4:0000", 0, true},   // 0
                      LatLonCase{"38:29:9999.5", 0, false},  // 10000
                      LatLonCase{"38:29:1e3", 0, false}, LatLonCase{"38:29:0x10", 0, false},
                      LatLonCase{"38:29:1,000", 0, false}, LatLonCase{"38:2 9:0000", 0, false},
                      LatLonCase{"32768:00:0000", 1, false}));

// A kind other than latitude or longitude has no degree range to meet.
INSTANTIATE_TEST_SUITE_P(OtherKind, IsValidLatLonTest,
                         ::testing::Values(LatLonCase{"38:29:9999", 2, false},
                                           LatLonCase{"", 2, true}));

struct PieceCase {
    const char* piece;
    std::optional<std::int16_t> value;
};

void PrintTo(const PieceCase& c, std::ostream* os) {
    *os << '"' << c.piece << '"';
}

class ReadInt16PieceTest : public ::testing::TestWithParam<PieceCase> {};

TEST_P(ReadInt16PieceTest, ReadsOrRefuses) {
    EXPECT_EQ(ReadInt16Piece(GetParam().piece), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, ReadInt16PieceTest,
    ::testing::Values(PieceCase{"0", 0}, PieceCase{"0009", 9}, PieceCase{" 12 ", 12},
                      PieceCase{"\t12", 12}, PieceCase{"+7", 7}, PieceCase{"-7", -7},
                      PieceCase{"32767", 32767}, PieceCase{"32768", std::nullopt},
                      PieceCase{"-32768", -32768}, PieceCase{"-32769", std::nullopt},
                      PieceCase{"99999999999999999999", std::nullopt}, PieceCase{"2.5", 2},
                      PieceCase{"3.5", 4}, PieceCase{"-2.5", -2}, PieceCase{"-3.5", -4},
                      PieceCase{"2.50001", 3}, PieceCase{"2.4999", 2}, PieceCase{".5", 0},
                      PieceCase{"0.51", 1}, PieceCase{"5.", 5}, PieceCase{"32767.4", 32767},
                      PieceCase{"32767.5", std::nullopt}, PieceCase{"-32768.5", -32768},
                      PieceCase{"-32768.6", std::nullopt}, PieceCase{"", std::nullopt},
                      PieceCase{"  ", std::nullopt}, PieceCase{".", std::nullopt},
                      PieceCase{"-", std::nullopt}, PieceCase{"--1", std::nullopt},
                      PieceCase{"1 2", std::nullopt}, PieceCase{"1e3", std::nullopt},
                      PieceCase{"0x10", std::nullopt}, PieceCase{"1,000", std::nullopt},
                      PieceCase{"99:99", std::nullopt}, PieceCase{"１２", std::nullopt}));

TEST(LatLonRefusalText, LatitudeMessageWordForWord) {
    EXPECT_EQ(LatLonRefusalText(kLatitudeKind),
              "\xE7\xB7\xAF\xE5\xBA\xA6\xEF\xBE\x83\xEF\xBE\x9E\xEF\xBD\xB0\xEF\xBE\x80"
              "が不正です。\r"
              "緯度、経度入力は \xE2\x80\x99XXX:XX:XXXX\xE2\x80\x99の形式で入力して下さい。\r"
              "    例\xEF\xBC\x89 経度 140:59:1234  緯度 38:29:9999 ");
}

TEST(LatLonRefusalText, LongitudeMessageWordForWord) {
    EXPECT_EQ(LatLonRefusalText(kLongitudeKind),
              "経度ﾃﾞｰﾀが不正です。\r"
              "緯度、経度入力は \xE2\x80\x99XXX:XX:XXXX\xE2\x80\x99の形式で入力して下さい。\r"
              "    例\xEF\xBC\x89 経度 140:59:1234  緯度38:29:9999 ");
}

TEST(LatLonRefusalText, ExampleLinesDifferByOneSpace) {
    const std::string lat = LatLonRefusalText(kLatitudeKind);
    const std::string lon = LatLonRefusalText(kLongitudeKind);
    const std::string latExample = lat.substr(lat.rfind('\r') + 1);
    const std::string lonExample = lon.substr(lon.rfind('\r') + 1);
    EXPECT_EQ(latExample.size(), lonExample.size() + 1);
    std::string latWithoutSpace = latExample;
    latWithoutSpace.erase(latWithoutSpace.find("緯度 38") + std::string("緯度").size(), 1);
    EXPECT_EQ(latWithoutSpace, lonExample);
}

} // namespace
} // namespace tessarin
