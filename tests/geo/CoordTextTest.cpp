/*
 * Pins down the conversion between degrees and texts of the form degrees:minutes:fraction, where
 * the fraction counts ten-thousandths of a minute. Tables check reading and writing separately
 * with exact results, then round trips check that the two directions agree in value, sign and
 * text. The last test repeats a few conversions under a locale with a decimal comma. Expected
 * degrees carry the reader's factor 1.66666666667 in place of 1/60 * 100, so they differ slightly
 * from the plain decimal value.
 */
#include "geo/CoordText.h"
#include "tests/support/DecimalComma.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

using namespace tessarin;

namespace {

struct ReadCase {
    std::string text;
    double degrees;
};
// Lets googletest print a failing case as its text.
std::ostream& operator<<(std::ostream& os, const ReadCase& c) {
    return os << c.text;
}

// Each text is read once as a latitude and once as a longitude.
class ReadText : public ::testing::TestWithParam<ReadCase> {};
// EXPECT_EQ on doubles allows no tolerance, so even a reordered calculation in the reader may show
// up here. The other axis is given as zero and must stay zero, which catches a value or a sign
// that leaks from one text into the other.
TEST_P(ReadText, GivesTheExactDegrees) {
    const ReadCase& c = GetParam();
    const SimPosition asLat = CoordTextToPosition(c.text, "0:00:0000");
    EXPECT_EQ(asLat.LatDeg, c.degrees);
    EXPECT_EQ(asLat.LonDeg, 0.0);
    EXPECT_EQ(asLat.AltFeet, 0.0);
    const SimPosition asLon = CoordTextToPosition("0:00:0000", c.text);
    EXPECT_EQ(asLon.LonDeg, c.degrees);
    EXPECT_EQ(asLon.LatDeg, 0.0);
}
// The minutes are worth 30 * 1.66666666667 * 0.01 = 0.500000000001 degrees, which is why
// 35:30:0000 is not 35.5. A bad field costs only itself: abc:30:0000 still gives the half degree.
// Padding is on the right, so "5" means 5000, and a leading blank uses up one of the four
// characters, so " 5" means 500.
INSTANTIATE_TEST_SUITE_P(
    Values, ReadText,
    ::testing::Values(
        ReadCase{"38:29:9999", 38.49999833333433}, ReadCase{"140:59:1234", 140.98539000000198},
        ReadCase{"35:30:0000", 35.500000000001}, ReadCase{"-35:30:0000", -35.500000000001},
        ReadCase{"-139:15:5", -139.25833333333387},
        // A "-" on zero degrees makes the whole value negative.
        ReadCase{"-0:30:0000", -0.500000000001}, ReadCase{"-0:27:6000", -0.46000000000092006},
        ReadCase{"-0:00:0001", -(1e-6 * 1.66666666667)}, ReadCase{"+0:30:0000", 0.500000000001},
        ReadCase{"0:00:0000", 0.0},
        // The fraction is cut to four characters, or padded to four.
        ReadCase{"38:29:12345", 38.0 + 29 * 1.66666666667 * 0.01 + 1234 * 1e-6 * 1.66666666667},
        ReadCase{"38:29:1234", 38.0 + 29 * 1.66666666667 * 0.01 + 1234 * 1e-6 * 1.66666666667},
        ReadCase{"140:59:", 140.0 + 59 * 1.66666666667 * 0.01},
        // A field that is no whole number counts as 0.
        ReadCase{":30:0000", 0.500000000001}, ReadCase{"abc:30:0000", 0.500000000001},
        ReadCase{"35::0000", 35.0}, ReadCase{"35:3x:0000", 35.0},
        ReadCase{"35:30:ab", 35.500000000001}, ReadCase{"35.5:30:0000", 0.500000000001},
        ReadCase{"99999:30:0000", 0.500000000001}, ReadCase{"35:30:00:00", 35.500000000001},
        ReadCase{"::", 0.0},
        // One optional sign before the digits; anything else is no number.
        ReadCase{"+35:30:0000", 35.500000000001}, ReadCase{"+-35:30:0000", 0.500000000001},
        ReadCase{"-+35:30:0000", 0.500000000001}, ReadCase{"++35:30:0000", 0.500000000001},
        ReadCase{"- 35:30:0000", 0.500000000001}, ReadCase{"-:30:0000", 0.500000000001},
        ReadCase{"35:+-30:0000", 35.0}, ReadCase{"35:30:+-50", 35.500000000001},
        // Blanks around a field are allowed; the fraction keeps its four characters.
        ReadCase{" 35 : 30 :0000", 35.500000000001}, ReadCase{"\t-35\t:30:0000", -35.500000000001},
        ReadCase{"-0 :30:0000", -0.500000000001}, ReadCase{" -0:30:0000", -0.500000000001},
        ReadCase{"35:30: 5", 35.500000000001 + 500 * 1e-6 * 1.66666666667},
        ReadCase{"35:30:5 1", 35.500000000001}, ReadCase{"3 5:30:0000", 0.500000000001}));

// Both texts need two colons, or the whole position is 0, 0.
struct MissingColonCase {
    std::string lat;
    std::string lon;
};
std::ostream& operator<<(std::ostream& os, const MissingColonCase& c) {
    return os << c.lat << " / " << c.lon;
}
class MissingColon : public ::testing::TestWithParam<MissingColonCase> {};
// The well-formed text of a pair must be dropped too: 140:59:1234 next to 38:29 gives longitude 0,
// not 140.98. The table puts the short text on either side, so checking only one of them would
// fail.
TEST_P(MissingColon, GivesZeroZero) {
    const SimPosition p = CoordTextToPosition(GetParam().lat, GetParam().lon);
    EXPECT_EQ(p.LatDeg, 0.0);
    EXPECT_EQ(p.LonDeg, 0.0);
}
INSTANTIATE_TEST_SUITE_P(Values, MissingColon,
                         ::testing::Values(MissingColonCase{"38:29", "140:59:1234"},
                                           MissingColonCase{"38:29:9999", "140:59"},
                                           MissingColonCase{"38", "140:59:1234"},
                                           MissingColonCase{"38:29:9999", ""},
                                           MissingColonCase{"", ""}));

struct WriteCase {
    double degrees;
    std::string text;
};
std::ostream& operator<<(std::ostream& os, const WriteCase& c) {
    return os << c.text;
}
class WriteText : public ::testing::TestWithParam<WriteCase> {};
// The altitude of 123 has no place in the texts and must not alter them. The value is written once
// on each axis, and the unused axis must read as a plain zero.
TEST_P(WriteText, GivesTheExactText) {
    const WriteCase& c = GetParam();
    const CoordText asLat = PositionToCoordText({c.degrees, 0.0, 123.0});
    EXPECT_EQ(asLat.LatText, c.text);
    EXPECT_EQ(asLat.LonText, "0:00:0000");
    EXPECT_EQ(PositionToCoordText({0.0, c.degrees, 0.0}).LonText, c.text);
}
// 0.123456 degrees are 7.40736 minutes, so the text has 07 and 4074, rounded to the nearest. The
// minus sign depends on the rounded result: -1e-9 rounds to nothing and is written without one,
// while -0.5 keeps it although its degrees are 0. For 139.99999999 the 59.9999994 minutes round to
// 60 and carry into the degrees.
INSTANTIATE_TEST_SUITE_P(
    Values, WriteText,
    ::testing::Values(
        WriteCase{35.5, "35:30:0000"}, WriteCase{35.123456, "35:07:4074"},
        WriteCase{0.0, "0:00:0000"}, WriteCase{-0.5, "-0:30:0000"}, WriteCase{-0.46, "-0:27:6000"},
        WriteCase{-0.0, "0:00:0000"}, WriteCase{-1e-9, "0:00:0000"}, WriteCase{-1.0, "-1:00:0000"},
        WriteCase{-35.5, "-35:30:0000"}, WriteCase{38.49999833333433, "38:29:9999"},
        WriteCase{140.98539000000198, "140:59:1234"},
        WriteCase{-139.25833333333387, "-139:15:5000"}, WriteCase{180.0, "180:00:0000"},
        WriteCase{-180.0, "-180:00:0000"},
        // A fraction rounded up to a whole minute carries.
        WriteCase{139.99999999, "140:00:0000"}, WriteCase{-139.99999999, "-140:00:0000"},
        WriteCase{-0.99999999, "-1:00:0000"}, WriteCase{35.0 + 12.99999999 / 60.0, "35:13:0000"}));

// Stored texts survive a read and a write unchanged.
class RoundTrip : public ::testing::TestWithParam<std::string> {};
// The same text goes in on both axes, so -179:59:9999 is read as a latitude as well; limiting
// latitudes to 90 degrees in the conversion would break this.
TEST_P(RoundTrip, WritesBackTheSameText) {
    const SimPosition p = CoordTextToPosition(GetParam(), GetParam());
    const CoordText back = PositionToCoordText(p);
    EXPECT_EQ(back.LatText, GetParam());
    EXPECT_EQ(back.LonText, GetParam());
}
// The values with zero degrees and a minus sign would lose it if the sign were taken from the
// degrees as a number. 0:00:0001 is the smallest step the format can hold.
INSTANTIATE_TEST_SUITE_P(Values, RoundTrip,
                         ::testing::Values("38:29:9999", "140:59:1234", "35:30:0000", "-35:30:0000",
                                           "0:00:0001", "-179:59:9999", "89:59:9999", "1:00:0000",
                                           "-0:00:0001", "-0:27:6000", "-0:59:9999"));

// Degrees -> text -> degrees -> text: every value comes back within one
// ten-thousandth of a minute (1/600000 degree) and with its own sign, and
// the second text is the first.
void ExpectRoundTrip(double degrees) {
    constexpr double kTenThousandthOfMinute = 1.0 / 600000.0;
    const CoordText text = PositionToCoordText({degrees, degrees, 0});
    const SimPosition back = CoordTextToPosition(text.LatText, text.LonText);
    const CoordText again = PositionToCoordText(back);
    for (const double b : {back.LatDeg, back.LonDeg}) {
        // An ASSERT leaves only this function, so the loops that call it go on with their next
        // value.
        ASSERT_LE(std::fabs(b - degrees), kTenThousandthOfMinute) << degrees << " " << text.LatText;
        // Together with the next line this also covers zero: neither comparison is true for it, so
        // it must come back as exactly zero.
        ASSERT_EQ(b < 0, degrees < 0) << degrees << " " << text.LatText;
        ASSERT_EQ(b > 0, degrees > 0) << degrees << " " << text.LatText;
    }
    ASSERT_EQ(again.LatText, text.LatText) << degrees;
    ASSERT_EQ(again.LonText, text.LonText) << degrees;
}

// A step of 0.00001 degrees is six ten-thousandths of a minute, so no value but zero is written as
// zero and the sign check can hold for all of them.
TEST(RoundTrip, MinusOneToOneInStepsOfOneHundredThousandth) {
    // Counting in whole numbers avoids the drift of adding up a step and hits zero exactly.
    for (int i = -100000; i <= 100000; ++i) {
        ExpectRoundTrip(i / 100000.0);
    }
}

// 0.99999 degrees are 59.9994 minutes, so these stay just below the carry into 90 and 180.
TEST(RoundTrip, NearThePolesAndTheDateLine) {
    for (const double d : {89.99999, -89.99999, 179.99999, -179.99999}) {
        ExpectRoundTrip(d);
    }
}

// Not-a-number and infinity are written as zero, while finite values that are too large stop at
// 32767 degrees with their sign and no minutes.
TEST(WriteText, NonFiniteDegreesStillGiveText) {
    const CoordText t = PositionToCoordText({std::nan(""), HUGE_VAL, 0});
    EXPECT_EQ(t.LatText, "0:00:0000");
    EXPECT_EQ(t.LonText, "0:00:0000");
    EXPECT_EQ(PositionToCoordText({-1e6, 1e6, 0}).LatText, "-32767:00:0000");
    EXPECT_EQ(PositionToCoordText({-1e6, 1e6, 0}).LonText, "32767:00:0000");
}

} // namespace

TEST(CoordText, DecimalCommaLocaleIsNotFollowed) {
    // Must stay in scope until the end, so that both the writing and the reading run under it.
    tessarin::testsupport::DecimalCommaLocale comma;
    // Without the locale the checks below would pass and prove nothing, so the test fails here
    // instead.
    ASSERT_TRUE(comma.active()) << "de_DE.UTF-8 is missing: scripts/setup generates it";
    const CoordText t = PositionToCoordText({35.5, 139.25, 1000});
    EXPECT_EQ(t.LatText, "35:30:0000");
    EXPECT_EQ(t.LonText, "139:15:0000");
    // The exact degrees, as in the table above.
    const SimPosition p = CoordTextToPosition("35:30:0000", "-139:15:5");
    EXPECT_EQ(p.LatDeg, 35.500000000001);
    EXPECT_EQ(p.LonDeg, -139.25833333333387);
}
