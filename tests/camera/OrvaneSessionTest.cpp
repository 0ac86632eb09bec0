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

    FakeLink link;
    FakeSimWindow sim;
    ScriptedRandom random;
    AppSettings settings;
    TimeOfDay now{9, 8, 7};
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
