// The camera steps on the simulator's own clock: the first move's lead,
// the speed from its velocity or from samples timed by its frames, one move
// per drawn frame, and the zoom worked out by the simulator itself.
#include "FakeLink.h"
#include "ScriptedRandom.h"
#include "camera/OrvaneSession.h"
#include "geo/GreatCircle.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <optional>

using namespace tessarin;
using tessarin::testing::FakeLink;
using tessarin::testing::FakeSimWindow;
using tessarin::testing::ScriptedRandom;

namespace {

using Clock = FakeLink::Clock;
const Clock::time_point kT0{std::chrono::seconds(2000)};

Clock::time_point At(double seconds) {
    return kT0 +
           std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// The engine's sphere of 6371030 m: one minute of arc, which v counts.
constexpr double kMetresPerArcMinute = 6371030.0 * 3.141592653589793 / 10800.0;
// 100 m/s east, in feet per second.
constexpr double kHundredMpsInFps = 100.0 / 0.3048;
// 100 m/s as v: nautical miles of 1852 m per 3 s.
constexpr double kHundredMpsAsV = 300.0 / 1852.0;

// The worked example's aircraft (35, 139, 1000 ft, heading 90) with the
// simulator's clock at 500 s.
class Frames : public ::testing::Test {
protected:
    void SetUp() override {
        link.SetAircraft(35, 139, 1000, 90);
        link.SetSpeedKnots(120);
        link.SetTower(35.5, 139.5, 61);
        link.snapshotTime = At(0);
        link.simTime = 500.0;
        settings.VIEWINT = 14000;
        settings.LONGVIEWRATE = 0;
        settings.LONGVIEWINT = 20000;
        settings.VIEWMINDIST = 100;
        settings.OFFSETDIST = 100;
        session.SetStepClock([this] { return stepAt.value_or(*link.snapshotTime); });
        session.SetPlacedListener([this](const OrvaneStepResult& r) { placed.push_back(r); });
    }
    void TearDown() override { EXPECT_EQ(random.Left(), 0u) << "scripted draws left over"; }

    // Normal view, no jitter (14000 ms), side 1, k 0, m 0.
    void ScriptStep() { random.Then(8, 8).Then(4, 7).Then(1, 2).Then(2, 3).Then(3, 5); }
    OrvaneSession::ToggleOutcome SwitchOn() {
        ScriptStep();
        return session.Toggle(settings, now);
    }
    void SwitchOff() {
        ASSERT_TRUE(session.OrvaneActive());
        EXPECT_EQ(session.Toggle(settings, now).Kind, OrvaneSession::ToggleKind::SwitchedOff);
    }
    // A snapshot answered at `wall` s of frame time `sim`, seen by the watch.
    void Snapshot(double wall, double sim) {
        link.snapshotTime = At(wall);
        link.simTime = sim;
        session.Watch(settings);
    }
    // A sample of the aircraft `east` metres east of 35, 139, from a snapshot
    // answered at `wall` of the frame at `sim`.
    void SampleAt(double wall, double sim, double east) {
        const SimPosition p = GreatCircleDestination({35, 139, 0}, east, 90);
        link.SetAircraft(p.LatDeg, p.LonDeg, 1000, 90);
        link.snapshotTime = At(wall);
        link.simTime = sim;
        session.Sample();
    }

    FakeLink link;
    FakeSimWindow sim;
    ScriptedRandom random;
    OrvaneSession session{link, sim, random};
    AppSettings settings;
    TimeOfDay now{12, 0, 0};
    std::optional<Clock::time_point> stepAt;
    std::vector<OrvaneStepResult> placed;
};

} // namespace

// Switched on with no samples at all (and a speed word that would say 120
// kt), the simulator's velocity leads the first move as any other: 100 m/s, a lead of 14000 * v *
// 0.3 m, and the aircraft carried on for the snapshot's age (0.4 s) and a frame (1 s).
TEST_F(Frames, TheFirstMoveLeadsOnTheSimulatorsVelocity) {
    link.velocity = FSLink::GroundVelocity{0.0, kHundredMpsInFps};
    Snapshot(-1.0, 499.0);
    Snapshot(0.0, 500.0);
    stepAt = At(0.4);
    const auto out = SwitchOn();
    const OrvaneStepResult& r = out.FirstStep;
    ASSERT_TRUE(r.Moved);
    EXPECT_TRUE(r.SpeedFromVelocity);
    EXPECT_NEAR(r.SpeedNmPer3s, kHundredMpsAsV, 1e-12);
    EXPECT_NEAR(r.LeadMetres, 14000 * kHundredMpsAsV * 0.3, 1e-6);
    EXPECT_NEAR(r.SnapshotAgeSeconds, 0.4, 1e-9);
    EXPECT_NEAR(r.FrameSeconds, 1.0, 1e-9);
    const double carried = kHundredMpsAsV * kMetresPerArcMinute / 3.0 * 1.4;
    EXPECT_NEAR(r.CarriedMetres, carried, 1e-6);
    const SimPosition there = GreatCircleDestination({35, 139, 0}, carried, 90);
    EXPECT_NEAR(r.Aircraft.LonDeg, there.LonDeg, 1e-9);
    // Ahead of where the aircraft is when the move shows.
    EXPECT_GT(r.Camera.LonDeg, there.LonDeg);
    ASSERT_EQ(link.towerMoves.size(), 1u);
}

// The first move of all that waits for the terrain: its answers come a
// frame (1 s) after the snapshot at the earliest, and the move shows a frame
// after they are in: at 100 m/s it is (0.4 + 1 + 1) s on, on the engine's
// sphere.
TEST_F(Frames, TheFirstMoveIsCarriedThroughItsWaitForTheTerrain) {
    link.probing = true;
    link.velocity = FSLink::GroundVelocity{0.0, kHundredMpsInFps};
    Snapshot(-1.0, 499.0);
    Snapshot(0.0, 500.0);
    stepAt = At(0.4);
    const OrvaneStepResult r = SwitchOn().FirstStep;
    ASSERT_TRUE(r.AwaitingGround);
    EXPECT_NEAR(r.MoveDelaySeconds, 1.0, 1e-9);
    const double carried = kHundredMpsAsV * kMetresPerArcMinute / 3.0 * 2.4;
    EXPECT_NEAR(r.CarriedMetres, carried, 1e-6);
    ASSERT_FALSE(link.probes.empty());
    for (const auto& p : link.probes)
        p.answer(0.0);
    ASSERT_EQ(placed.size(), 1u);
    const SimPosition shown = GreatCircleDestination({35, 139, 0}, carried, 90);
    EXPECT_NEAR(placed[0].Aircraft.LonDeg, shown.LonDeg, 1e-9);
    ASSERT_EQ(link.towerMoves.size(), 1u);
    // Ahead of the aircraft where it is when the move shows, by the lead.
    const SimPosition camera = link.towerMoves.back();
    EXPECT_GT(camera.LonDeg, shown.LonDeg);
    EXPECT_NEAR(GreatCircleDistanceNm(camera, shown) * kMetresPerArcMinute, r.LeadMetres, 1.0);
}

// Samples left from a period of the mode an hour ago say nothing of the
// flight now: without the velocity the speed word speaks, with it the
// velocity, though the old samples disagree.
TEST_F(Frames, SamplesOfAnEarlierPeriodAreNotTheSpeedNow) {
    SwitchOn();
    SampleAt(0.0, 100.0, 0.0);
    SampleAt(3.0, 103.0, 600.0); // 200 m/s then
    SwitchOff();
    link.SetSpeedKnots(120);
    link.SetAircraft(35, 139, 1000, 90);
    Snapshot(3600.0, 3700.0);
    const auto word = SwitchOn();
    EXPECT_FALSE(word.FirstStep.SpeedFromSampleTimes);
    EXPECT_EQ(word.FirstStep.SpeedNmPer3s, 0.1);
    SwitchOff();
    link.velocity = FSLink::GroundVelocity{0.0, kHundredMpsInFps};
    const auto own = SwitchOn();
    EXPECT_TRUE(own.FirstStep.SpeedFromVelocity);
    EXPECT_NEAR(own.FirstStep.SpeedNmPer3s, kHundredMpsAsV, 1e-12);
}

TEST_F(Frames, TwoRepliesOfOneFrameAreOneSample) {
    SwitchOn();
    SampleAt(0.0, 500.0, 0.0);
    const OrvaneState first = session.State();
    // Another answer of the same frame, later.
    SampleAt(0.2, 500.0, 0.0);
    EXPECT_EQ(session.State().SampleLatestAt, first.SampleLatestAt);
    EXPECT_EQ(session.State().SamplePrevious.LatDeg, first.SamplePrevious.LatDeg);
    SampleAt(3.0, 503.0, 300.0);
    EXPECT_EQ(session.State().SamplePreviousSimTime, 500.0);
    EXPECT_EQ(session.State().SampleLatestSimTime, 503.0);
}

// Samples 300 m apart from frames 3 s apart on the simulator's clock whose
// answers came 0.1 s apart: 100 m/s, not 3000 m/s. The simulator's velocity
// is taken while it agrees with them, and the samples where it does not.
TEST_F(Frames, BunchedRepliesAndTheVelocity) {
    struct Case {
        const char* what;
        std::optional<double> eastFps;
        bool fromVelocity;
        double v;
    };
    const double sampled = 300.0 / kMetresPerArcMinute;
    const Case cases[] = {
        {"no velocity: the samples on the simulator's clock", std::nullopt, false, sampled},
        {"a velocity that agrees", kHundredMpsInFps, true, kHundredMpsAsV},
        {"within a fifth", kHundredMpsInFps * 1.15, true, kHundredMpsAsV * 1.15},
        {"one that does not: the samples", 0.0, false, sampled},
        {"nor a third more", kHundredMpsInFps * 1.35, false, sampled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        link.velocity.reset();
        if (c.eastFps)
            link.velocity = FSLink::GroundVelocity{0.0, *c.eastFps};
        SwitchOn();
        SampleAt(10.0, 500.0, 0.0);
        SampleAt(10.1, 503.0, 300.0);
        ScriptStep();
        const OrvaneStepResult r = *session.Tick(settings, now);
        ASSERT_TRUE(r.Moved);
        EXPECT_EQ(r.SpeedFromVelocity, c.fromVelocity);
        EXPECT_EQ(r.SpeedFromSampleTimes, !c.fromVelocity);
        // The engine's own distance between the samples, to its rounding.
        EXPECT_NEAR(r.SpeedNmPer3s, c.v, 1e-7);
        SwitchOff();
    }
}

// FlightGear lets its clock step 1 s in a frame that takes 4 s: it flies a
// quarter as fast as its speeds say, and the lead is for that.
TEST_F(Frames, ASimulatorRunningSlowIsLedAtItsRealSpeed) {
    link.velocity = FSLink::GroundVelocity{0.0, kHundredMpsInFps};
    for (int i = 0; i < 4; ++i)
        Snapshot(4.0 * i, 500.0 + i);
    ASSERT_EQ(session.State().SimRate, 0.25);
    ASSERT_EQ(session.State().FrameSeconds, 4.0);
    const auto out = SwitchOn();
    EXPECT_NEAR(out.FirstStep.SpeedNmPer3s, kHundredMpsAsV / 4, 1e-12);
    EXPECT_NEAR(out.FirstStep.FrameSeconds, 4.0, 1e-12);
}

TEST_F(Frames, OneMovePerFrame) {
    SwitchOn();
    ASSERT_EQ(link.towerMoves.size(), 1u);
    // The next step comes before the simulator drew that move: nothing is
    // planned or sent, and the step is tried again shortly.
    link.moveDrawn = false;
    const OrvaneStepResult early = *session.Tick(settings, now);
    EXPECT_FALSE(early.Moved);
    EXPECT_TRUE(early.WaitedForFrame);
    EXPECT_EQ(early.NextIntervalMs, OrvaneSession::kFrameRetryMs);
    EXPECT_EQ(link.towerMoves.size(), 1u);
    link.moveDrawn = true;
    ScriptStep();
    const OrvaneStepResult later = *session.Tick(settings, now);
    EXPECT_TRUE(later.Moved);
    EXPECT_FALSE(later.WaitedForFrame);
    EXPECT_EQ(link.towerMoves.size(), 2u);
}

// A move whose terrain answers came while the last one is still undrawn
// goes once a snapshot shows it drawn.
TEST_F(Frames, AMoveReadyBeforeTheLastIsDrawnWaitsForIt) {
    link.probing = true;
    const auto out = SwitchOn();
    ASSERT_TRUE(out.FirstStep.AwaitingGround);
    link.moveDrawn = false;
    for (auto& p : link.probes)
        p.answer(0.0);
    EXPECT_TRUE(link.towerMoves.empty());
    session.ProbeTimeUp();
    Snapshot(0.5, 500.5);
    EXPECT_TRUE(link.towerMoves.empty());
    link.moveDrawn = true;
    Snapshot(1.0, 501.0);
    ASSERT_EQ(link.towerMoves.size(), 1u);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].Sightline, "clear");
    EXPECT_EQ(link.cancels, 0) << "every answer had come";
}

// Where the simulator can work the zoom out itself it is asked to, up to
// the tower view's own default (55), not that of the view shown (60), and
// the field of view is not set from here; at the end the follow stops and
// the tower view gets back what it had.
TEST_F(Frames, TheSimulatorZoomsAndTheTowerViewGetsItsOwnBack) {
    struct Case {
        const char* what;
        bool towerShown;
        double restored;
    };
    const Case cases[] = {{"begun in another view: the tower view's default", false, 55.0},
                          {"begun in the tower view: its field of view then", true, 40.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        link.followable = true;
        link.fov = c.towerShown ? 40.0 : 60.0;
        link.defaultFov = c.towerShown ? 55.0 : 60.0;
        link.towerDefaultFov = 55.0;
        link.towerShown = c.towerShown;
        link.events.clear();
        link.follows.clear();
        link.fovSets.clear();
        SwitchOn();
        ASSERT_GE(link.events.size(), 2u);
        EXPECT_EQ(link.events[0], "tower");
        EXPECT_EQ(link.events[1], "follow");
        ASSERT_FALSE(link.follows.empty());
        EXPECT_NEAR(link.follows[0].lengthMetres, 100 * 0.3048, 1e-9);
        EXPECT_EQ(link.follows[0].share, 0.25);
        EXPECT_EQ(link.follows[0].narrowestDeg, 1.0);
        EXPECT_EQ(link.follows[0].widestDeg, 55.0);
        Snapshot(1.0, 501.0);
        Snapshot(2.0, 502.0);
        EXPECT_TRUE(link.fovSets.empty());
        link.events.clear();
        SwitchOff();
        ASSERT_EQ(link.events.size(), 3u);
        EXPECT_EQ(link.events[0], "tower");
        EXPECT_EQ(link.events[1], "stop");
        EXPECT_EQ(link.events[2], "fov");
        ASSERT_EQ(link.fovSets.size(), 1u);
        EXPECT_EQ(link.fovSets[0], c.restored);
    }
}

// Without the simulator's own zoom: never wider than the tower view's
// default, though the view shown at the switch had a wider one.
TEST_F(Frames, TheZoomIsNeverWiderThanTheTowerViewsDefault) {
    link.fov = 60.0;
    link.defaultFov = 60.0;
    link.towerDefaultFov = 55.0;
    link.towerShown = false;
    // 304.8 m at 420 m would take 110 degrees.
    settings.ZOOMLENGTH = 1000;
    SwitchOn();
    EXPECT_EQ(session.WidestFieldOfViewDeg(), 55.0);
    ASSERT_EQ(link.fovSets.size(), 1u);
    EXPECT_EQ(link.fovSets[0], 55.0);
    SwitchOff();
    EXPECT_EQ(link.fovSets.back(), 55.0);
}
