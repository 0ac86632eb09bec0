#include "camera/DebugLine.h"
#include "tests/support/DecimalComma.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace tessarin;

namespace {

struct PlainCase {
    double value;
    const char* text;
};
std::ostream& operator<<(std::ostream& os, const PlainCase& c) {
    return os << c.text;
}
class PlainDecimal : public ::testing::TestWithParam<PlainCase> {};
TEST_P(PlainDecimal, FifteenDigitsWithoutExponentOrTrailingZeros) {
    EXPECT_EQ(PlainDecimalText(GetParam().value), GetParam().text);
}
INSTANTIATE_TEST_SUITE_P(
    Values, PlainDecimal,
    ::testing::Values(PlainCase{1015, "1015"}, PlainCase{0, "0"}, PlainCase{-0.0, "0"},
                      PlainCase{10, "10"}, PlainCase{1045.4000589499976, "1045.40005895"},
                      PlainCase{-24.599999999999998, "-24.6"}, PlainCase{0.1 + 0.2, "0.3"},
                      PlainCase{1344.3999999999999, "1344.4"}, PlainCase{0.000012, "0.000012"},
                      PlainCase{1.5e-7, "0.00000015"}, PlainCase{1e20, "100000000000000000000"},
                      PlainCase{123456789012345678.0, "123456789012346000"},
                      PlainCase{999999999999999.9, "1000000000000000"},
                      PlainCase{327.8688524590164, "327.868852459016"}, PlainCase{1015.5, "1015.5"},
                      PlainCase{-1015.5, "-1015.5"}, PlainCase{-1015, "-1015"},
                      PlainCase{0.1, "0.1"}, PlainCase{-0.1, "-0.1"}, PlainCase{1e-7, "0.0000001"},
                      PlainCase{-1e-7, "-0.0000001"},
                      PlainCase{-123456789012345678.0, "-123456789012346000"},
                      PlainCase{1e15, "1000000000000000"}, PlainCase{0.5, "0.5"}));

struct LineCase {
    TimeOfDay time;
    double lat;
    double lon;
    double alt;
    const char* line;
};
std::ostream& operator<<(std::ostream& os, const LineCase& c) {
    return os << c.line;
}
class DebugLineText : public ::testing::TestWithParam<LineCase> {};
TEST_P(DebugLineText, IsExact) {
    const LineCase& c = GetParam();
    EXPECT_EQ(FormatDebugLine(c.time, c.lat, c.lon, c.alt), c.line);
}
INSTANTIATE_TEST_SUITE_P(
    Values, DebugLineText,
    ::testing::Values(
        LineCase{{12, 34, 56},
                 34.999736433772235,
                 139.00459978088801,
                 1015,
                 "12:34:56  34.9997, 139.0046,1015"},
        LineCase{{7, 5, 9}, -33.9, -151.25, 10, "07:05:09  -33.9000, -151.2500,10"},
        LineCase{{23, 59, 59}, 0, 0.00004, -24.599999999999998, "23:59:59  0.0000, 0.0000,-24.6"},
        LineCase{{0, 0, 0},
                 5.123456,
                 179.99996,
                 1045.4000589499976,
                 "00:00:00  5.1235, 180.0000,1045.40005895"}));

TEST(DebugLineText, DecimalCommaLocaleIsNotFollowed) {
    testsupport::DecimalCommaLocale comma;
    ASSERT_TRUE(comma.active()) << "de_DE.UTF-8 is missing: scripts/setup generates it";
    EXPECT_EQ(FormatDebugLine({12, 34, 56}, 34.999736433772235, 139.00459978088801, 1015),
              "12:34:56  34.9997, 139.0046,1015");
    EXPECT_EQ(FormatDebugLine({7, 5, 9}, -33.9, -151.25, 1045.4000589499976),
              "07:05:09  -33.9000, -151.2500,1045.40005895");
    EXPECT_EQ(PlainDecimalText(-24.599999999999998), "-24.6");
    EXPECT_EQ(PlainDecimalText(0.000012), "0.000012");
}

} // namespace
