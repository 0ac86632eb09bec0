#include "camera/OrvaneSession.h"
#include "FakeLink.h"
#include "ScriptedRandom.h"
#include "geo/GreatCircle.h"

#include <gtest/gtest.h>

using namespace tessarin;
using tessarin::testing::FakeLink;
using tessarin::testing::FakeSimWindow;
using tessarin::testing::ScriptedRandom;

namespace {

void ExpectSame(const SimPosition& got, const SimPosition& want) {
    EXPECT_EQ(got.LatDeg, want.LatDeg);
    EXPECT_EQ(got.LonDeg, want.LonDeg);
    EXPECT_EQ(got.AltFeet, want.AltFeet);
}

class Session : public ::testing::Test {
protected:
    void SetUp() override {
        link.SetAircraft(35, 139, 1000, 90);
        link.SetSpeedKnots(120);
        link.SetTower(35.5, 139.5, 61); // 200 ft
        settings.VIEWINT = 14000;
        settings.LONGVIEWRATE = 0;
        settings.LONGVIEWINT = 20000;
        settings.VIEWMINDIST = 100;
        settings.OFFSETDIST = 100;
        settings.DEBUGMODE = kDebugModeOn;
        // The steps run the moment the snapshot came, unless a test says otherwise.
        session.SetStepClock([this] {
            return stepAt ? *stepAt : link.snapshotTime.value_or(FakeLink::Clock::time_point{});
        });
    }
    void TearDown() override { EXPECT_EQ(random.Left(), 0u) << "scripted draws left over"; }

    // One normal step with a long lead: r, j, side, k, m.
    void ScriptStep() { random.Then(8, 8).Then(4, 7).Then(1, 2).Then(2, 3).Then(3, 5); }

    OrvaneSession::ToggleOutcome SwitchOn() {
        ScriptStep();
        const auto out = session.Toggle(settings, now);
        EXPECT_EQ(out.Kind, OrvaneSession::ToggleKind::SwitchedOn);
        return out;
    }

    // Switches on, samples the aircraft at kSampledAt, then samples it 600 m
    // east in the next snapshot, which a slow simulator answered 6 s later
    // (100 m/s). Returns the position it moved to.
    SimPosition SwitchOnAndSampleASlowMove() {
        SwitchOn();
        link.snapshotTime = kSampledAt;
        session.Sample();
        const SimPosition moved = GreatCircleDestination({35, 139, 0}, 600.0, 90);
        link.SetAircraft(moved.LatDeg, moved.LonDeg, 1000, 90);
        link.snapshotTime = kSampledAt + std::chrono::seconds(6);
        session.Sample();
        return moved;
    }
    static constexpr auto kSampledAt = FakeLink::Clock::time_point(std::chrono::seconds(50));

    FakeLink link;
    FakeSimWindow sim;
    ScriptedRandom random;
    AppSettings settings;
    TimeOfDay now{9, 8, 7};
    std::optional<FakeLink::Clock::time_point> stepAt;
    OrvaneSession session{link, sim, random};
};

TEST_F(Session, StartsOffWithEverythingZero) {
    EXPECT_FALSE(session.OrvaneActive());
    ExpectSame(session.State().SavedTower, {});
    ExpectSame(session.State().SampleLatest, {});
    ExpectSame(session.State().SamplePrevious, {});
}

TEST_F(Session, SwitchOnWithoutSimulatorChangesNothing) {
    sim.status = kSimAbsent;
    const auto out = session.Toggle(settings, now);
    EXPECT_EQ(out.Kind, OrvaneSession::ToggleKind::SimulatorAbsent);
    EXPECT_FALSE(out.FirstStep.Moved);
    EXPECT_FALSE(session.OrvaneActive());
    ExpectSame(session.State().SavedTower, {});
    EXPECT_TRUE(link.towerMoves.empty());
    EXPECT_FALSE(session.Tick(settings, now).has_value());
}

TEST_F(Session, SwitchOnSavesTheTowerAndMovesAtOnce) {
    const auto out = SwitchOn();
    EXPECT_TRUE(session.OrvaneActive());
    const SimPosition tower = session.State().SavedTower;
    EXPECT_EQ(tower.LatDeg, 35.5);
    EXPECT_EQ(tower.LonDeg, 139.5);
    EXPECT_EQ(tower.AltFeet, 200.0);
    // The first step is the worked example's move, made in the toggle itself.
    EXPECT_TRUE(out.FirstStep.Moved);
    EXPECT_EQ(out.FirstStep.NextIntervalMs, 14000);
    EXPECT_EQ(out.FirstStep.DebugLine, "09:08:07  34.9997, 139.0046,1015");
    ASSERT_EQ(link.towerMoves.size(), 1u);
    ExpectSame(link.towerMoves[0], {34.999736433772235, 139.00459978088801, 1015});
}

TEST_F(Session, TicksRunStepsOnlyWhileOn) {
    EXPECT_FALSE(session.Tick(settings, now).has_value());
    EXPECT_TRUE(link.towerMoves.empty());
    SwitchOn();
    ScriptStep();
    const auto step = session.Tick(settings, now);
    ASSERT_TRUE(step.has_value());
    EXPECT_TRUE(step->Moved);
    EXPECT_EQ(link.towerMoves.size(), 2u);
}

TEST_F(Session, SettingsChangesApplyFromTheNextStep) {
    SwitchOn();
    settings.VIEWINT = 30000;
    ScriptStep();
    EXPECT_EQ(session.Tick(settings, now)->NextIntervalMs, 30000);
}

TEST_F(Session, SamplerShiftsTheSamples) {
    session.Sample(); // off: ignored
    ExpectSame(session.State().SampleLatest, {});
    SwitchOn();
    session.Sample();
    ExpectSame(session.State().SampleLatest, {35, 139, 0});
    ExpectSame(session.State().SamplePrevious, {});
    link.SetAircraft(35.25, 139.5, 3000, 180);
    session.Sample();
    ExpectSame(session.State().SampleLatest, {35.25, 139.5, 0});
    ExpectSame(session.State().SamplePrevious, {35, 139, 0});
}

TEST_F(Session, StepsUseTheSpeedWordUntilTwoSamplesExist) {
    SwitchOn();
    session.Sample();
    ScriptStep();
    EXPECT_EQ(session.Tick(settings, now)->SpeedNmPer3s, 0.1);
    link.SetAircraft(35.008993173711794, 139.00000000006995, 1000, 90);
    session.Sample();
    ScriptStep();
    EXPECT_EQ(session.Tick(settings, now)->SpeedNmPer3s, 0.5395904236041815);
}

TEST_F(Session, SwitchOffRestoresTheTowerEvenWithoutSimulator) {
    SwitchOn();
    sim.status = kSimAbsent;
    const auto out = session.Toggle(settings, now);
    EXPECT_EQ(out.Kind, OrvaneSession::ToggleKind::SwitchedOff);
    EXPECT_FALSE(session.OrvaneActive());
    ASSERT_EQ(link.towerMoves.size(), 2u);
    ExpectSame(link.towerMoves[1], {35.5, 139.5, 200});
    EXPECT_FALSE(session.Tick(settings, now).has_value());
}

TEST_F(Session, PlaneButtonWhileOnReplacesTheSavedTowerOnly) {
    SwitchOn();
    link.SetAircraft(35.1, 139.2, 2500, 90);
    EXPECT_EQ(session.PlaneToTower(), OrvaneSession::PlaneToTowerKind::SavedTowerReplaced);
    EXPECT_EQ(link.towerMoves.size(), 1u); // the camera is not moved
    ExpectSame(session.State().SavedTower, {35.1, 139.2, 2500});
    session.Toggle(settings, now);
    ASSERT_EQ(link.towerMoves.size(), 2u);
    ExpectSame(link.towerMoves[1], {35.1, 139.2, 2500}); // no extra foot
}

TEST_F(Session, ReplacedTowerServesTheTowerPriority) {
    SwitchOn();
    EXPECT_EQ(session.PlaneToTower(), OrvaneSession::PlaneToTowerKind::SavedTowerReplaced);
    settings.VIEWCUTDIST = 1;
    settings.VIEWCUTALT = 100;
    random.Then(8, 8).Then(4, 7);
    const auto step = session.Tick(settings, now);
    ASSERT_TRUE(step.has_value());
    EXPECT_TRUE(step->TowerPriority);
    ExpectSame(link.towerMoves.back(), {35, 139, 1000});
}

TEST_F(Session, PlaneButtonWhileOffPutsTheTowerOneFootAboveTheAircraft) {
    EXPECT_EQ(session.PlaneToTower(), OrvaneSession::PlaneToTowerKind::TowerMoved);
    ASSERT_EQ(link.towerMoves.size(), 1u);
    ExpectSame(link.towerMoves[0], {35, 139, 1001});
    ExpectSame(session.State().SavedTower, {});
}

TEST_F(Session, PlaneButtonWithoutSimulatorDoesNothing) {
    sim.status = kSimAbsent;
    EXPECT_EQ(session.PlaneToTower(), OrvaneSession::PlaneToTowerKind::SimulatorAbsent);
    EXPECT_TRUE(link.towerMoves.empty());
    ExpectSame(session.State().SavedTower, {});
}

TEST_F(Session, SamplesSurviveASwitchOff) {
    SwitchOn();
    session.Sample();
    link.SetAircraft(35.008993173711794, 139.00000000006995, 1000, 90);
    session.Sample();
    session.Toggle(settings, now);
    ExpectSame(session.State().SampleLatest, {35.008993173711794, 139.00000000006995, 0});
    ExpectSame(session.State().SamplePrevious, {35, 139, 0});
    // The next period's first step measures the speed from the old samples.
    link.SetTower(34, 138, 100);
    const auto out = SwitchOn();
    EXPECT_EQ(out.FirstStep.SpeedNmPer3s, 0.5395904236041815);
    EXPECT_EQ(session.State().SavedTower.LatDeg, 34.0);
    EXPECT_EQ(session.State().SavedTower.LonDeg, 138.0);
}

TEST_F(Session, FirstStepHonoursTheJumpGuard) {
    link.SetSpeedKnots(30000);
    random.Then(8, 8).Then(4, 7);
    const auto out = session.Toggle(settings, now);
    EXPECT_EQ(out.Kind, OrvaneSession::ToggleKind::SwitchedOn);
    EXPECT_FALSE(out.FirstStep.Moved);
    EXPECT_EQ(out.FirstStep.NextIntervalMs, 4500);
    EXPECT_TRUE(link.towerMoves.empty());
    EXPECT_TRUE(session.OrvaneActive());
}

} // namespace

TEST_F(Session, ASampleOfTheSameSnapshotChangesNothing) {
    const auto t0 = FakeLink::Clock::time_point(std::chrono::seconds(50));
    SwitchOn();
    link.snapshotTime = t0;
    session.Sample();
    link.snapshotTime = t0 + std::chrono::seconds(2);
    link.SetAircraft(35.001, 139, 1000, 90);
    session.Sample();
    // The simulator has not answered since: the same snapshot again.
    link.SetAircraft(35.5, 139.5, 1000, 90);
    session.Sample();
    ExpectSame(session.State().SamplePrevious, {35, 139, 0});
    ExpectSame(session.State().SampleLatest, {35.001, 139, 0});
    EXPECT_EQ(session.State().SampleLatestAt, t0 + std::chrono::seconds(2));
}

TEST_F(Session, SpeedFromSnapshotsSecondsApartAndKeptWhileNothingIsNew) {
    SwitchOnAndSampleASlowMove();
    ScriptStep();
    const double perThree = GreatCircleDistanceNm({35, 139, 0}, session.State().SampleLatest) / 2;
    EXPECT_DOUBLE_EQ(session.Tick(settings, now)->SpeedNmPer3s, perThree);
    // Nothing new for the next samples: the estimate stands, and is not 0.
    session.Sample();
    session.Sample();
    ScriptStep();
    EXPECT_DOUBLE_EQ(session.Tick(settings, now)->SpeedNmPer3s, perThree);
}

TEST_F(Session, AStepReadsItsClockToCarryAStaleSnapshotOn) {
    const SimPosition moved = SwitchOnAndSampleASlowMove();
    // The step runs 2 s after that snapshot was answered.
    stepAt = kSampledAt + std::chrono::seconds(8);
    ScriptStep();
    const OrvaneStepResult r = *session.Tick(settings, now);
    EXPECT_DOUBLE_EQ(r.SnapshotAgeSeconds, 2.0);
    EXPECT_NEAR(r.CarriedMetres, 200.0, 1e-3);
    // 200 m on from the snapshot's position, along the heading of 90.
    const SimPosition there = GreatCircleDestination(moved, 200.0, 90);
    EXPECT_NEAR(r.Aircraft.LatDeg, there.LatDeg, 1e-9);
    EXPECT_NEAR(r.Aircraft.LonDeg, there.LonDeg, 1e-9);
}

// A link that can tell the terrain's height under the camera.
class ProbingSession : public Session {
protected:
    void SetUp() override {
        Session::SetUp();
        link.probing = true;
        link.groundFeet = 13.0;
        session.SetPlacedListener([this](const OrvaneStepResult& r) { placed.push_back(r); });
    }
    // Answers the probes from `first` on, all with one height: the camera's
    // own point and those along its sightlines.
    void AnswerFrom(std::size_t first, std::optional<double> feet) {
        const std::size_t end = link.probes.size();
        for (std::size_t i = first; i < end; ++i)
            link.probes[i].answer(feet);
    }
    std::vector<OrvaneStepResult> placed;
};

TEST_F(ProbingSession, TheCameraGoesOnceTheTerrainIsIn) {
    const auto out = SwitchOn();
    EXPECT_TRUE(out.FirstStep.AwaitingGround);
    EXPECT_TRUE(out.FirstStep.DebugLine.empty());
    ASSERT_FALSE(link.probes.empty());
    EXPECT_EQ(link.probes[0].latDeg, out.FirstStep.Camera.LatDeg);
    EXPECT_EQ(link.probes[0].lonDeg, out.FirstStep.Camera.LonDeg);
    EXPECT_TRUE(link.towerMoves.empty());

    // A plateau of 1100 ft; the aircraft flies at 1000 ft.
    link.probes[0].answer(1100.0);
    EXPECT_TRUE(link.towerMoves.empty()) << "the sightlines' answers are still to come";
    AnswerFrom(1, 1100.0);
    ASSERT_EQ(link.towerMoves.size(), 1u);
    EXPECT_DOUBLE_EQ(link.towerMoves[0].AltFeet, 1100.0 + 2.0 / 0.3048);
    EXPECT_EQ(link.towerMoves[0].LatDeg, out.FirstStep.Camera.LatDeg);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].GroundFeet, 1100.0);
    EXPECT_EQ(placed[0].Camera.AltFeet, link.towerMoves[0].AltFeet);
    EXPECT_FALSE(placed[0].DebugLine.empty());
}

TEST_F(ProbingSession, WithoutAnAnswerTheAircraftsGroundServes) {
    link.SetAircraftAltitude(13);
    link.SetSpeedKnots(0);
    // Long view, short lead behind: planned 13 - 30 * 0.82 ft.
    settings.LONGVIEWRATE = 8;
    random.Then(1, 8).Then(2, 2).Then(1, 2).Then(3, 5);
    const auto out = session.Toggle(settings, now);
    ASSERT_FALSE(link.probes.empty());
    EXPECT_DOUBLE_EQ(out.FirstStep.Camera.AltFeet, 13 - 30 * 0.82);
    AnswerFrom(0, std::nullopt);
    ASSERT_EQ(link.towerMoves.size(), 1u);
    EXPECT_DOUBLE_EQ(link.towerMoves[0].AltFeet, 13.0 + 2.0 / 0.3048);
}

TEST_F(ProbingSession, ALateAnswerMovesNothing) {
    // Switched off before the answer: the restore stays the last move.
    SwitchOn();
    session.Toggle(settings, now);
    ASSERT_EQ(link.towerMoves.size(), 1u);
    AnswerFrom(0, 500.0);
    session.ProbeTimeUp();
    EXPECT_EQ(link.towerMoves.size(), 1u);
    EXPECT_TRUE(placed.empty());

    // A later step asked anew: only its own answers place the camera.
    const std::size_t firstOfSecond = link.probes.size();
    SwitchOn();
    const std::size_t firstOfThird = link.probes.size();
    ScriptStep();
    session.Tick(settings, now);
    ASSERT_GT(link.probes.size(), firstOfThird);
    for (std::size_t i = firstOfSecond; i < firstOfThird; ++i)
        link.probes[i].answer(500.0);
    EXPECT_EQ(link.towerMoves.size(), 1u);
    AnswerFrom(firstOfThird, 500.0);
    EXPECT_EQ(link.towerMoves.size(), 2u);
}

TEST_F(ProbingSession, AnAnswerAfterTheSessionEndedIsIgnored) {
    FakeLink::TerrainAnswer answer;
    {
        OrvaneSession other{link, sim, random};
        ScriptStep();
        other.Toggle(settings, now);
        ASSERT_FALSE(link.probes.empty());
        for (std::size_t i = 1; i < link.probes.size(); ++i)
            link.probes[i].answer(100.0);
        answer = link.probes[0].answer;
    }
    answer(100.0);
    EXPECT_TRUE(link.towerMoves.empty());
}

TEST_F(ProbingSession, TheSavedTowerIsNotProbed) {
    settings.VIEWCUTDIST = 10;
    settings.VIEWCUTALT = 5000;
    random.Then(8, 8).Then(4, 7);
    link.SetTower(35.01, 139.01, 61);
    const auto out = session.Toggle(settings, now);
    EXPECT_TRUE(out.FirstStep.TowerPriority);
    EXPECT_TRUE(link.probes.empty());
    ASSERT_EQ(link.towerMoves.size(), 1u);
}
