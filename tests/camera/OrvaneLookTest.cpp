// How the camera looks: the zoom and its restore, the sightline over the
// terrain and the lead through the simulator's frame time.
#include "FakeLink.h"
#include "ScriptedRandom.h"
#include "camera/OrvaneSession.h"
#include "geo/GreatCircle.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>

using namespace tessarin;
using tessarin::testing::FakeLink;
using tessarin::testing::FakeSimWindow;
using tessarin::testing::ScriptedRandom;

namespace {

using Clock = FakeLink::Clock;
const Clock::time_point kT0{std::chrono::seconds(1000)};

Clock::time_point At(double seconds) {
    return kT0 +
           std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// The worked example's aircraft (35, 139, 1000 ft, heading 90, 120 kt) and
// its first camera: 420 m out on bearing 94, 1015 ft.
class Look : public ::testing::Test {
protected:
    void SetUp() override {
        link.SetAircraft(35, 139, 1000, 90);
        link.SetSpeedKnots(120);
        link.SetTower(35.5, 139.5, 61);
        link.fov = 50.0;
        link.defaultFov = 55.0;
        link.snapshotTime = kT0;
        settings.VIEWINT = 14000;
        settings.LONGVIEWRATE = 0;
        settings.LONGVIEWINT = 20000;
        settings.VIEWMINDIST = 100;
        settings.OFFSETDIST = 100;
        settings.DEBUGMODE = kDebugModeOn;
        session.SetStepClock([this] { return link.snapshotTime.value_or(kT0); });
        session.SetPlacedListener([this](const OrvaneStepResult& r) { placed.push_back(r); });
    }
    void TearDown() override { EXPECT_EQ(random.Left(), 0u) << "scripted draws left over"; }

    // Normal view, no jitter, side 1, k 0, m 0.
    void ScriptStep() { random.Then(8, 8).Then(4, 7).Then(1, 2).Then(2, 3).Then(3, 5); }
    OrvaneSession::ToggleOutcome SwitchOn() {
        ScriptStep();
        return session.Toggle(settings, now);
    }
    void SwitchOff() {
        ASSERT_TRUE(session.OrvaneActive());
        EXPECT_EQ(session.Toggle(settings, now).Kind, OrvaneSession::ToggleKind::SwitchedOff);
    }
    void NextSnapshot(double seconds) {
        link.snapshotTime = At(seconds);
        session.Watch(settings);
    }
    // Answers every probe asked so far from the terrain's heights.
    void
    AnswerFromTerrain(const std::function<std::optional<double>(double lat, double lon)>& ground) {
        const std::size_t end = link.probes.size();
        for (std::size_t i = 0; i < end; ++i)
            link.probes[i].answer(ground(link.probes[i].latDeg, link.probes[i].lonDeg));
    }

    FakeLink link;
    FakeSimWindow sim;
    ScriptedRandom random;
    OrvaneSession session{link, sim, random};
    AppSettings settings;
    TimeOfDay now{12, 34, 56};
    std::vector<OrvaneStepResult> placed;
};

TEST_F(Look, TheZoomGoesOutWithTheMoveAndFollowsEachFreshSnapshot) {
    const auto out = SwitchOn();
    // d = sqrt(420^2 + (15 ft)^2) = 420.02488 m: 2 atan(30.48 / (2 d 0.25)) = 16.5158 deg.
    ASSERT_EQ(link.events, (std::vector<std::string>{"tower", "fov"}));
    EXPECT_NEAR(link.fovSets[0], 16.515842230280654, 1e-6);
    EXPECT_EQ(out.FirstStep.FieldOfViewDeg, link.fovSets[0]);
    EXPECT_EQ(session.SavedFieldOfViewDeg(), 50.0);
    EXPECT_EQ(session.WidestFieldOfViewDeg(), 55.0);

    // The aircraft reaches the camera's side: 2 atan(30.48 / (2 * 30.5 * 0.25))
    // at 30.5 m (15 ft below, 30.12 m across) is wider than 55: the default.
    const SimPosition there = GreatCircleDestination({35, 139, 0}, 418.98, 90);
    link.SetAircraft(there.LatDeg, there.LonDeg, 1000, 90);
    NextSnapshot(1.0);
    ASSERT_EQ(link.fovSets.size(), 2u);
    EXPECT_EQ(link.fovSets[1], 55.0);
    // The same snapshot again changes nothing.
    session.Watch(settings);
    EXPECT_EQ(link.fovSets.size(), 2u);
}

TEST_F(Look, AFieldOfViewTheSimulatorResetItselfIsSetAgain) {
    SwitchOn();
    const double zoomed = link.fovSets.back();
    // A view change the simulator made a frame later reset the view's own.
    link.fov = 55.0;
    NextSnapshot(1.0);
    ASSERT_EQ(link.fovSets.size(), 2u);
    EXPECT_EQ(link.fovSets[1], zoomed);
    NextSnapshot(2.0);
    EXPECT_EQ(link.fovSets.size(), 2u) << "shown as sent: nothing more";
}

// The cut lands in the frame of the move and the field of view given back
// at the end at once; between them each snapshot's zoom eases over the
// simulator's frame, the time between its last two snapshots.
TEST_F(Look, TheCutAndTheRestoreGoAtOnceTheSnapshotsZoomsEaseOverAFrame) {
    link.eases = true;
    session.Watch(settings); // a snapshot at 0 s before the switch-on
    SwitchOn();
    const double times[] = {0.5, 1.25};
    for (double t : times) {
        const SimPosition p = GreatCircleDestination({35, 139, 0}, 100.0 * t, 90);
        link.SetAircraft(p.LatDeg, p.LonDeg, 1000, 90);
        NextSnapshot(t);
    }
    ASSERT_TRUE(link.easingTo.has_value()) << "the last snapshot's zoom still on its way";
    SwitchOff();
    EXPECT_EQ(link.fovSeconds, (std::vector<double>{0.0, 0.5, 0.75, 0.0}));
    // The restore replaced the ease: its frames passing change nothing.
    EXPECT_EQ(link.fov, 50.0);
    link.FinishEase();
    EXPECT_EQ(link.fov, 50.0);
    NextSnapshot(2.0);
    EXPECT_EQ(link.fovSets.size(), 4u) << "nothing after the restore";
    EXPECT_EQ(link.fov, 50.0);
}

// A move's zoom is a cut too, also while an earlier snapshot's ease runs.
TEST_F(Look, AMoveWhileAZoomEasesCutsToItsOwn) {
    link.eases = true;
    session.Watch(settings);
    SwitchOn();
    const SimPosition p = GreatCircleDestination({35, 139, 0}, 100.0, 90);
    link.SetAircraft(p.LatDeg, p.LonDeg, 1000, 90);
    NextSnapshot(1.0);
    ASSERT_EQ(link.fovSeconds.back(), 1.0);
    ASSERT_TRUE(link.easingTo.has_value());
    ScriptStep();
    session.Tick(settings, now);
    ASSERT_EQ(link.events.back(), "fov");
    EXPECT_EQ(link.events[link.events.size() - 2], "tower");
    EXPECT_EQ(link.fovSeconds.back(), 0.0);
    EXPECT_FALSE(link.easingTo.has_value());
    EXPECT_EQ(link.fov, link.fovSets.back());
}

TEST_F(Look, WithoutAutozoomTheFieldOfViewIsLeftAlone) {
    settings.AUTOZOOM = 0;
    SwitchOn();
    NextSnapshot(1.0);
    SwitchOff();
    EXPECT_EQ(link.events, (std::vector<std::string>{"tower", "tower", "fov"}));
    EXPECT_EQ(link.fov, 50.0);
}

TEST_F(Look, TheEndGivesBackTheFieldOfViewAfterTheTowerMove) {
    SwitchOn();
    SwitchOff();
    ASSERT_GE(link.events.size(), 2u);
    EXPECT_EQ(link.events[link.events.size() - 2], "tower");
    EXPECT_EQ(link.events.back(), "fov");
    EXPECT_EQ(link.fov, 50.0);
}

TEST_F(Look, ALinkLostAndBackWhileRunningStillGivesBackTheFirstFieldOfView) {
    SwitchOn();
    // The simulator came back with its view reset to the default.
    link.fov = 55.0;
    NextSnapshot(30.0);
    ScriptStep();
    session.Tick(settings, now);
    SwitchOff();
    EXPECT_EQ(link.fov, 50.0);
}

TEST_F(Look, AnEndWhileTheLinkIsDownGivesItBackOnceTheLinkIsBack) {
    SwitchOn();
    const double zoomed = *link.fov;
    link.fovSettable = false;
    SwitchOff();
    EXPECT_EQ(link.fov, zoomed);
    link.fovSettable = true;
    NextSnapshot(40.0);
    EXPECT_EQ(link.fov, 50.0);
    // Given back once only.
    const std::size_t sets = link.fovSets.size();
    NextSnapshot(41.0);
    EXPECT_EQ(link.fovSets.size(), sets);
}

TEST_F(Look, ASwitchOnBeforeTheRestoreKeepsTheFieldOfViewOfTheFirstStart) {
    SwitchOn();
    link.fovSettable = false;
    SwitchOff();
    link.fovSettable = true;
    // Switched on again before any snapshot came: the view still shows the zoom.
    SwitchOn();
    EXPECT_EQ(session.SavedFieldOfViewDeg(), 50.0);
    SwitchOff();
    EXPECT_EQ(link.fov, 50.0);
}

TEST_F(Look, NoFieldOfViewKnownNoZoom) {
    link.fov.reset();
    link.defaultFov.reset();
    SwitchOn();
    NextSnapshot(1.0);
    SwitchOff();
    EXPECT_TRUE(link.fovSets.empty());
}

// The terrain answers the probes; the plan stands south of the track on
// bearing 94, its mirror north on bearing 86.
struct SightCase {
    const char* what;
    std::function<std::optional<double>(double, double)> ground;
    const char* choice;
    double bearing; // of the placed camera from the aircraft
    double altFeet;
};

void PrintTo(const SightCase& c, std::ostream* os) {
    *os << c.what;
}

class Sight : public Look, public ::testing::WithParamInterface<SightCase> {};

TEST_P(Sight, TheCameraSeesTheAircraft) {
    const SightCase& c = GetParam();
    link.probing = true;
    const auto out = SwitchOn();
    ASSERT_TRUE(out.FirstStep.AwaitingGround);
    // Both cameras, each with its own point and two lines of 8.
    ASSERT_EQ(link.probes.size(), 34u);
    EXPECT_LE(link.probes.size(), static_cast<std::size_t>(FSLink::kMaxProbesAtOnce));
    EXPECT_TRUE(link.towerMoves.empty());
    AnswerFromTerrain(c.ground);
    ASSERT_EQ(link.towerMoves.size(), 1u);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].Sightline, c.choice);
    const SimPosition want =
        GreatCircleDestination({35, 139, 0}, 420.0, static_cast<std::int16_t>(c.bearing));
    EXPECT_EQ(link.towerMoves[0].LatDeg, want.LatDeg);
    EXPECT_EQ(link.towerMoves[0].LonDeg, want.LonDeg);
    EXPECT_NEAR(link.towerMoves[0].AltFeet, c.altFeet, 1e-6);
    EXPECT_NE(placed[0].DebugLine.find(std::string("  ") + c.choice), std::string::npos)
        << placed[0].DebugLine;
}

// The line from the eye at 1015 ft to the aircraft at 1000 ft stands at
// 1015 - 15 * 8/9 = 1001.6667 ft at its last point: ground of 1003 ft rises
// 1.3333 ft above it there, and the eye must rise 9 times that, 12 ft (3.66 m),
// for the line to clear it. Ground of 1100 ft lifts the eye to 1100 + 2 m =
// 1106.5617 ft, whose line's last point is then at 1011.8353 ft: (1100 -
// 1011.8353) * 9 = 793 ft (242 m) to rise. Ground of g ft between 1008.4383
// and 1100 ft lifts the eye the same way, to g + 6.5617 ft, and the eye must
// rise 9 (g - 1000 - (g + 6.5617 - 1000) / 9) = 8 (g - 1000) - 6.5617 ft, to
// 9 g - 8000 ft: for 1041.5 ft that is 325.4383 ft (99.19 m, shown as the
// next whole metre, 100 m), within the 150 m a camera may rise; for 1062.4 ft
// it is 492.6383 ft (150.16 m), out of reach.
INSTANTIATE_TEST_SUITE_P(
    Choices, Sight,
    ::testing::Values(SightCase{"flat ground at sea level", [](double, double) { return 0.0; },
                                "clear", 94, 1015.0},
                      SightCase{"a plateau south of the track",
                                [](double lat, double) { return lat < 34.99999 ? 1100.0 : 0.0; },
                                "other side", 86, 1015.0},
                      SightCase{"ground just under the line", [](double, double) { return 1001.0; },
                                "clear", 94, 1015.0},
                      SightCase{"ground just over the line", [](double, double) { return 1003.0; },
                                "raised 4 m", 94, 1027.0},
                      SightCase{"a rise of about 100 m", [](double, double) { return 1041.5; },
                                "raised 100 m", 94, 1373.5},
                      SightCase{"a rise just over 150 m", [](double, double) { return 1062.4; },
                                "kept", 94, 1068.9616797900262},
                      SightCase{"ground above the aircraft everywhere",
                                [](double, double) { return 1100.0; }, "kept", 94,
                                1106.5616797900262},
                      SightCase{"no heights at all",
                                [](double, double) { return std::optional<double>(); }, "unchecked",
                                94, 1015.0}));

TEST_F(Look, WhenTheTimeIsUpTheCameraGoesWithWhatHasCome) {
    link.probing = true;
    const auto out = SwitchOn();
    EXPECT_LE(session.ProbeWaitMs(out.FirstStep), out.FirstStep.NextIntervalMs);
    // Only the camera's own ground came: 1100 ft.
    link.probes[0].answer(1100.0);
    EXPECT_TRUE(link.towerMoves.empty());
    session.ProbeTimeUp();
    ASSERT_EQ(link.towerMoves.size(), 1u);
    EXPECT_NEAR(link.towerMoves[0].AltFeet, 1106.5616797900262, 1e-6);
    EXPECT_EQ(placed[0].Sightline, "unchecked");
    // The late answers move nothing more.
    for (std::size_t i = 1; i < link.probes.size(); ++i)
        link.probes[i].answer(0.0);
    EXPECT_EQ(link.towerMoves.size(), 1u);
}

TEST_F(Look, AnIntervalShorterThanTheWaitBoundsIt) {
    // Before any answer or frame: the first wait of 2 s.
    OrvaneStepResult step;
    step.NextIntervalMs = 700;
    EXPECT_EQ(session.ProbeWaitMs(step), 700);
    step.NextIntervalMs = 60000;
    EXPECT_EQ(session.ProbeWaitMs(step), 2000);
}

// At one frame every 4 s the answers take 6 s: the next move waits their
// 6 s and one more frame, 10 s, where it gave up after 2 s before.
TEST_F(Look, TheWaitFollowsHowLongTheAnswersTook) {
    link.probing = true;
    NextSnapshot(0);
    NextSnapshot(4);
    const auto out = SwitchOn();
    ASSERT_TRUE(out.FirstStep.AwaitingGround);
    // None yet: 2 s and the frame.
    EXPECT_EQ(session.ProbeWaitMs(out.FirstStep), 6000);
    link.snapshotTime = At(10);
    AnswerFromTerrain([](double, double) { return 0.0; });
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].Sightline, "clear");
    OrvaneStepResult next;
    next.NextIntervalMs = 14000;
    EXPECT_EQ(session.ProbeWaitMs(next), 10000);
    next.NextIntervalMs = 9000;
    EXPECT_EQ(session.ProbeWaitMs(next), 9000) << "never past the interval";
    EXPECT_EQ(link.cancels, 0) << "every answer came";
}

// A wait that ran out frees the step's probes in the link at once, and the
// answers it missed make the next wait longer: half as long again as the
// one that was too short.
TEST_F(Look, AWaitThatRanOutFreesTheProbesAndGrows) {
    link.probing = true;
    const auto out = SwitchOn();
    ASSERT_EQ(link.probes.size(), 34u);
    link.snapshotTime = At(2);
    session.ProbeTimeUp();
    ASSERT_EQ(link.towerMoves.size(), 1u);
    EXPECT_EQ(link.cancels, 1);
    EXPECT_EQ(link.cancelledAt, 34u);
    OrvaneStepResult next;
    next.NextIntervalMs = 14000;
    EXPECT_EQ(session.ProbeWaitMs(next), 3000);
    // A step that comes while answers are still missing frees them too.
    ScriptStep();
    link.snapshotTime = At(20);
    ASSERT_TRUE(session.Tick(settings, now)->AwaitingGround);
    ASSERT_EQ(link.probes.size(), 68u);
    ScriptStep();
    link.snapshotTime = At(21);
    ASSERT_TRUE(session.Tick(settings, now)->AwaitingGround);
    EXPECT_EQ(link.cancels, 2);
    EXPECT_EQ(link.cancelledAt, 68u);
    (void)out;
}

// Samples 600 m apart, answered 6 s apart: 100 m/s. Each move shows one
// frame later, so the aircraft is carried on by the frame time too.
class FrameLead : public Look {
protected:
    void SampleASlowMove() {
        link.SetAircraft(35, 139, 1000, 90);
        SwitchOn();
        link.snapshotTime = At(0);
        session.Sample();
        const SimPosition moved = GreatCircleDestination({35, 139, 0}, 600.0, 90);
        link.SetAircraft(moved.LatDeg, moved.LonDeg, 1000, 90);
        link.snapshotTime = At(6);
        session.Sample();
    }
    // Two distinct snapshots seen by the window's watch, seconds apart as the
    // simulator's frames are.
    void SnapshotsAt(double previous, double latest) {
        link.snapshotTime = At(previous);
        session.Watch(settings);
        link.snapshotTime = At(latest);
        session.Watch(settings);
    }
};

TEST_F(FrameLead, ASlowSimulatorsFrameTimeIsLedThrough) {
    struct Case {
        const char* what;
        double previousSnapshot; // seconds; the latest is at 6
        double frameSeconds;
        double carriedMetres;
    };
    const Case cases[] = {
        {"one frame a second", 5.0, 1.0, 100.0},
        {"two frames a second", 5.5, 0.5, 50.0},
        {"fast and fresh: the step as it was", 5.95, 0.05, 5.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SampleASlowMove();
        SnapshotsAt(c.previousSnapshot, 6);
        ScriptStep();
        const OrvaneStepResult r = *session.Tick(settings, now);
        EXPECT_NEAR(r.FrameSeconds, c.frameSeconds, 1e-9);
        EXPECT_EQ(r.SnapshotAgeSeconds, 0.0);
        EXPECT_NEAR(r.CarriedMetres, c.carriedMetres, 1e-5);
        const SimPosition moved = GreatCircleDestination({35, 139, 0}, 600.0, 90);
        const SimPosition there = GreatCircleDestination(moved, c.carriedMetres, 90);
        EXPECT_NEAR(r.Aircraft.LonDeg, there.LonDeg, 1e-8);
        SwitchOff();
    }
}

TEST_F(FrameLead, TheZoomIsForWhereTheAircraftIsWhenItShows) {
    SampleASlowMove();
    SnapshotsAt(5.0, 6.0);
    ScriptStep();
    const OrvaneStepResult r = *session.Tick(settings, now);
    ASSERT_TRUE(r.FieldOfViewDeg.has_value());
    // One frame (1 s) at 100 m/s: 100 m on along the heading of 90.
    const SimPosition moved = GreatCircleDestination({35, 139, 0}, 600.0, 90);
    SimPosition shown = GreatCircleDestination(moved, 100.0, 90);
    shown.AltFeet = 1000;
    // On the sphere the camera's great circles are drawn on: a nautical mile
    // is an arc minute of 6371030 m.
    const SimPosition camera = link.towerMoves.back();
    const double ground =
        GreatCircleDistanceNm(camera, shown) * 6371030.0 * 3.141592653589793 / 10800.0;
    const double d = std::hypot(ground, (shown.AltFeet - camera.AltFeet) * 0.3048);
    EXPECT_NEAR(*r.FieldOfViewDeg, 2 * std::atan(30.48 / (2 * d * 0.25)) * 180 / 3.141592653589793,
                1e-3);
    SwitchOff();
}

TEST_F(FrameLead, AMoveThatWaitsForTheTerrainIsLedThroughItsWaitToo) {
    link.probing = true;
    SampleASlowMove();
    SnapshotsAt(5.0, 6.0);
    ScriptStep();
    // The answers take about a frame (1 s): 100 m/s for the frame until the
    // move shows and the frame the answers take.
    const OrvaneStepResult r = *session.Tick(settings, now);
    EXPECT_TRUE(r.AwaitingGround);
    EXPECT_DOUBLE_EQ(r.MoveDelaySeconds, 1.0);
    EXPECT_NEAR(r.CarriedMetres, 200.0, 1e-5);
    SwitchOff();
}

TEST_F(FrameLead, AGapOfALostLinkIsNoFrame) {
    SampleASlowMove();
    SnapshotsAt(5.0, 6.0);
    link.snapshotTime = At(36.0);
    session.Watch(settings);
    EXPECT_NEAR(*session.State().FrameSeconds, 1.0, 1e-9);
    SwitchOff();
}

TEST_F(FrameLead, TheSpeedWordLeavesTheAircraftWhereTheSnapshotHasIt) {
    // No timed samples: the frame time is not counted either.
    SwitchOn();
    SnapshotsAt(5.0, 6.0);
    ScriptStep();
    const OrvaneStepResult r = *session.Tick(settings, now);
    EXPECT_FALSE(r.SpeedFromSampleTimes);
    EXPECT_EQ(r.CarriedMetres, 0.0);
    EXPECT_EQ(r.Camera.LatDeg, 34.999736433772235);
    EXPECT_EQ(r.Camera.LonDeg, 139.00459978088801);
}

} // namespace
