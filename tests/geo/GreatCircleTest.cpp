/*
 * Checks the destination reached from a start over a distance in metres and a bearing in whole
 * degrees, and the distance between two places in nautical miles. Recorded results are compared to
 * the last digit, while a separate spherical formula confirms many other bearings within a
 * tolerance. Further cases cover the date line, the poles, and input without a defined result,
 * which must still give finite coordinates in range.
 */
#include "geo/GreatCircle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

using namespace tessarin;

namespace {

struct DestinationCase {
    const char* name;
    SimPosition from;
    double metres;
    std::int16_t bearing;
    double lat;
    double lon;
};

std::ostream& operator<<(std::ostream& os, const DestinationCase& c) {
    return os << c.name;
}

class Destination : public ::testing::TestWithParam<DestinationCase> {};

// EXPECT_EQ on doubles allows no rounding difference, so rewriting the formula in another,
// mathematically equal order can fail here.
TEST_P(Destination, MatchesToTheLastDigit) {
    const DestinationCase& c = GetParam();
    const SimPosition to = GreatCircleDestination(c.from, c.metres, c.bearing);
    EXPECT_EQ(to.LatDeg, c.lat);
    EXPECT_EQ(to.LonDeg, c.lon);
    EXPECT_EQ(to.AltFeet, 0.0);
}

INSTANTIATE_TEST_SUITE_P(
    Values, Destination,
    ::testing::Values(
        DestinationCase{
            "North1000m", {35, 139, 0}, 1000, 0, 35.008993173711794, 139.00000000006995},
        DestinationCase{"East1000m", {35, 139, 0}, 1000, 90, 34.999999505803, 139.01097863789548},
        DestinationCase{
            "BackwardsEast1000m", {35, 139, 0}, -1000, 90, 34.999999505803, 138.98902136210455},
        DestinationCase{"CameraOfTheWorkedExample",
                        {35, 139, 0},
                        420,
                        94,
                        34.999736433772235,
                        139.00459978088801},
        DestinationCase{"AltitudeOfStartIgnored",
                        {35, 139, 5000},
                        1000,
                        0,
                        35.008993173711794,
                        139.00000000006995}));

// Due south along the date line: the longitude change is exactly 0 (the
// 1e-12 substitute makes its arctangent exactly pi/2), so the new longitude
// is exactly -pi or pi, each of which stays as it is.
TEST(Destination, LongitudeOfExactlyMinusOrPlusPiStaysOnItsSide) {
    for (const double lon : {-180.0, 180.0}) {
        const SimPosition to = GreatCircleDestination({35, lon, 0}, 1000, 180);
        EXPECT_EQ(to.LonDeg, lon);
        // As far south as 1000 m north from 35, 139 goes north.
        EXPECT_NEAR(to.LatDeg, 35 - (35.008993173711794 - 35), 1e-10);
    }
}

TEST(Destination, ZeroDistanceStaysAtTheStart) {
    const SimPosition to = GreatCircleDestination({35, 139, 0}, 0, 90);
    // 1e-9 degree is about a tenth of a millimetre on the ground.
    EXPECT_NEAR(to.LatDeg, 35.0, 1e-9);
    EXPECT_NEAR(to.LonDeg, 139.0, 1e-9);
}

TEST(Destination, WrapsEastAcrossTheDateLine) {
    const SimPosition to = GreatCircleDestination({35, 179.99, 0}, 5000, 90);
    // 5000 m are 0.0548932 degree of longitude here: 179.99 plus that is 180.0448932, and less one
    // turn -179.9551068.
    EXPECT_EQ(to.LonDeg, -179.9551068158271);
    EXPECT_NEAR(to.LatDeg, 35.0, 1e-4);
}

TEST(Destination, WrapsWestAcrossTheDateLine) {
    const SimPosition to = GreatCircleDestination({35, -179.99, 0}, 5000, 270);
    EXPECT_GT(to.LonDeg, 179.9);
    EXPECT_LE(to.LonDeg, 180.0);
}

// Any bearing in whole degrees, including those beyond one turn.
struct BearingCase {
    std::int16_t bearing;
    std::int16_t same;
};
class BearingTurns : public ::testing::TestWithParam<BearingCase> {};
TEST_P(BearingTurns, AgreeWithinOneTurn) {
    const SimPosition a = GreatCircleDestination({35, 139, 0}, 2000, GetParam().bearing);
    const SimPosition b = GreatCircleDestination({35, 139, 0}, 2000, GetParam().same);
    // sin 2π is not exactly 0, so only the 1e-8 agreement of the formula holds.
    EXPECT_NEAR(a.LatDeg, b.LatDeg, 1e-8);
    EXPECT_NEAR(a.LonDeg, b.LonDeg, 1e-8);
}
// The last two rows are the limits of int16_t: 32767 is 91 turns and 7 degrees, and -32768 plus 92
// turns is 352.
INSTANTIATE_TEST_SUITE_P(Values, BearingTurns,
                         ::testing::Values(BearingCase{-90, 270}, BearingCase{450, 90},
                                           BearingCase{360, 0}, BearingCase{-180, 180},
                                           BearingCase{32767, 7}, BearingCase{-32768, 352}));

// The usual spherical formula, for a check of the steps at many bearings.
SimPosition Reference(const SimPosition& p, double metres, int bearing) {
    const double pi = 4.0 * std::atan(1.0);
    // The radius must be the one behind the recorded results: with 6371000 the 5000 m steps would
    // differ by about 2e-7 degree, more than the 1e-8 allowed.
    const double d = metres / 6371030.0;
    const double b = bearing * pi / 180.0;
    const double phi = p.LatDeg * pi / 180.0;
    const double phi2 =
        std::asin(std::sin(phi) * std::cos(d) + std::cos(phi) * std::sin(d) * std::cos(b));
    const double dl = std::atan2(std::sin(b) * std::sin(d) * std::cos(phi),
                                 std::cos(d) - std::sin(phi) * std::sin(phi2));
    // The longitude is not wrapped into -180 to 180, so this holds only for starts well away from
    // the date line.
    return {phi2 * 180.0 / pi, p.LonDeg + dl * 180.0 / pi, 0};
}

TEST(Destination, AgreesWithTheUsualFormulaAtEveryBearing) {
    // Steps of 7 run from -360 to 354, so both signs and all quadrants are met and few bearings
    // fall on an axis.
    for (int bearing = -360; bearing <= 360; bearing += 7) {
        for (double metres : {-3000.0, 30.0, 420.0, 5000.0}) {
            const SimPosition p{-33.9, 151.2, 0};
            const SimPosition got =
                GreatCircleDestination(p, metres, static_cast<std::int16_t>(bearing));
            const SimPosition want = Reference(p, metres, bearing);
            EXPECT_NEAR(got.LatDeg, want.LatDeg, 1e-8) << bearing << " " << metres;
            EXPECT_NEAR(got.LonDeg, want.LonDeg, 1e-8) << bearing << " " << metres;
        }
    }
}

// Cases without a defined result still give a finite place to the simulator.
struct UndefinedCase {
    const char* name;
    SimPosition from;
    double metres;
    std::int16_t bearing;
};
std::ostream& operator<<(std::ostream& os, const UndefinedCase& c) {
    return os << c.name;
}
class UndefinedDestination : public ::testing::TestWithParam<UndefinedCase> {};
TEST_P(UndefinedDestination, IsFinite) {
    const UndefinedCase& c = GetParam();
    const SimPosition to = GreatCircleDestination(c.from, c.metres, c.bearing);
    EXPECT_TRUE(std::isfinite(to.LatDeg));
    EXPECT_TRUE(std::isfinite(to.LonDeg));
    EXPECT_GE(to.LatDeg, -90.0);
    EXPECT_LE(to.LatDeg, 90.0);
    EXPECT_GE(to.LonDeg, -180.0);
    EXPECT_LE(to.LonDeg, 180.0);
}
// About 10007590 m, an angle of pi/2 from the start, where the cosine vanishes and the tangent has
// no finite value.
constexpr double kQuarter = 6371030.0 * 3.141592653589793 / 2.0;
INSTANTIATE_TEST_SUITE_P(
    Values, UndefinedDestination,
    ::testing::Values(UndefinedCase{"QuarterCircumferenceNorth", {35, 139, 0}, kQuarter, 0},
                      UndefinedCase{"QuarterCircumferenceEast", {35, 139, 0}, kQuarter, 90},
                      UndefinedCase{"ToTheNorthPole", {0, 0, 0}, kQuarter, 0},
                      UndefinedCase{"FromTheNorthPole", {90, 0, 0}, 1000, 0},
                      UndefinedCase{"FromTheSouthPole", {-90, 10, 0}, 1000, 180},
                      UndefinedCase{"OverThePole", {89.999, 0, 0}, 1000, 0},
                      UndefinedCase{"InfiniteDistance", {35, 139, 0}, HUGE_VAL, 0},
                      UndefinedCase{"NaNDistance", {35, 139, 0}, std::nan(""), 0}));

// The start point stands in for a result that is not defined: from 0, 10 the answer is again 0, 10
// and not latitude 90, and a NaN distance does not spread into the coordinates.
TEST(Destination, ExactlyAtAPoleGivesTheStartPoint) {
    // A quarter of the circumference north from the equator ends on the pole.
    const SimPosition pole = GreatCircleDestination({0, 10, 0}, kQuarter, 0);
    EXPECT_EQ(pole.LatDeg, 0.0);
    EXPECT_EQ(pole.LonDeg, 10.0);
    const SimPosition nan = GreatCircleDestination({35, 139, 0}, std::nan(""), 0);
    EXPECT_EQ(nan.LatDeg, 35.0);
    EXPECT_EQ(nan.LonDeg, 139.0);
}

struct DistanceCase {
    const char* name;
    SimPosition a;
    SimPosition b;
    double nm;
};
std::ostream& operator<<(std::ostream& os, const DistanceCase& c) {
    return os << c.name;
}
class Distance : public ::testing::TestWithParam<DistanceCase> {};
TEST_P(Distance, MatchesToTheLastDigit) {
    EXPECT_EQ(GreatCircleDistanceNm(GetParam().a, GetParam().b), GetParam().nm);
    // Swapping the ends must not change even the last digit.
    EXPECT_EQ(GreatCircleDistanceNm(GetParam().b, GetParam().a), GetParam().nm);
}
// One degree of arc counts as 60 nautical miles, so 0.0089932 degree gives 0.53959. A result of 0
// does not prove one place: points about 1.8 m apart and exactly opposite points give it too.
INSTANTIATE_TEST_SUITE_P(
    Values, Distance,
    ::testing::Values(
        DistanceCase{"OneDegreeNorth", {35, 139, 0}, {36, 139, 0}, 59.999999999992326},
        DistanceCase{"OneDegreeOnTheEquator", {0, 0, 0}, {0, 1, 0}, 59.999999999992326},
        DistanceCase{"ThousandMetresNorth",
                     {35, 139, 0},
                     {35.008993173711794, 139.00000000006995, 0},
                     0.5395904236041815},
        DistanceCase{"SamePoint", {35, 139, 0}, {35, 139, 0}, 0.0},
        DistanceCase{"UnderTwoMetres", {35, 139, 0}, {35, 139.00002, 0}, 0.0},
        DistanceCase{"OppositePoints", {10, 20, 0}, {-10, -160, 0}, 0.0},
        DistanceCase{"AltitudeIgnored", {35, 139, 9000}, {36, 139, -50}, 59.999999999992326}));

TEST(Distance, NeverNegative) {
    for (double lon = -180; lon <= 180; lon += 15) {
        EXPECT_GE(GreatCircleDistanceNm({35, 139, 0}, {-35, lon, 0}), 0.0) << lon;
    }
}

TEST(NonZero, SubstitutesOnlyExactZero) {
    EXPECT_EQ(NonZero(0.0), 1e-12);
    EXPECT_EQ(NonZero(-0.0), 1e-12);
    EXPECT_EQ(NonZero(5e-324), 5e-324);
    EXPECT_EQ(NonZero(-2.5), -2.5);
}

} // namespace
