/*
 * Drives RunOrvaneStep one step at a time against a fake simulator link and a scripted list of
 * random draws, then checks the returned result and the tower moves the link recorded. A fixture
 * supplies settings, engine state and a fixed time of day; tests change some of these, script the
 * draws in the order the step takes them, and call the step. Derived fixtures add parameter tables
 * for view kind, interval, speed, lead, height and tower priority. The later tests give the
 * position samples and the snapshot times, so that speed comes from elapsed seconds and an old
 * position is carried forward before the camera is placed.
 */
#include "camera/OrvaneEngine.h"
#include "FakeLink.h"
#include "ScriptedRandom.h"
#include "geo/GreatCircle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

using namespace tessarin;
using tessarin::testing::FakeLink;
using tessarin::testing::ScriptedRandom;

namespace {

// Rough ground distance for checking where the camera stands.
double ApproxMetres(const SimPosition& a, const SimPosition& b) {
    // Metres in one degree of arc on a sphere of radius 6371030 m, about 111195.
    const double perDeg = 6371030.0 * 3.141592653589793 / 180.0;
    const double dy = (b.LatDeg - a.LatDeg) * perDeg;
    // A degree of longitude shrinks with the cosine of the latitude, to about 91 km at 35 degrees.
    // Treating the ground as flat is good enough over the few hundred metres measured here, and
    // callers allow one percent.
    const double dx =
        (b.LonDeg - a.LonDeg) * perDeg * std::cos(a.LatDeg * 3.141592653589793 / 180.0);
    return std::hypot(dx, dy);
}

// Shared fixture. State and recorded tower moves live through a whole test, so a test that steps
// more than once must reset whatever an earlier step or case left behind, and must script a fresh
// set of draws before each step.
class Engine : public ::testing::Test {
protected:
    // The aircraft of the worked example: 35, 139, 1000 ft, heading 90, 120 kt.
    void SetUp() override {
        link.SetAircraft(35, 139, 1000, 90);
        link.SetSpeedKnots(120);
        // These defaults lead to the plain normal view. Draws for the view kind start at 1, so a
        // rate of 0 rules out the long view. The minimum distance of 100 ft is 30.48 m, well under
        // the usual 420 m lead, so the short-lead draws are not taken. A cut distance of 0 keeps
        // tower priority off.
        settings.VIEWINT = 14000;
        settings.LONGVIEWRATE = 0;
        settings.LONGVIEWINT = 20000;
        settings.VIEWCUTDIST = 0;
        settings.VIEWCUTALT = 0;
        settings.VIEWMINDIST = 100;
        settings.OFFSETDIST = 100;
        settings.DEBUGMODE = 0;
    }
    // Every scripted draw must have been taken. This makes the scripts check how many draws a
    // branch uses as well as their values, so adding or dropping a draw in the engine shows up
    // here.
    void TearDown() override { EXPECT_EQ(random.Left(), 0u) << "scripted draws left over"; }

    // Leaves out the step time that the stale-snapshot tests pass as a sixth argument.
    OrvaneStepResult Step() { return RunOrvaneStep(link, settings, state, random, now); }

    // Normal view, no jitter, side 1, k 0, m 0.
    void ScriptPlainNormal() { random.Then(8, 8).Then(4, 7).Then(1, 2).Then(2, 3).Then(3, 5); }

    FakeLink link;
    AppSettings settings;
    OrvaneState state;
    ScriptedRandom random;
    TimeOfDay now{12, 34, 56};
};

// The numbers follow from each other. 120 kt / 1200 is 0.1 NM per 3 s, and 14000 * 0.1 * 0.3 gives
// a lead of 420 m. The offset of 100 ft is 30.48 m, and atan(30.48 / 420) is 4.15 degrees, so
// heading 90 becomes 94.15 and is rounded to 94. The height is 1000 + 15 ft, because m is 0 and
// the height step of 420 * sin(4.15 deg) = 30.4 is not added.
TEST_F(Engine, WorkedExample) {
    settings.DEBUGMODE = kDebugModeOn;
    ScriptPlainNormal();
    const OrvaneStepResult r = Step();
    EXPECT_FALSE(r.LongView);
    EXPECT_FALSE(r.TowerPriority);
    EXPECT_TRUE(r.Moved);
    EXPECT_EQ(r.NextIntervalMs, 14000);
    EXPECT_EQ(r.SpeedNmPer3s, 0.1);
    EXPECT_EQ(r.LeadMetres, 420.0);
    EXPECT_EQ(r.SideAngleDeg, 4.150761445812056);
    EXPECT_EQ(r.BearingDeg, 94.15076144581205);
    EXPECT_EQ(r.CameraBearing, 94);
    EXPECT_EQ(r.HeightStepFeet, 30.40005894999758);
    EXPECT_EQ(r.Camera.LatDeg, 34.999736433772235);
    EXPECT_EQ(r.Camera.LonDeg, 139.00459978088801);
    EXPECT_EQ(r.Camera.AltFeet, 1015.0);
    EXPECT_EQ(r.DebugLine, "12:34:56  34.9997, 139.0046,1015");
    ASSERT_EQ(link.towerMoves.size(), 1u);
    EXPECT_EQ(link.towerMoves[0].LatDeg, 34.999736433772235);
    EXPECT_EQ(link.towerMoves[0].LonDeg, 139.00459978088801);
    EXPECT_EQ(link.towerMoves[0].AltFeet, 1015.0);
}

TEST_F(Engine, OtherSideAndJitterFollowTheDraws) {
    // side 2, k +1, m +2: beta = H - (k + alpha), height 2h above the base.
    random.Then(8, 8).Then(4, 7).Then(2, 2).Then(3, 3).Then(5, 5);
    const OrvaneStepResult r = Step();
    // k is added to the side angle before the side decides the sign, so side 2 gives 90 - 5.15 =
    // 84.85, which rounds to 85.
    EXPECT_EQ(r.BearingDeg, 90 - (1 + 4.150761445812056));
    EXPECT_EQ(r.CameraBearing, 85);
    EXPECT_EQ(r.Camera.AltFeet, 2 * 30.40005894999758 + 15 + 1000);
    // The camera is placed along the rounded bearing, not along 84.85. Using the unrounded one
    // would move the point and break the exact comparison below.
    const SimPosition want = GreatCircleDestination({35, 139, 0}, 420, 85);
    EXPECT_EQ(r.Camera.LatDeg, want.LatDeg);
    EXPECT_EQ(r.Camera.LonDeg, want.LonDeg);
}

// Bearings that fall exactly halfway between two whole degrees round to the
// even one. These inputs (found by search) give a side angle so close to 1.5
// degrees that heading plus angle is exactly halfway: OFFSETDIST 26290 over
// the lead of a 612023132 ms interval at 2 knots.
TEST_F(Engine, HalfwayBearingsRoundToTheEvenDegree) {
    struct Case {
        double heading;
        int side;
        double bearing;
        std::int16_t rounded;
    };
    // Both sides and both directions of the tie are covered: 343 + 1.5 and 346 - 1.5 give 344.5
    // and go down to 344, 344 + 1.5 gives 345.5 and goes up to 346. Rounding halves away from zero
    // would give 345 for the first two.
    for (const Case c : {Case{343, 1, 344.5, 344}, Case{346, 2, 344.5, 344},
                         Case{344, 1, 345.5, 346}, Case{312, 2, 310.5, 310}}) {
        SCOPED_TRACE(c.heading);
        link.SetAircraft(35, 139, 1000, c.heading);
        link.SetSpeedKnots(2);
        // At 2 kt the speed is 2 / 1200, so the lead is 612023132 / 600 * 0.3, about 306012 m. The
        // offset is 26290 * 0.3048 = 8013.192 m, and the arctangent of their ratio is 1.5 degrees.
        settings.VIEWINT = 612023132;
        settings.OFFSETDIST = 26290;
        random.Then(8, 8).Then(4, 7).Then(c.side, 2).Then(2, 3).Then(3, 5);
        const OrvaneStepResult r = Step();
        EXPECT_NEAR(r.SideAngleDeg, 1.5, 1e-12);
        // The angle itself may be off by a tiny amount, but the sum with the heading has to be the
        // exact half. Otherwise the case would no longer exercise the tie.
        EXPECT_EQ(r.BearingDeg, c.bearing);
        EXPECT_EQ(r.CameraBearing, c.rounded);
        const SimPosition want = GreatCircleDestination({35, 139, 0}, r.LeadMetres, c.rounded);
        EXPECT_EQ(r.Camera.LatDeg, want.LatDeg);
        EXPECT_EQ(r.Camera.LonDeg, want.LonDeg);
    }
}

TEST_F(Engine, NoDebugLineOutsideDebugMode) {
    for (const std::int16_t mode : {0, 1, 323, 325}) {
        settings.DEBUGMODE = mode;
        ScriptPlainNormal();
        EXPECT_EQ(Step().DebugLine, "") << mode;
    }
}

// Long view iff the first draw is at most LONGVIEWRATE.
class LongViewRate : public Engine, public ::testing::WithParamInterface<std::tuple<int, int>> {};
// The two kinds of view take different draws. A long view has no interval jitter and no height
// draw m, and its k comes from a range of five instead of three. A wrong choice of view therefore
// also breaks the script.
TEST_P(LongViewRate, DecidesTheViewKind) {
    const auto [rate, draw] = GetParam();
    settings.LONGVIEWRATE = static_cast<std::int16_t>(rate);
    const bool longView = draw <= rate;
    random.Then(draw, 8);
    if (longView) {
        random.Then(1, 2).Then(3, 5); // side, k
    } else {
        random.Then(4, 7).Then(1, 2).Then(2, 3).Then(3, 5); // j, side, k, m
    }
    const OrvaneStepResult r = Step();
    EXPECT_EQ(r.LongView, longView);
    EXPECT_EQ(r.NextIntervalMs, longView ? 20000 : 14000);
    EXPECT_TRUE(r.Moved);
}
// Rate 0 gives no long view and rate 8 gives one for each of the eight draws. With rate 4, draws 1
// to 4 are long and 5 to 8 are normal.
INSTANTIATE_TEST_SUITE_P(RatesAndDraws, LongViewRate,
                         ::testing::Combine(::testing::Values(0, 4, 8), ::testing::Range(1, 9)));

// The interval is viewInt plus (jitterDraw - 4) seconds, raised to at least 5000 ms and held at
// the largest 32-bit value. For example 6000 with draw 1 is 3000 and becomes 5000, while
// 2147482647 with draw 6 would be 2147484647 and is held at 2147483647. The sum must therefore be
// formed in something wider than 32 bits.
struct IntervalCase {
    std::int32_t viewInt;
    int jitterDraw;
    std::int32_t interval;
};
class NormalInterval : public Engine, public ::testing::WithParamInterface<IntervalCase> {};
TEST_P(NormalInterval, JitterFloorAndTimerLimit) {
    settings.VIEWINT = GetParam().viewInt;
    random.Then(8, 8).Then(GetParam().jitterDraw, 7);
    // A lead long enough to skip the short branch (or a jump), then side, k, m.
    random.Then(1, 2).Then(2, 3).Then(3, 5);
    const OrvaneStepResult r = Step();
    EXPECT_EQ(r.NextIntervalMs, GetParam().interval);
    // The lead is worked out from the final interval, after jitter and both limits, and not from
    // VIEWINT.
    EXPECT_EQ(r.LeadMetres, r.NextIntervalMs * 0.1 * 0.3);
}
INSTANTIATE_TEST_SUITE_P(
    Values, NormalInterval,
    ::testing::Values(IntervalCase{6000, 1, 5000}, IntervalCase{14000, 7, 17000},
                      IntervalCase{14000, 1, 11000}, IntervalCase{14000, 4, 14000},
                      IntervalCase{8000, 1, 5000}, IntervalCase{9000, 1, 6000},
                      IntervalCase{5000, 4, 5000}, IntervalCase{-100000, 7, 5000},
                      IntervalCase{2147483647, 4, 2147483647},
                      IntervalCase{2147483647, 7, 2147483647},
                      IntervalCase{2147482647, 6, 2147483647}));

struct LongIntervalCase {
    std::int32_t longViewInt;
    std::int32_t interval;
};
// The long interval is taken from LONGVIEWINT as it stands: 3000 stays below the 5000 ms floor of
// the normal view. Only negative values change, so -5 becomes 0.
class LongInterval : public Engine, public ::testing::WithParamInterface<LongIntervalCase> {};
TEST_P(LongInterval, NoJitterNoFloor) {
    settings.LONGVIEWRATE = 8;
    settings.LONGVIEWINT = GetParam().longViewInt;
    settings.VIEWMINDIST = -32768; // never a short lead, whatever S is
    link.SetSpeedKnots(1200);      // v = 1, so S > 0 for any interval above 0
    random.Then(1, 8).Then(1, 2).Then(3, 5);
    const OrvaneStepResult r = Step();
    EXPECT_TRUE(r.LongView);
    EXPECT_EQ(r.NextIntervalMs, GetParam().interval);
}
INSTANTIATE_TEST_SUITE_P(Values, LongInterval,
                         ::testing::Values(LongIntervalCase{3000, 3000},
                                           LongIntervalCase{60000, 60000},
                                           LongIntervalCase{2147483647, 2147483647},
                                           LongIntervalCase{0, 0}, LongIntervalCase{-5, 0}));

struct SpeedCase {
    const char* name;
    SimPosition latest;
    SimPosition previous;
    std::int16_t knots;
    double v;
};
// GoogleTest prints a parameter through this operator, so a failure shows the case name instead of
// the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const SpeedCase& c) {
    return os << c.name;
}
// Two samples count only if neither has a zero latitude or longitude, since zero marks a sample
// not yet filled. Otherwise the speed word divided by 1200 is used, so 240 kt gives 0.2. Two equal
// valid samples mean a real speed of 0 and do not fall back to the word.
class Speed : public Engine, public ::testing::WithParamInterface<SpeedCase> {};
TEST_P(Speed, FromBothSamplesOrTheSpeedWord) {
    state.SampleLatest = GetParam().latest;
    state.SamplePrevious = GetParam().previous;
    link.SetSpeedKnots(GetParam().knots);
    // The standing case has a lead of 0. With a minimum of 0 that is not a short lead, so the same
    // five draws fit all the rows.
    settings.VIEWMINDIST = 0;
    ScriptPlainNormal();
    EXPECT_EQ(Step().SpeedNmPer3s, GetParam().v);
}
INSTANTIATE_TEST_SUITE_P(
    Values, Speed,
    ::testing::Values(SpeedCase{"NoSamplesYet", {}, {}, 120, 0.1},
                      SpeedCase{"OnlyOneSample", {35, 139, 0}, {}, 240, 0.2},
                      SpeedCase{"PreviousLongitudeZero", {35, 139, 0}, {35, 0, 0}, 120, 0.1},
                      SpeedCase{"LatestLatitudeZero", {0, 139, 0}, {35, 139, 0}, 120, 0.1},
                      SpeedCase{"BothSamples",
                                {35.008993173711794, 139.00000000006995, 0},
                                {35, 139, 0},
                                120,
                                0.5395904236041815},
                      SpeedCase{"BothSamplesStanding", {35, 139, 0}, {35, 139, 0}, 120, 0.0}));

struct JumpCase {
    const char* name;
    std::int16_t knots;
    SimPosition latest;
    SimPosition previous;
    bool moves;
};
std::ostream& operator<<(std::ostream& os, const JumpCase& c) {
    return os << c.name;
}
// The limit is on the speed in NM per 3 s and 16 itself still passes: 19200 / 1200 is exactly 16,
// while 19201 is over. With samples, one degree of latitude is about 60 NM and is refused, a
// quarter degree is about 15 NM and moves.
class JumpGuard : public Engine, public ::testing::WithParamInterface<JumpCase> {};
TEST_P(JumpGuard, SkipsTheMoveAboveSixteenMiles) {
    const JumpCase& c = GetParam();
    settings.DEBUGMODE = kDebugModeOn;
    link.SetSpeedKnots(c.knots);
    state.SampleLatest = c.latest;
    state.SamplePrevious = c.previous;
    random.Then(8, 8).Then(4, 7);
    // A refused step ends after the view and jitter draws, so only a step that moves takes side, k
    // and m.
    if (c.moves) {
        random.Then(1, 2).Then(2, 3).Then(3, 5);
    }
    const OrvaneStepResult r = Step();
    EXPECT_EQ(r.Moved, c.moves);
    EXPECT_EQ(link.towerMoves.size(), c.moves ? 1u : 0u);
    // A refused step asks to be run again after 4500 ms, whatever VIEWINT and the jitter gave, and
    // leaves the debug line empty even in debug mode.
    EXPECT_EQ(r.NextIntervalMs, c.moves ? 14000 : 4500);
    EXPECT_EQ(r.DebugLine.empty(), !c.moves);
}
INSTANTIATE_TEST_SUITE_P(
    Values, JumpGuard,
    ::testing::Values(JumpCase{"ExactlySixteen", 19200, {}, {}, true},
                      JumpCase{"JustAbove", 19201, {}, {}, false},
                      JumpCase{"FastestWord", 32767, {}, {}, false},
                      JumpCase{"SampledJump", 120, {36, 139, 0}, {35, 139, 0}, false},
                      JumpCase{"SampledFifteenMiles", 120, {35.25, 139, 0}, {35, 139, 0}, true}));

// The lead is the offset in metres cut to a whole number, with the draw choosing the sign: 100 ft
// is 30.48 m and gives 30 or -30, 500 ft is 152.4 m and gives 152 or -152. A negative lead puts
// the camera behind the aircraft.
struct StandingCase {
    std::int16_t offsetDist;
    int sideDraw;
    double lead;
};
class Standing : public Engine, public ::testing::WithParamInterface<StandingCase> {};
TEST_P(Standing, ShortLeadIsTheWholeOffsetAheadOrBehind) {
    link.SetSpeedKnots(0);
    settings.OFFSETDIST = GetParam().offsetDist;
    // r, j, short-lead side, view side, k, on-track (no), m.
    random.Then(8, 8)
        .Then(4, 7)
        .Then(GetParam().sideDraw, 2)
        .Then(1, 2)
        .Then(2, 3)
        .Then(2, 3)
        .Then(3, 5);
    const OrvaneStepResult r = Step();
    EXPECT_EQ(r.SpeedNmPer3s, 0.0);
    EXPECT_EQ(r.LeadMetres, GetParam().lead);
    // The distance from the aircraft is the size of the lead. The side offset turns the bearing
    // but does not lengthen the line.
    EXPECT_NEAR(ApproxMetres({35, 139, 0}, r.Camera), std::fabs(GetParam().lead),
                std::fabs(GetParam().lead) * 0.01);
}
INSTANTIATE_TEST_SUITE_P(Values, Standing,
                         ::testing::Values(StandingCase{100, 1, 30}, StandingCase{100, 2, -30},
                                           StandingCase{40, 1, 12}, StandingCase{40, 2, -12},
                                           StandingCase{500, 1, 152}, StandingCase{500, 2, -152}));

// Only draw 1 of 3 puts the camera on the track, and then the bearing is the bare heading: the k
// of +1 scripted here is dropped together with the side angle.
TEST_F(Engine, ShortLeadSometimesStandsOnTheTrack) {
    link.SetSpeedKnots(0);
    for (const int onTrack : {1, 2, 3}) {
        random.Then(8, 8).Then(4, 7).Then(1, 2).Then(1, 2).Then(3, 3).Then(onTrack, 3).Then(3, 5);
        const OrvaneStepResult r = Step();
        // Off the track: 90 + 1 + atan(30.48 / 30) in degrees, 136.46.
        EXPECT_EQ(r.CameraBearing, onTrack == 1 ? 90 : 136) << onTrack;
    }
}

TEST_F(Engine, ALongLeadNeverStandsOnTheTrack) {
    // No short lead, so no on-track draw: exactly five draws.
    ScriptPlainNormal();
    EXPECT_EQ(Step().CameraBearing, 94);
}

// Without any lead the camera stands out to the side, never inside the aircraft.
struct NoLeadCase {
    const char* name;
    std::int16_t offsetDist;
    std::int16_t viewMinDist;
    bool longView;
    // Expected distance from the aircraft. It is the offset in metres, and a long view adds four
    // times OFFSETDIST: 30.48 + 400 = 430.48. An offset of 0 gives 1 m instead, also in the long
    // view, as four times 0 adds nothing. The 3 ft row stays at 0.9144 m, so 1 m is a substitute
    // for zero and not a minimum.
    double sideMetres;
};
std::ostream& operator<<(std::ostream& os, const NoLeadCase& c) {
    return os << c.name;
}
class NoLead : public Engine, public ::testing::WithParamInterface<NoLeadCase> {};
TEST_P(NoLead, CameraStandsBesideTheAircraft) {
    const NoLeadCase& c = GetParam();
    link.SetSpeedKnots(0);
    settings.OFFSETDIST = c.offsetDist;
    settings.VIEWMINDIST = c.viewMinDist;
    settings.LONGVIEWRATE = c.longView ? 8 : 0;
    // The aircraft stands still, so its lead of 0 is short as soon as the minimum distance is
    // above 0. The 3 ft offset then cuts to a short lead of 0 whole metres, which reaches the same
    // no-lead case by another way.
    const bool shortLead = c.viewMinDist * 0.3048 > 0;
    random.Then(c.longView ? 1 : 8, 8);
    if (!c.longView) {
        random.Then(4, 7);
    }
    if (shortLead) {
        random.Then(1, 2);
    }
    // k comes from a range of five in a long view and three in a normal one, so its zero is draw 3
    // or draw 2.
    random.Then(1, 2).Then(c.longView ? 3 : 2, c.longView ? 5 : 3); // side, k 0
    if (!c.longView) {
        if (shortLead) {
            random.Then(1, 3); // on-track, not taken without a lead
        }
        random.Then(1, 5); // m -2
    }
    const OrvaneStepResult r = Step();
    EXPECT_EQ(r.LeadMetres, 0.0);
    EXPECT_EQ(r.SideAngleDeg, 90.0);
    EXPECT_EQ(r.CameraBearing, 180);
    EXPECT_TRUE(std::isfinite(r.Camera.LatDeg));
    EXPECT_TRUE(std::isfinite(r.Camera.LonDeg));
    EXPECT_LT(r.Camera.LatDeg, 35.0); // south of an aircraft heading east
    EXPECT_NEAR(ApproxMetres({35, 139, 0}, r.Camera), c.sideMetres, c.sideMetres * 0.01);
    // Even with m at -2 the normal view stays at 1000 + 15 ft, because the height step grows from
    // the lead and is 0 here. The long view's climb is 0 for the same reason.
    EXPECT_EQ(r.Camera.AltFeet, c.longView ? 1000.0 : 1015.0);
}
INSTANTIATE_TEST_SUITE_P(Values, NoLead,
                         ::testing::Values(NoLeadCase{"NormalNoMinimum", 100, 0, false, 30.48},
                                           NoLeadCase{"LongNoMinimum", 100, 0, true, 430.48},
                                           NoLeadCase{"TinyOffsetShortLead", 3, 100, false, 0.9144},
                                           NoLeadCase{"ZeroOffsetNoMinimum", 0, 0, false, 1.0},
                                           NoLeadCase{"ZeroOffsetShortLead", 0, 100, false, 1.0},
                                           NoLeadCase{"ZeroOffsetLong", 0, 0, true, 1.0}));

TEST_F(Engine, LongViewOffsetIsComputedWide) {
    settings.LONGVIEWRATE = 8;
    settings.LONGVIEWINT = 14000;
    settings.OFFSETDIST = 10000; // 4 x 10000 leaves 16 bits
    random.Then(1, 8).Then(1, 2).Then(3, 5);
    const OrvaneStepResult r = Step();
    EXPECT_EQ(r.LeadMetres, 420.0);
    // 10000 * 0.3048 + 4 * 10000 is 43048 m. Kept in 16 signed bits, the 40000 would wrap to
    // -25536 and the angle would come out negative.
    EXPECT_EQ(r.SideAngleDeg, std::atan(43048.0 / 420.0) * 57.2958);
    EXPECT_GT(r.SideAngleDeg, 89.0);
}

TEST_F(Engine, LongViewClimbsWithTheLead) {
    settings.LONGVIEWRATE = 8;
    settings.LONGVIEWINT = 14000;
    random.Then(1, 8).Then(1, 2).Then(3, 5);
    const OrvaneStepResult r = Step();
    EXPECT_EQ(r.SideAngleDeg, std::atan((30.48 + 400) / 420.0) * 57.2958);
    // The long view rises 0.82 ft for each metre of lead, here to 1344.4 ft. It has neither the 15
    // ft of the normal view nor a height draw.
    EXPECT_DOUBLE_EQ(r.Camera.AltFeet, 1000 + 420 * 0.82);
}

TEST_F(Engine, LongViewLeadUsesTheLongInterval) {
    settings.LONGVIEWRATE = 8;
    settings.VIEWINT = 14000;
    settings.LONGVIEWINT = 20000;
    random.Then(1, 8).Then(1, 2).Then(3, 5);
    const OrvaneStepResult r = Step();
    EXPECT_EQ(r.NextIntervalMs, 20000);
    // 20000 * 0.1 * 0.3 is 600 m. Taking VIEWINT by mistake would give 420 m.
    EXPECT_EQ(r.LeadMetres, 20000 * 0.1 * 0.3);
    EXPECT_EQ(r.SideAngleDeg, std::atan((30.48 + 400) / r.LeadMetres) * 57.2958);
}

// Only a positive speed is turned into a lead; otherwise S is the speed itself.
struct SpeedLeadCase {
    std::int16_t knots;
    double lead;
};
// A speed of zero or less skips the multiplication, so -1200 kt leaves a lead of -1 and not -4200.
// The very low VIEWMINDIST keeps such small or negative leads out of the short-lead branch, which
// would replace them and take more draws.
class LeadFromSpeed : public Engine, public ::testing::WithParamInterface<SpeedLeadCase> {};
TEST_P(LeadFromSpeed, IsIntervalTimesSpeedTimesFactorOnlyWhenMoving) {
    settings.VIEWMINDIST = -32768; // never a short lead
    link.SetSpeedKnots(GetParam().knots);
    ScriptPlainNormal();
    const OrvaneStepResult r = Step();
    EXPECT_EQ(r.SpeedNmPer3s, GetParam().knots / 1200.0);
    EXPECT_EQ(r.LeadMetres, GetParam().lead);
    EXPECT_TRUE(std::isfinite(r.Camera.LatDeg));
    EXPECT_TRUE(std::isfinite(r.Camera.AltFeet));
}
INSTANTIATE_TEST_SUITE_P(Values, LeadFromSpeed,
                         ::testing::Values(SpeedLeadCase{120, 14000 * 0.1 * 0.3},
                                           SpeedLeadCase{1, 14000 * (1 / 1200.0) * 0.3},
                                           SpeedLeadCase{-1200, -1.0}, SpeedLeadCase{-120, -0.1},
                                           SpeedLeadCase{-32768, -32768 / 1200.0}));

struct FloorCase {
    const char* name;
    double aircraftFeet;
    bool longView;
    int mDraw;
    double minAlt;
    double maxAlt;
};
std::ostream& operator<<(std::ostream& os, const FloorCase& c) {
    return os << c.name;
}
// With a lead of -30 the height step is about 21.4 ft, so m of -2 takes away about 42.8. From 0 ft
// that makes -27.8, which is raised to 10; from 1000 ft it makes about 972.2, which is kept. The
// long view subtracts 30 * 0.82 = 24.6 and may end below zero. mDraw is not used in the long rows.
class AltitudeFloor : public Engine, public ::testing::WithParamInterface<FloorCase> {};
TEST_P(AltitudeFloor, OnlyTheNormalViewIsRaisedToTen) {
    const FloorCase& c = GetParam();
    link.SetAircraft(35, 139, c.aircraftFeet, 90);
    link.SetSpeedKnots(0); // S = -30 with the second short-lead draw
    settings.LONGVIEWRATE = c.longView ? 8 : 0;
    if (c.longView) {
        random.Then(1, 8).Then(2, 2).Then(1, 2).Then(3, 5);
    } else {
        random.Then(8, 8).Then(4, 7).Then(2, 2).Then(1, 2).Then(2, 3).Then(2, 3).Then(c.mDraw, 5);
    }
    const OrvaneStepResult r = Step();
    EXPECT_EQ(r.LeadMetres, -30.0);
    EXPECT_GE(r.Camera.AltFeet, c.minAlt);
    EXPECT_LE(r.Camera.AltFeet, c.maxAlt);
}
INSTANTIATE_TEST_SUITE_P(
    Values, AltitudeFloor,
    ::testing::Values(FloorCase{"NormalGroundRaised", 0, false, 1, 10, 10},
                      FloorCase{"NormalBelowGroundRaised", -20, false, 3, 10, 10},
                      FloorCase{"NormalExactlyTen", -5, false, 3, 10, 10},
                      FloorCase{"NormalAboveFloorKept", 1000, false, 1, 970, 975},
                      FloorCase{"LongBelowAircraft", 0, true, 0, -24.6000001, -24.5999999},
                      FloorCase{"LongHighBelowAircraft", 1000, true, 0, 975.3999, 975.4001}));

struct TowerCase {
    const char* name;
    std::int16_t cutDist;
    std::int32_t cutAlt;
    double aircraftFeet;
    SimPosition tower;
    bool priority;
};
std::ostream& operator<<(std::ostream& os, const TowerCase& c) {
    return os << c.name;
}
// The cut altitude counts from the saved tower's own height and must not be reached: with the
// tower at 200 ft and the aircraft at 1000, a cut of 801 gives priority and 800 does not. A cut
// distance of 0 switches the rule off, even with the aircraft standing on the tower.
class TowerPriority : public Engine, public ::testing::WithParamInterface<TowerCase> {};
TEST_P(TowerPriority, NearAndLowGoesToTheSavedTower) {
    const TowerCase& c = GetParam();
    settings.DEBUGMODE = kDebugModeOn;
    settings.VIEWCUTDIST = c.cutDist;
    settings.VIEWCUTALT = c.cutAlt;
    link.SetAircraft(35, 139, c.aircraftFeet, 90);
    state.SavedTower = c.tower;
    random.Then(8, 8).Then(4, 7);
    // Priority is decided after the view kind and the jitter but before the side, so a step that
    // goes to the tower takes two draws in the normal view.
    if (!c.priority) {
        random.Then(1, 2).Then(2, 3).Then(3, 5);
    }
    const OrvaneStepResult r = Step();
    EXPECT_EQ(r.TowerPriority, c.priority);
    EXPECT_TRUE(r.Moved);
    EXPECT_EQ(r.NextIntervalMs, 14000);
    ASSERT_EQ(link.towerMoves.size(), 1u);
    if (c.priority) {
        EXPECT_EQ(link.towerMoves[0].LatDeg, c.tower.LatDeg);
        EXPECT_EQ(link.towerMoves[0].LonDeg, c.tower.LonDeg);
        EXPECT_EQ(link.towerMoves[0].AltFeet, c.tower.AltFeet);
        EXPECT_EQ(r.DebugLine, "12:34:56  36.0000, 139.0000,200");
    }
}
constexpr SimPosition kTower{36, 139, 200}; // 59.999999999992326 NM north
INSTANTIATE_TEST_SUITE_P(
    Values, TowerPriority,
    ::testing::Values(TowerCase{"CutDistanceZeroOnTheTower", 0, 100000, 0, {35, 139, 0}, false},
                      TowerCase{"CutDistanceZero", 0, 100000, 0, kTower, false},
                      TowerCase{"WithinDistanceAndLow", 60, 1000, 1000, kTower, true},
                      TowerCase{"JustTooFar", 59, 1000, 1000, kTower, false},
                      TowerCase{"JustBelowTheCutAltitude", 60, 801, 1000, kTower, true},
                      TowerCase{"AtTheCutAltitude", 60, 800, 1000, kTower, false},
                      TowerCase{"AboveTheCutAltitude", 60, 500, 1000, kTower, false}));

TEST_F(Engine, TowerPriorityInALongViewKeepsTheLongInterval) {
    settings.LONGVIEWRATE = 8;
    settings.VIEWCUTDIST = 60;
    settings.VIEWCUTALT = 1000;
    state.SavedTower = kTower;
    // A single draw is enough: the long view has no jitter, and priority ends the step before side
    // and k are drawn.
    random.Then(3, 8);
    const OrvaneStepResult r = Step();
    EXPECT_TRUE(r.TowerPriority);
    EXPECT_TRUE(r.LongView);
    EXPECT_EQ(r.NextIntervalMs, 20000);
}

} // namespace

// Samples that carry the times of their snapshots: v is the distance over
// the real seconds between them, per 3 s.
class FreshSpeed : public Engine {
protected:
    void SetUp() override {
        Engine::SetUp();
        // Only positions are set here, not their times. A test that does not call Times gets the
        // untimed speed, which takes the distance as flown in 3 s.
        state.SamplePrevious = {35, 139, 0};
        state.SampleLatest = GreatCircleDestination(state.SamplePrevious, 300.0, 90);
        state.SampleLatest.AltFeet = 0;
        // Distance between the samples in NM, about 0.162. The tests express their expected speeds
        // as multiples of it.
        nm = GreatCircleDistanceNm(state.SampleLatest, state.SamplePrevious);
    }
    // Stamps the previous sample at 100 s and the latest the given number of seconds later. Zero
    // stands for the same snapshot stored twice.
    void Times(double secondsApart) {
        state.SamplePreviousAt = OrvaneState::Clock::time_point(std::chrono::seconds(100));
        state.SampleLatestAt =
            *state.SamplePreviousAt + std::chrono::duration_cast<OrvaneState::Clock::duration>(
                                          std::chrono::duration<double>(secondsApart));
    }
    double nm = 0;
};

TEST_F(FreshSpeed, ThreeSecondsApartGiveThePartsStepUnchanged) {
    ScriptPlainNormal();
    const OrvaneStepResult untimed = Step();
    Times(3.0);
    ScriptPlainNormal();
    const OrvaneStepResult timed = Step();
    EXPECT_TRUE(timed.SpeedFromSampleTimes);
    // Three seconds is the unit of the speed, so scaling by 3 / 3 must leave the distance exactly
    // as it was. That is why these checks are exact.
    EXPECT_EQ(timed.SpeedNmPer3s, nm);
    EXPECT_EQ(timed.SpeedNmPer3s, untimed.SpeedNmPer3s);
    EXPECT_EQ(timed.LeadMetres, untimed.LeadMetres);
    EXPECT_EQ(timed.Camera.LatDeg, untimed.Camera.LatDeg);
    EXPECT_EQ(timed.Camera.LonDeg, untimed.Camera.LonDeg);
    EXPECT_EQ(timed.Camera.AltFeet, untimed.Camera.AltFeet);
}

TEST_F(FreshSpeed, StaleRepeatedAndEarlySnapshots) {
    struct Case {
        const char* what;
        double secondsApart;
        std::optional<double> lastEstimate;
        std::int16_t speedWordKt;
        double expectedPerNm; // v in units of the samples' distance, or
        double expectedV;     // v itself when the samples cannot give it
    };
    const Case cases[] = {
        {"6 s apart: half the distance per 3 s", 6.0, std::nullopt, 120, 0.5, 0},
        {"1.5 s apart: twice the distance", 1.5, std::nullopt, 120, 2.0, 0},
        {"12 s apart", 12.0, 0.3, 120, 0.25, 0},
        {"one snapshot twice keeps the last estimate", 0.0, 0.1, 240, 0, 0.1},
        {"one snapshot twice, no estimate yet: the speed word", 0.0, std::nullopt, 240, 0, 0.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Times(c.secondsApart);
        // Set in each case, because the state is shared by the whole loop and an estimate kept
        // from an earlier case would hide the fall back to the speed word. The 12 s row carries an
        // estimate of 0.3 to show that usable times win over it.
        state.LastSpeedNmPer3s = c.lastEstimate;
        link.SetSpeedKnots(c.speedWordKt);
        ScriptPlainNormal();
        const OrvaneStepResult r = Step();
        // A factor of 0 marks the rows where the samples give no speed and expectedV applies. For
        // the others the factor is 3 / secondsApart, so 6 s gives 0.5 and 1.5 s gives 2.
        const double v = c.expectedPerNm != 0 ? c.expectedPerNm * nm : c.expectedV;
        EXPECT_DOUBLE_EQ(r.SpeedNmPer3s, v);
        EXPECT_NE(r.SpeedNmPer3s, 0.0);
        EXPECT_DOUBLE_EQ(r.LeadMetres, 14000 * v * 0.3);
        EXPECT_FALSE(r.ShortLead);
    }
}

// The point reached from (lat, lon) after `metres` along `bearingDeg` on a
// sphere of 6371030 m, by the usual destination formula.
SimPosition Destination(double lat, double lon, double metres, double bearingDeg) {
    const double rad = 3.141592653589793 / 180.0;
    const double d = metres / 6371030.0;
    const double phi1 = lat * rad;
    const double theta = bearingDeg * rad;
    const double phi2 =
        std::asin(std::sin(phi1) * std::cos(d) + std::cos(phi1) * std::sin(d) * std::cos(theta));
    const double dLambda = std::atan2(std::sin(theta) * std::sin(d) * std::cos(phi1),
                                      std::cos(d) - std::sin(phi1) * std::sin(phi2));
    // The longitude is not brought back into the range of -180 to 180, which is fine for points
    // near 139 degrees but not across the date line.
    return {phi2 / rad, lon + dLambda / rad, 0.0};
}

// A snapshot answered some time before the step: the aircraft has flown on
// meanwhile, at the estimated speed along its heading, and the camera is
// placed from where it is by now.
TEST_F(FreshSpeed, AStaleSnapshotCarriesTheAircraftOnBeforeTheCameraIsPlaced) {
    using std::chrono::duration;
    using std::chrono::duration_cast;
    struct Case {
        const char* what;
        double headingDeg;
        double ageSeconds; // step time minus the snapshot's answer time
        bool timedSamples; // false: no samples, the speed word's 120 kt
        double carriedMetres;
        double leadMetres;
        double cameraBearing; // from the carried aircraft: side 1, k 0
    };
    // The samples are 300 m apart 3 s apart: 100 m/s.
    // Lead 14000 * v * 0.3 with v = 300 m in minutes of arc.
    const double lead = 14000 * 0.3 * 300.0 / (6371030.0 * 3.141592653589793 / 10800.0);
    // alpha = atan(30.48 / S) in degrees, rounded to a whole bearing.
    const auto bearing = [](double heading, double s) {
        // The lead from the samples is about 680 m, so the angle is 2.57 degrees and rounds to 3,
        // giving 93 or 228. The speed word's 420 m gives 4.15 degrees and a bearing of 94. None of
        // these is near a half, so the rounding of ties plays no part.
        return heading + std::round(std::atan(100 * 0.3048 / s) * 57.2958);
    };
    const Case cases[] = {
        {"a fresh snapshot stays where it is", 90, 0.0, true, 0.0, lead, bearing(90, lead)},
        {"half a second old", 90, 0.5, true, 50.0, lead, bearing(90, lead)},
        {"two frames of a slow simulator", 90, 2.0, true, 200.0, lead, bearing(90, lead)},
        {"heading south-west", 225, 3.5, true, 350.0, lead, bearing(225, lead)},
        // The speed word counts the simulator's time, not the real one.
        {"the speed word before two samples is not carried", 90, 1.5, false, 0.0, 420.0,
         bearing(90, 420.0)},
        {"a snapshot stamped after the step is not moved back", 90, -1.0, true, 0.0, lead,
         bearing(90, lead)},
    };
    const auto snapshotAt = OrvaneState::Clock::time_point(std::chrono::seconds(200));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        link.SetAircraft(35, 139, 1000, c.headingDeg);
        // Clears the samples that SetUp or the previous case left. Without this the row that
        // relies on the speed word would find two samples and be carried.
        state = {};
        if (c.timedSamples) {
            state.SamplePrevious = {35, 139, 0};
            state.SampleLatest = GreatCircleDestination(state.SamplePrevious, 300.0, 90);
            state.SampleLatest.AltFeet = 0;
            Times(3.0);
        }
        link.snapshotTime = snapshotAt;
        const auto stepAt = snapshotAt + duration_cast<OrvaneState::Clock::duration>(
                                             duration<double>(c.ageSeconds));
        ScriptPlainNormal();
        const OrvaneStepResult r = RunOrvaneStep(link, settings, state, random, now, stepAt);
        ASSERT_TRUE(r.Moved);
        EXPECT_FALSE(r.ShortLead);
        // The age is held at 0 when the snapshot is stamped later than the step, which keeps the
        // aircraft from being moved backwards.
        EXPECT_NEAR(r.SnapshotAgeSeconds, std::max(c.ageSeconds, 0.0), 1e-9);
        EXPECT_NEAR(r.CarriedMetres, c.carriedMetres, 1e-3);
        EXPECT_NEAR(r.LeadMetres, c.leadMetres, 1e-3);
        EXPECT_EQ(r.CameraBearing, c.cameraBearing);
        // Two separate legs: first age times speed along the heading, 0.5 s at 100 m/s being 50 m,
        // then the lead along the camera bearing from there. The carried distance does not
        // lengthen the lead.
        const SimPosition carried = Destination(35, 139, c.carriedMetres, c.headingDeg);
        EXPECT_NEAR(r.Aircraft.LatDeg, carried.LatDeg, 1e-9);
        EXPECT_NEAR(r.Aircraft.LonDeg, carried.LonDeg, 1e-9);
        const SimPosition camera =
            Destination(carried.LatDeg, carried.LonDeg, c.leadMetres, c.cameraBearing);
        EXPECT_NEAR(r.Camera.LatDeg, camera.LatDeg, 1e-9);
        EXPECT_NEAR(r.Camera.LonDeg, camera.LonDeg, 1e-9);
        // The height does not follow the carried distance.
        EXPECT_EQ(r.Camera.AltFeet, 1015.0);
        ASSERT_FALSE(link.towerMoves.empty());
        EXPECT_EQ(link.towerMoves.back().LatDeg, r.Camera.LatDeg);
        EXPECT_EQ(link.towerMoves.back().LonDeg, r.Camera.LonDeg);
    }
}

// With the snapshot of the very moment the step runs, the step is the one
// without any times at all.
TEST_F(FreshSpeed, AFreshSnapshotLeavesTheStepAsItWas) {
    Times(3.0);
    ScriptPlainNormal();
    const OrvaneStepResult untimed = Step();
    link.snapshotTime = OrvaneState::Clock::time_point(std::chrono::seconds(200));
    ScriptPlainNormal();
    const OrvaneStepResult fresh =
        RunOrvaneStep(link, settings, state, random, now, link.snapshotTime);
    // These comparisons are exact on purpose. An age of 0 must leave the position untouched,
    // without even a rounding error from moving it by nothing.
    EXPECT_EQ(fresh.CarriedMetres, 0.0);
    EXPECT_EQ(fresh.Camera.LatDeg, untimed.Camera.LatDeg);
    EXPECT_EQ(fresh.Camera.LonDeg, untimed.Camera.LonDeg);
    EXPECT_EQ(fresh.Camera.AltFeet, untimed.Camera.AltFeet);
}

// The eye at least 2 m above the ground under it, wherever it stands.
TEST_F(Engine, GroundFloorInBothViews) {
    // 2 m is about 6.56 ft, so over ground at 13 ft the eye is held at about 19.56 ft or higher.
    const double floorAbove13 = 13.0 + 2.0 / 0.3048;
    struct Case {
        const char* what;
        bool longView;
        double aircraftFt;
        std::int16_t speedKt;
        std::optional<double> groundFt;
        double expectedAltFt;
    };
    const Case cases[] = {
        // Normal view, short lead ahead, m = -2: 13 + 15 - 2 * 30 * sin(45.46 deg).
        {"standing, normal view, no ground known: the 10 ft floor", false, 13, 0, std::nullopt,
         10.0},
        {"standing, normal view, ground at 13 ft", false, 13, 0, 13.0, floorAbove13},
        {"flying, normal view far above the ground", false, 1000, 120, 13.0, 1015.0},
        // Long view, short lead behind: 13 - 30 * 0.82.
        {"standing, long view behind, no ground known", true, 13, 0, std::nullopt, 13 - 30 * 0.82},
        {"standing, long view behind, ground at 13 ft", true, 13, 0, 13.0, floorAbove13},
        {"long view behind over ground above sea level", true, 1500, 0, 1500.0,
         1500.0 + 2.0 / 0.3048},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        link.SetAircraftAltitude(c.aircraftFt);
        link.SetSpeedKnots(c.speedKt);
        settings.LONGVIEWRATE = c.longView ? 8 : 0;
        // Each case runs the step twice with the same draws, first without and then with a known
        // ground height, so any difference between the results comes from the ground alone.
        const auto script = [&] {
            if (c.longView) {
                random.Then(1, 8).Then(2, 2).Then(1, 2).Then(3, 5); // S = -30
            } else if (c.speedKt == 0) {
                random.Then(8, 8).Then(4, 7).Then(1, 2).Then(1, 2).Then(2, 3).Then(2, 3).Then(1, 5);
            } else {
                random.Then(8, 8).Then(4, 7).Then(1, 2).Then(2, 3).Then(3, 5);
            }
        };
        // Removes the ground height left by the previous case, so the first run is a true
        // comparison.
        link.groundFeet.reset();
        script();
        const OrvaneStepResult plain = Step();
        link.groundFeet = c.groundFt;
        script();
        const OrvaneStepResult r = Step();
        EXPECT_NEAR(r.Camera.AltFeet, c.expectedAltFt, 1e-9);
        EXPECT_EQ(link.towerMoves.back().AltFeet, r.Camera.AltFeet);
        // Across the ground the camera stands where it would anyway.
        EXPECT_EQ(r.Camera.LatDeg, plain.Camera.LatDeg);
        EXPECT_EQ(r.Camera.LonDeg, plain.Camera.LonDeg);
        // The planned height is the one before the ground floor but after the 10 ft floor of the
        // normal view. Standing over ground at 13 ft, the plan is 10 ft and the camera ends at
        // about 19.56.
        EXPECT_EQ(r.PlannedAltFeet, plain.Camera.AltFeet);
    }
}

TEST_F(Engine, TowerPriorityIsNotRaised) {
    settings.VIEWCUTDIST = 10;
    settings.VIEWCUTALT = 5000;
    state.SavedTower = {35.01, 139.01, 20.0};
    // The ground floor would lift the eye to about 506.6 ft. A saved tower is used at its own
    // height, so the camera stays at 20 ft.
    link.groundFeet = 500.0;
    random.Then(8, 8).Then(4, 7);
    const OrvaneStepResult r = Step();
    EXPECT_TRUE(r.TowerPriority);
    EXPECT_EQ(r.Camera.AltFeet, 20.0);
}
