// Tessarin's link and main window against a running FlightGear, as started
// by scripts/test-flightgear: run in the working folder that holds
// merrowe.ini and its tower data file. Each step builds on the one before.
#include "app/TowerListView.h"
#include "app/frmMain.h"
#include "geo/CoordText.h"
#include "geo/GreatCircle.h"
#include "picker/PickerRequest.h"
#include "settings/AppSettings.h"
#include "sim/PropertyLink.h"
#include "sim/Readers.h"
#include "sim/SimLinkConfig.h"
#include "tests/flightgear/EventWait.h"
#include "tests/flightgear/FgGeometry.h"
#include "tests/flightgear/FgListener.h"
#include "tests/flightgear/FgProbe.h"
#include "tests/flightgear/Screenshot.h"
#include "tests/flightgear/TimedLink.h"
#include "towers/TowerFile.h"
#include "towers/TowerRecord.h"
#include "uikit/ScriptedUiHost.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <optional>
#include <vector>

namespace tessarin::flightgear {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// One reply, even while a frame takes several seconds.
constexpr auto kReply = 60s;
// A call or handler that waited for the simulator would take a frame, which
// is a second or more here; one that answers from memory takes microseconds.
constexpr auto kCallBound = 250ms;
// Longest pause of the event loop while the simulator answers slowly.
constexpr qint64 kLoopGapBoundMs = 500;

std::string Fixed(double v, int decimals) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    return std::string(buf, r.ptr);
}

double Metres(const SimPosition& a, const SimPosition& b) {
    return GreatCircleDistanceNm(a, b) * 1852.0;
}

// What FlightGear itself holds, read over the plain connection.
struct FgState {
    Clock::time_point readAt;
    SimPosition aircraft;
    double altFt = 0, headingDeg = 0, speedKt = 0;
    SimPosition tower; // AltFeet: /sim/tower/altitude-ft
    std::string autoPosition;
    std::string airportId;
};

const std::vector<std::string> kStatePaths = {
    "/position/latitude-deg",   "/position/longitude-deg",    "/position/altitude-ft",
    "/orientation/heading-deg", "/velocities/groundspeed-kt", "/sim/tower/latitude-deg",
    "/sim/tower/longitude-deg", "/sim/tower/altitude-ft",     "/sim/tower/auto-position",
    "/sim/tower/airport-id",
};

std::string Describe(const SimPosition& p) {
    return Fixed(p.LatDeg, 7) + ", " + Fixed(p.LonDeg, 7) + ", " + Fixed(p.AltFeet, 2) + " ft";
}

} // namespace

class FlightGearCheck : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void readersMatchFlightGear();
    void dataFileHoldsFlightGearsOwnTower();
    void putTowerMovesTheTowerView();
    void terrainProbeGivesTheGroundUnderTheUfo();
    void aircraftPositionCommand();
    void listPlacement();
    void orvaneFirstStepBesideTheStandingUfo();
    void orvaneLongViewsBehindTheStandingUfoStayAboveTheGround();
    void orvaneStepsFollowTheFlyingUfo();
    void orvaneWithItsOwnTimersPutsTheCameraAheadOfTheUfo();
    void orvaneOffRestoresTheSavedTower();
    void windowStaysResponsiveWhileRepliesTakeASecond();
    void cleanupTestCase();

private:
    std::optional<FgState> ReadFg();
    // Until FlightGear's tower is at p (1e-7 degrees, 0.01 ft).
    bool WaitForFgTower(const SimPosition& p, std::string& seen);
    // Until the link holds a snapshot asked for after this call.
    bool WaitFreshSnapshot();
    // Draws the scenery, lets a few frames pass, saves the display.
    std::string Shot(const std::string& name);
    bool SetThrottle(const std::string& value);
    void CheckCallsReturnedAtOnce();

    SimLinkConfig config_;
    FgProbe probe_;
    std::unique_ptr<PropertyLink> link_;
    std::unique_ptr<TimedLink> timed_;
    AppSettings settings_;
    TowerTable table_;
    PendingAddPosition pending_;
    PickerRequest picker_;
    ScriptedUiHost ui_;
    std::unique_ptr<frmMain> window_;
    std::unique_ptr<FgListener> listener_;
    FgState start_;
    SimPosition placed_;
};

std::optional<FgState> FlightGearCheck::ReadFg() {
    const auto v = probe_.Get(kStatePaths, kReply);
    if (!v)
        return std::nullopt;
    FgState s;
    s.readAt = Clock::now();
    s.aircraft = {Number((*v)[0]), Number((*v)[1]), 0.0};
    s.altFt = Number((*v)[2]);
    s.headingDeg = Number((*v)[3]);
    s.speedKt = Number((*v)[4]);
    s.tower = {Number((*v)[5]), Number((*v)[6]), Number((*v)[7])};
    s.autoPosition = (*v)[8];
    s.airportId = (*v)[9];
    return s;
}

bool FlightGearCheck::WaitForFgTower(const SimPosition& p, std::string& seen) {
    return WaitUntil(
        [&] {
            const auto s = ReadFg();
            if (!s)
                return false;
            seen = Describe(s->tower) + " auto-position " + s->autoPosition;
            return std::fabs(s->tower.LatDeg - p.LatDeg) < 1e-7 &&
                   std::fabs(s->tower.LonDeg - p.LonDeg) < 1e-7 &&
                   std::fabs(s->tower.AltFeet - p.AltFeet) < 0.01;
        },
        kReply);
}

bool FlightGearCheck::WaitFreshSnapshot() {
    const auto asked = Clock::now();
    return WaitUntil([&] { return link_->snapshotRequestedAt() >= asked; }, kReply);
}

std::string FlightGearCheck::Shot(const std::string& name) {
    probe_.DrawScenery(true);
    // Every reply waits for a frame: after these the picture is drawn anew.
    const bool drawn = probe_.Frames(3, kReply * 3);
    const std::string error = drawn ? SaveScreenshot(name) : "FlightGear stopped answering";
    probe_.DrawScenery(false);
    return error;
}

bool FlightGearCheck::SetThrottle(const std::string& value) {
    // The ufo flies at about 3888 kt times the throttle, on its heading, and
    // stops at once at 0 (it does not heed /sim/freeze/master).
    probe_.Set("/controls/engines/engine[0]/throttle", value);
    const bool flying = value != "0";
    return WaitUntil(
        [&] {
            const auto s = ReadFg();
            return s && (flying ? s->speedKt > 100.0 : s->speedKt < 1.0);
        },
        kReply);
}

void FlightGearCheck::CheckCallsReturnedAtOnce() {
    QVERIFY2(
        timed_->Longest() < kCallBound,
        (timed_->LongestCall() + " took " +
         std::to_string(
             std::chrono::duration_cast<std::chrono::milliseconds>(timed_->Longest()).count()) +
         " ms")
            .c_str());
}

void FlightGearCheck::initTestCase() {
    QVERIFY2(QFileInfo::exists(kSettingsFileName),
             "run this from the working folder that scripts/test-flightgear prepares");
    config_ = LoadSimLinkConfig(kSettingsFileName);
    QVERIFY2(probe_.Connect(config_.host, config_.port, 10s),
             ("no property server on port " + std::to_string(config_.port)).c_str());
    QCOMPARE(probe_.Get("/sim/fdm-initialized", kReply).value_or("?"), std::string("true"));
    // Tessarin chooses the tower view itself when it first moves the tower.
    QVERIFY(probe_.Get("/sim/current-view/name", kReply).value_or("Tower View") != "Tower View");
    QVERIFY2(config_.selectView, "the working folder's merrowe.ini must keep SELECTVIEW=1");

    // Standing on the runway, where FlightGear put its tower by itself.
    QVERIFY(SetThrottle("0"));
    const auto s = ReadFg();
    QVERIFY(s.has_value());
    start_ = *s;
    QVERIFY2(start_.autoPosition == "true", "FlightGear must be freshly started");
    QVERIFY(!start_.airportId.empty());
    listener_ = std::make_unique<FgListener>(probe_);
    std::string error;
    QVERIFY2(listener_->Start("main", error), error.c_str());
    QVERIFY2(Shot("01-tower-view-at-start").empty(), "no screenshot");

    link_ = std::make_unique<PropertyLink>(config_);
    link_->start();
    timed_ = std::make_unique<TimedLink>(*link_, *link_);
    QVERIFY2(WaitUntil([&] { return link_->GetSimStatus() == kSimRunning; }, kReply),
             "the link never found the simulator");

    window_ =
        std::make_unique<frmMain>(settings_, table_, pending_, picker_, *timed_, *timed_, ui_);
    QVERIFY(window_->Form_Load());
    window_->show();
    window_->Form_Activate();
    QVERIFY(ui_.messages.empty());
}

void FlightGearCheck::readersMatchFlightGear() {
    const auto fg = ReadFg();
    QVERIFY(fg.has_value());
    QVERIFY(fg->speedKt < 1.0);
    QVERIFY(WaitFreshSnapshot());

    QCOMPARE(timed_->GetSimStatus(), kSimRunning);
    const SimPosition p = ReadAircraftPosition(*timed_);
    QVERIFY2(std::fabs(p.LatDeg - fg->aircraft.LatDeg) < 1e-8, Describe(p).c_str());
    QVERIFY2(std::fabs(p.LonDeg - fg->aircraft.LonDeg) < 1e-8, Describe(p).c_str());
    // Whole feet, rounded.
    QCOMPARE(ReadAircraftAltitude(*timed_), std::floor(fg->altFt + 0.5));
    QCOMPARE(ReadAircraftHeading(*timed_), std::floor(fg->headingDeg + 0.5));
    QCOMPARE(static_cast<std::int16_t>(timed_->GetWORD(offsets::GroundSpeed)),
             static_cast<std::int16_t>(std::lround(fg->speedKt)));

    const SimPosition t = ReadTowerPosition(*timed_);
    QVERIFY2(std::fabs(t.LatDeg - fg->tower.LatDeg) < 1e-8, Describe(t).c_str());
    QVERIFY2(std::fabs(t.LonDeg - fg->tower.LonDeg) < 1e-8, Describe(t).c_str());
    // The tower altitude travels as whole metres.
    QVERIFY(std::fabs(ReadTowerAltitude(*timed_) - fg->tower.AltFeet) <= 0.5 / 0.305 + 1e-9);
    CheckCallsReturnedAtOnce();
}

void FlightGearCheck::dataFileHoldsFlightGearsOwnTower() {
    // FlightGear placed its tower from the same package files the data file
    // was made from.
    TowerTable table;
    const TowerLoadResult r = LoadTowerTable(settings_.FILENAME, table);
    QVERIFY2(r.complete, (r.failure + r.badLineMessage).c_str());
    QVERIFY(r.lastIndex > 0);
    const TowerRecord* entry = nullptr;
    for (int i = 0; i <= r.lastIndex; ++i) {
        if (table.slots[static_cast<std::size_t>(i)].AirportId == start_.airportId)
            entry = &table.slots[static_cast<std::size_t>(i)];
    }
    QVERIFY2(entry != nullptr, ("no entry " + start_.airportId).c_str());
    QCOMPARE(entry->IsAirport, std::int16_t{1});
    const SimPosition p = CoordTextToPosition(entry->Latitude, entry->Longitude);
    // Coordinate text holds ten-thousandths of a minute.
    QVERIFY2(std::fabs(p.LatDeg - start_.tower.LatDeg) < 1e-6, entry->Latitude.c_str());
    QVERIFY2(std::fabs(p.LonDeg - start_.tower.LonDeg) < 1e-6, entry->Longitude.c_str());
    QVERIFY2(std::fabs(Number(entry->Altitude) - start_.tower.AltFeet) <= 0.5,
             entry->Altitude.c_str());
}

void FlightGearCheck::putTowerMovesTheTowerView() {
    const auto fg = ReadFg();
    QVERIFY(fg.has_value());
    // 60 m north-west of the aircraft and 20 ft above it.
    SimPosition target = GreatCircleDestination(fg->aircraft, 60.0, 315);
    target.AltFeet = fg->altFt + 20.0;

    timed_->PutTower(target.LatDeg, target.LonDeg, target.AltFeet);
    // The very next read sees it, before the simulator was even written to.
    QVERIFY(std::fabs(ReadTowerPosition(*timed_).LatDeg - target.LatDeg) < 1e-8);
    std::string seen;
    QVERIFY2(WaitForFgTower(target, seen), seen.c_str());
    // Found by its name, and chosen along with the first move.
    QVERIFY(link_->towerViewNumber().has_value());
    QVERIFY(WaitUntil(
        [&] { return probe_.Get("/sim/current-view/name", kReply).value_or("") == "Tower View"; },
        kReply));
    qInfo("\"Tower View\" is view-number %d", link_->towerViewNumber().value_or(-1));
    QCOMPARE(probe_.Get("/sim/tower/auto-position", kReply).value_or("?"), std::string("false"));

    // With auto-position off FlightGear leaves the tower where it was put.
    QVERIFY(probe_.Frames(10, kReply));
    const auto later = ReadFg();
    QVERIFY(later.has_value());
    QVERIFY(std::fabs(later->tower.LatDeg - target.LatDeg) < 1e-7);
    QVERIFY(std::fabs(later->tower.LonDeg - target.LonDeg) < 1e-7);
    QVERIFY(std::fabs(later->tower.AltFeet - target.AltFeet) < 0.01);
    // Read back from the simulator, which writes ten significant digits.
    QVERIFY(WaitFreshSnapshot());
    const SimPosition t = ReadTowerPosition(*timed_);
    QVERIFY(std::fabs(t.LatDeg - target.LatDeg) < 1e-7);
    QVERIFY(std::fabs(t.LonDeg - target.LonDeg) < 1e-7);
    QVERIFY2(Shot("02-tower-view-moved-beside-ufo").empty(), "no screenshot");
    CheckCallsReturnedAtOnce();
}

void FlightGearCheck::terrainProbeGivesTheGroundUnderTheUfo() {
    const auto fg = ReadFg();
    QVERIFY(fg.has_value());
    const auto groundFt = probe_.Number("/position/ground-elev-ft", kReply);
    QVERIFY(groundFt.has_value());
    std::optional<double> answer;
    bool answered = false;
    QVERIFY2(link_->ProbeTerrain(fg->aircraft.LatDeg, fg->aircraft.LonDeg,
                                 [&](std::optional<double> feet) {
                                     answer = feet;
                                     answered = true;
                                 }),
             "the link will not ask");
    QVERIFY(WaitUntil([&] { return answered; }, kReply));
    QVERIFY2(link_->addonFound().value_or(false) || link_->terrainProbeAllowed().value_or(false),
             "FlightGear must run with Tessarin's add-on or --allow-nasal-from-sockets here");
    QVERIFY(answer.has_value());
    // geodinfo() gives the same ground, in metres written with three decimals.
    QVERIFY2(std::fabs(*answer - *groundFt) < 0.01,
             (std::to_string(*answer) + " ft against " + std::to_string(*groundFt)).c_str());
    // Far out at sea no scenery is loaded.
    answered = false;
    QVERIFY(link_->ProbeTerrain(0.5, -150.5, [&](std::optional<double> feet) {
        answer = feet;
        answered = true;
    }));
    QVERIFY(WaitUntil([&] { return answered; }, kReply));
    QVERIFY(!answer.has_value());
    qInfo("terrain under the ufo %.3f ft, /position/ground-elev-ft %.3f ft", *groundFt, *groundFt);
}

void FlightGearCheck::aircraftPositionCommand() {
    QVERIFY(WaitFreshSnapshot());
    SimPosition expected = ReadAircraftPosition(*timed_);
    expected.AltFeet = ReadAircraftAltitude(*timed_) + 1.0;
    window_->cmdPlaneFs_Click();
    QVERIFY(ui_.messages.empty());
    std::string seen;
    QVERIFY2(WaitForFgTower(expected, seen), seen.c_str());
    CheckCallsReturnedAtOnce();
}

void FlightGearCheck::listPlacement() {
    // "空港 ＩＤ": items start with the identifier.
    window_->OptInpType[2]->click();
    int row = -1;
    for (int i = 0; i < window_->LstAp->count(); ++i) {
        if (window_->LstAp->itemText(i).startsWith(QString::fromStdString(start_.airportId + " ")))
            row = i;
    }
    QVERIFY2(row >= 0, ("no list item for " + start_.airportId).c_str());
    window_->LstAp->setCurrentRow(row);
    window_->LstAp_DblClick();
    QVERIFY(ui_.messages.empty());

    const int slot = window_->LstAp->itemSlot(row);
    const TowerRecord& r = table_.slots[static_cast<std::size_t>(slot)];
    placed_ = CoordTextToPosition(r.Latitude, r.Longitude);
    placed_.AltFeet = Number(r.Altitude) + 1.0;
    std::string seen;
    QVERIFY2(WaitForFgTower(placed_, seen), seen.c_str());
    // Back where FlightGear had put it, a foot higher.
    QVERIFY(Metres(placed_, start_.tower) < 0.5);
    QVERIFY(std::fabs(placed_.AltFeet - (start_.tower.AltFeet + 1.0)) <= 0.5);
    CheckCallsReturnedAtOnce();
}

void FlightGearCheck::orvaneFirstStepBesideTheStandingUfo() {
    QVERIFY(WaitFreshSnapshot());
    const SimPosition p = ReadAircraftPosition(*timed_);
    const double a = ReadAircraftAltitude(*timed_);
    window_->CmdOrvane_Click();
    QCOMPARE(window_->OrvaneActive(), std::int16_t{1});
    QVERIFY(ui_.messages.empty());
    // Steps and samples are driven from here, one at a time.
    QCOMPARE(window_->TimOrvane->interval(), window_->LastOrvaneStep().NextIntervalMs);
    window_->TimOrvane->stop();
    window_->TimGetPPos->stop();

    const SimPosition saved = window_->Orvane().SavedTower;
    QVERIFY(std::fabs(saved.LatDeg - placed_.LatDeg) < 1e-8);
    QVERIFY(std::fabs(saved.LonDeg - placed_.LonDeg) < 1e-8);
    QVERIFY(std::fabs(saved.AltFeet - placed_.AltFeet) <= 0.5 / 0.305 + 1e-9);

    // The camera goes once FlightGear has told the terrain's height under it.
    QVERIFY(WaitUntil([&] { return !window_->LastOrvaneStep().AwaitingGround; }, kReply));
    const OrvaneStepResult step = window_->LastOrvaneStep();
    QVERIFY(step.Moved);
    std::string seen;
    QVERIFY2(WaitForFgTower(step.Camera, seen), seen.c_str());
    // Standing still: the short lead, a side offset away.
    const double d = Metres(p, step.Camera);
    QVERIFY2(d > 10.0 && d < 200.0, std::to_string(d).c_str());
    QVERIFY(std::fabs(step.Camera.AltFeet - a) <= 2.0 * std::fabs(step.LeadMetres) + 16.0);
    QVERIFY2(Shot("03-orvane-first-step-beside-ufo").empty(), "no screenshot");
    CheckCallsReturnedAtOnce();
}

void FlightGearCheck::orvaneLongViewsBehindTheStandingUfoStayAboveTheGround() {
    QCOMPARE(window_->OrvaneActive(), std::int16_t{1});
    const auto groundFt = probe_.Number("/position/ground-elev-ft", kReply);
    QVERIFY(groundFt.has_value());
    // Long views only, for this check alone.
    struct Restore {
        std::int16_t& field;
        std::int16_t value;
        ~Restore() { field = value; }
    } restore{settings_.LONGVIEWRATE, settings_.LONGVIEWRATE};
    settings_.LONGVIEWRATE = 8;
    // The side of a short lead is drawn: step until one stood behind.
    int behind = 0;
    for (int i = 0; i < 12 && behind < 2; ++i) {
        window_->TimOrvane_Timer();
        window_->TimOrvane->stop();
        QVERIFY(WaitUntil([&] { return !window_->LastOrvaneStep().AwaitingGround; }, kReply));
        const OrvaneStepResult step = window_->LastOrvaneStep();
        QVERIFY(step.Moved && step.LongView);
        std::string seen;
        QVERIFY2(WaitForFgTower(step.Camera, seen), seen.c_str());
        // The ground under the camera, 30 m off the ufo: much as under the ufo.
        QVERIFY(step.GroundFeet.has_value());
        QVERIFY2(std::fabs(*step.GroundFeet - *groundFt) < 5.0,
                 (std::to_string(*step.GroundFeet) + " ft against " + std::to_string(*groundFt))
                     .c_str());
        QVERIFY2(step.Camera.AltFeet >= *step.GroundFeet + 2.0 / 0.3048 - 1e-6,
                 (std::to_string(step.Camera.AltFeet) + " ft over ground at " +
                  std::to_string(*step.GroundFeet))
                     .c_str());
        qInfo("long view %d: lead %.0f m, planned %.1f ft, ground %.1f ft, camera %.1f ft", i + 1,
              step.LeadMetres, step.PlannedAltFeet, *step.GroundFeet, step.Camera.AltFeet);
        if (step.LeadMetres < 0.0 && ++behind == 1) {
            QVERIFY(step.PlannedAltFeet < *step.GroundFeet);
            QVERIFY2(Shot("03b-orvane-long-view-behind-standing-ufo").empty(), "no screenshot");
        }
    }
    QVERIFY2(behind > 0, "no long view behind the ufo in twelve draws");
    CheckCallsReturnedAtOnce();
}

void FlightGearCheck::orvaneStepsFollowTheFlyingUfo() {
    QCOMPARE(window_->OrvaneActive(), std::int16_t{1});
    // Out over the sea past Waikiki: along the runway's heading the ufo
    // would fly into the hills behind Honolulu, which rise above 1000 ft.
    probe_.Set("/position/altitude-ft", "1000");
    probe_.Set("/orientation/heading-deg", "120");
    QVERIFY(SetThrottle("0.05"));

    Clock::time_point lastSample{};
    const auto sample = [&] {
        const auto due = lastSample + 3s;
        if (!WaitUntil([&] { return link_->snapshotRequestedAt() >= due; }, kReply))
            return false;
        window_->TimGetPPos_Timer();
        lastSample = link_->snapshotRequestedAt();
        return true;
    };
    QVERIFY(sample());

    constexpr int kSteps = 4;
    bool shotTaken = false;
    for (int i = 0; i < kSteps; ++i) {
        listener_->Read();
        const std::size_t framesBefore = listener_->Frames().size();
        const auto fgBefore = ReadFg();
        QVERIFY(fgBefore.has_value());
        const auto previousSample = lastSample;
        QVERIFY(sample());
        const double seconds = std::chrono::duration<double>(lastSample - previousSample).count();
        // From the snapshot the step reads: nothing runs in between.
        const SimPosition p = ReadAircraftPosition(*timed_);
        const double a = ReadAircraftAltitude(*timed_);
        const double h = ReadAircraftHeading(*timed_);
        window_->TimOrvane_Timer();
        QVERIFY(WaitUntil([&] { return !window_->LastOrvaneStep().AwaitingGround; }, kReply));
        const OrvaneStepResult step = window_->LastOrvaneStep();
        // The step set the camera timer going again; the next step is ours.
        QCOMPARE(window_->TimOrvane->interval(), step.NextIntervalMs);
        window_->TimOrvane->stop();
        QVERIFY(step.Moved);
        QVERIFY(!step.TowerPriority);
        // The speed estimate from the samples: the distance flown between them.
        // Per 3 s of real time: a slow FlightGear's clock lags the real one.
        static_cast<void>(seconds);
        const auto fgAfter = ReadFg();
        QVERIFY(fgAfter.has_value());
        const double flown =
            Metres(fgBefore->aircraft, fgAfter->aircraft) / 1852.0 /
            std::chrono::duration<double>(fgAfter->readAt - fgBefore->readAt).count() * 3.0;
        QVERIFY2(
            step.SpeedNmPer3s > 0.5 * flown && step.SpeedNmPer3s < 2.0 * flown,
            (std::to_string(step.SpeedNmPer3s) + " nm against " + std::to_string(flown)).c_str());
        std::string seen;
        QVERIFY2(WaitForFgTower(step.Camera, seen), seen.c_str());

        // The step carries the aircraft on for the snapshot's age, the wait
        // for the terrain's answers and one of the simulator's frames, to
        // where it will be when the move shows: FlightGear's own aircraft in
        // the frame that first drew this camera, as its recorder saw it.
        QVERIFY2(step.FrameSeconds >= 0.0 && step.FrameSeconds < 10.0,
                 std::to_string(step.FrameSeconds).c_str());
        const double carried = Metres(p, step.Aircraft);
        QVERIFY(WaitUntil(
            [&] {
                listener_->Read();
                return listener_->FirstFrameAt(step.Camera, framesBefore) >= 0;
            },
            kReply));
        const auto& frames = listener_->Frames();
        const auto landed =
            static_cast<std::size_t>(listener_->FirstFrameAt(step.Camera, framesBefore));
        const FgFrame& truth = frames[landed];
        // Within the flight of one of its frames, either way, and a few metres.
        const double frameSec = landed > 0 ? truth.elapsedSec - frames[landed - 1].elapsedSec : 1.0;
        const double speedMs = std::hypot(truth.northFps, truth.eastFps) * 0.3048;
        const double off = Metres(step.Aircraft, truth.aircraft);
        const double bound = speedMs * std::max(frameSec, 0.1) + 15.0;
        qInfo("step %d: carried %.0f m to %.0f m from where FlightGear drew the ufo with the "
              "move (bound %.0f m: %.2f s frames at %.0f m/s)",
              i + 1, carried, off, bound, frameSec, speedMs);
        QVERIFY2(off <= bound, (std::to_string(off) + " m from FlightGear's ufo, more than " +
                                std::to_string(bound))
                                   .c_str());
        if (carried > 1.0) {
            const double off = AngleBetween(BearingDeg(p, step.Aircraft), h);
            QVERIFY2(off < 1.0, std::to_string(off).c_str());
        }
        // The lead distance from there, ahead of it while it flies.
        const double lead = std::fabs(step.LeadMetres);
        const double d = Metres(step.Aircraft, step.Camera);
        QVERIFY2(std::fabs(d - lead) < 0.01 * lead + 1.0,
                 (std::to_string(d) + " m against " + std::to_string(lead)).c_str());
        if (step.LeadMetres > 0.0) {
            const double off = AngleBetween(BearingDeg(step.Aircraft, step.Camera), h);
            QVERIFY2(off < 90.0, std::to_string(off).c_str());
        }
        QVERIFY(std::fabs(step.Camera.AltFeet - a) <= 2.0 * lead + 16.0);
        // Near the ufo where it is now, in FlightGear.
        const auto fg = ReadFg();
        QVERIFY(fg.has_value());
        const double now = Metres(fg->aircraft, step.Camera);
        QVERIFY2(now < lead + 1000.0, std::to_string(now).c_str());
        qInfo("step %d: %s view, v %.3f nm per 3 s, snapshot %.2f s old, carried %.0f m, lead %.0f "
              "m, camera %.0f ft, %.0f m from the ufo at %.0f ft",
              i + 1, step.LongView ? "long" : "normal", step.SpeedNmPer3s, step.SnapshotAgeSeconds,
              step.CarriedMetres, step.LeadMetres, step.Camera.AltFeet, now, fg->altFt);

        // A long view looks from far off: the picture is taken at a normal one.
        if (!shotTaken && ((i >= 1 && !step.LongView) || i == kSteps - 1)) {
            shotTaken = true;
            // Caught as it passes the camera.
            double nearest = now;
            WaitUntil(
                [&] {
                    const auto s = ReadFg();
                    if (!s)
                        return true;
                    const double m = Metres(s->aircraft, step.Camera);
                    if (m > nearest + 1.0 || m < 120.0)
                        return true;
                    nearest = std::min(nearest, m);
                    return false;
                },
                30s);
            QVERIFY(SetThrottle("0"));
            QVERIFY2(Shot("04-orvane-step-ufo-flying-past").empty(), "no screenshot");
            // Samples again from a snapshot asked for once it flies on.
            QVERIFY(SetThrottle("0.05"));
            QVERIFY(WaitFreshSnapshot());
            lastSample = {};
            QVERIFY(sample());
        }
    }
    CheckCallsReturnedAtOnce();
}

void FlightGearCheck::orvaneWithItsOwnTimersPutsTheCameraAheadOfTheUfo() {
    // As a user runs it: the mode switched on anew, its own timers, the ufo
    // flying straight on; FlightGear is watched over the second connection.
    // Without the scenery FlightGear answers about as often as with a GPU;
    // drawing it for a picture would slow its clock down in the middle of a
    // step, so the pictures show the ufo against the sky.
    QVERIFY(SetThrottle("0.05"));
    probe_.DrawScenery(false);
    window_->CmdOrvane_Click();
    QCOMPARE(window_->OrvaneActive(), std::int16_t{0});
    window_->CmdOrvane_Click();
    QCOMPARE(window_->OrvaneActive(), std::int16_t{1});
    QVERIFY(window_->TimOrvane->isActive() && window_->TimGetPPos->isActive());

    struct Record {
        OrvaneStepResult step;
        bool seen = false; // FlightGear's tower is there
        bool ahead = false;
        double closest = 0.0;
        // The ufo at the last look, metres east, north and up of the camera.
        std::array<double, 3> last{};
        // The ufo when the camera was first seen there, and at the last look:
        // how fast it really flew during the step, against the step's v.
        FgState firstSeen, lastSeen;
    };
    // The ufo flies straight between two looks, which a slow frame can set
    // seconds apart: its nearest point to the camera on that stretch.
    const auto offset = [](const FgState& fg) {
        const double r = 6371000.0 * std::numbers::pi / 180.0;
        return std::array<double, 3>{(fg.aircraft.LonDeg - fg.tower.LonDeg) * r *
                                         std::cos(fg.tower.LatDeg * std::numbers::pi / 180.0),
                                     (fg.aircraft.LatDeg - fg.tower.LatDeg) * r,
                                     (fg.altFt - fg.tower.AltFeet) * 0.3048};
    };
    const auto nearestOnStretch = [](const std::array<double, 3>& a,
                                     const std::array<double, 3>& b) {
        std::array<double, 3> d{};
        double dd = 0.0;
        double ad = 0.0;
        for (int i = 0; i < 3; ++i) {
            d[i] = b[i] - a[i];
            dd += d[i] * d[i];
            ad += a[i] * d[i];
        }
        const double t = dd > 0.0 ? std::clamp(-ad / dd, 0.0, 1.0) : 0.0;
        double n = 0.0;
        for (int i = 0; i < 3; ++i)
            n += (a[i] + t * d[i]) * (a[i] + t * d[i]);
        return std::sqrt(n);
    };
    std::vector<Record> records;
    // Enough for a 90th percentile that is not simply the worst step.
    constexpr int kNormalSteps = 12;
    const auto countNormal = [&] {
        return std::count_if(records.begin(), records.end(),
                             [](const Record& r) { return !r.step.LongView; });
    };
    const auto same = [](const SimPosition& a, const SimPosition& b) {
        return std::fabs(a.LatDeg - b.LatDeg) < 1e-7 && std::fabs(a.LonDeg - b.LonDeg) < 1e-7;
    };
    bool shotDue = false;
    const auto started = Clock::now();
    // One more camera move closes the last step's interval.
    while (countNormal() <= kNormalSteps && Clock::now() - started < 20min) {
        const auto fg = ReadFg();
        QVERIFY(fg.has_value());
        const OrvaneStepResult& last = window_->LastOrvaneStep();
        if (last.Moved && !last.AwaitingGround &&
            (records.empty() || !same(records.back().step.Camera, last.Camera))) {
            if (!records.empty() && records.back().seen) {
                const Record& done = records.back();
                const double seconds =
                    std::chrono::duration<double>(done.lastSeen.readAt - done.firstSeen.readAt)
                        .count();
                qInfo("  step %zu: closest approach %.0f m; the ufo flew %.0f m/s in real time "
                      "over %.1f s, the step assumed %.0f m/s",
                      records.size(), done.closest,
                      seconds > 0.0
                          ? Metres(done.firstSeen.aircraft, done.lastSeen.aircraft) / seconds
                          : 0.0,
                      seconds, done.step.SpeedNmPer3s * 1852.0 / 3.0);
            }
            Record r;
            r.step = last;
            records.push_back(r);
        }
        if (records.empty())
            continue;
        Record& r = records.back();
        if (!same(fg->tower, r.step.Camera))
            continue; // not in FlightGear yet
        const double ground = Metres(fg->aircraft, fg->tower);
        const double up = (fg->altFt - fg->tower.AltFeet) * 0.3048;
        const double slant = std::hypot(ground, up);
        const std::array<double, 3> at = offset(*fg);
        r.lastSeen = *fg;
        if (!r.seen) {
            r.seen = true;
            r.firstSeen = *fg;
            r.last = at;
            // Ahead: the ufo, where it is now, still flies toward the camera.
            r.ahead = AngleBetween(BearingDeg(fg->aircraft, fg->tower), fg->headingDeg) < 90.0;
            r.closest = slant;
            shotDue = !r.step.LongView;
            qInfo("step %zu: %s view, v %.3f nm per 3 s%s, snapshot %.2f s old, carried %.0f m, "
                  "lead %.0f m%s, bearing %d, %.0f m from the ufo, which heads %.1f, the camera "
                  "at %.1f from it, %s; camera %.0f ft (planned %.0f, ground %.0f), ufo %.0f ft",
                  records.size(), r.step.LongView ? "long" : "normal", r.step.SpeedNmPer3s,
                  r.step.SpeedFromSampleTimes ? "" : " (speed word)", r.step.SnapshotAgeSeconds,
                  r.step.CarriedMetres, r.step.LeadMetres, r.step.ShortLead ? " (short)" : "",
                  r.step.CameraBearing, slant, fg->headingDeg, BearingDeg(fg->aircraft, fg->tower),
                  r.ahead ? "ahead" : "behind", r.step.Camera.AltFeet, r.step.PlannedAltFeet,
                  r.step.GroundFeet.value_or(-1.0), fg->altFt);
            continue;
        }
        r.closest = std::min({r.closest, slant, nearestOnStretch(r.last, at)});
        r.last = at;
        // Caught as it passes the camera, or once it has.
        if (shotDue && countNormal() <= kNormalSteps &&
            (slant < 150.0 || slant > r.closest + 30.0)) {
            shotDue = false;
            char name[64];
            std::snprintf(name, sizeof name, "06-orvane-own-timers-step-%02zu", records.size());
            QVERIFY2(SaveScreenshot(name).empty(), "no screenshot");
        }
    }
    QVERIFY2(countNormal() > kNormalSteps, "too few steps in twenty minutes");
    records.pop_back(); // its interval has only begun

    std::vector<double> closest;
    int speedLeads = 0;
    int ahead = 0;
    for (const Record& r : records) {
        if (r.step.LongView || !r.seen)
            continue;
        closest.push_back(r.closest);
        if (!r.step.ShortLead) {
            ++speedLeads;
            ahead += r.ahead ? 1 : 0;
        }
    }
    QVERIFY(!closest.empty());
    std::sort(closest.begin(), closest.end());
    const auto quantile = [&](double q) {
        return closest[static_cast<std::size_t>(std::ceil(q * closest.size())) - 1];
    };
    qInfo("normal steps %zu; speed leads %d, ahead %d (%.0f %%); closest approach median %.0f m, "
          "90th percentile %.0f m",
          closest.size(), speedLeads, ahead, speedLeads ? 100.0 * ahead / speedLeads : 0.0,
          quantile(0.5), quantile(0.9));
    QVERIFY(speedLeads > 0);
    QVERIFY2(ahead >= 0.95 * speedLeads, "the camera stood behind the ufo");
    QVERIFY2(quantile(0.9) <= 300.0, "the ufo passed the camera too far off");
    window_->TimOrvane->stop();
    window_->TimGetPPos->stop();
    QVERIFY(WaitUntil([&] { return !window_->LastOrvaneStep().AwaitingGround; }, kReply));
    CheckCallsReturnedAtOnce();
}

void FlightGearCheck::orvaneOffRestoresTheSavedTower() {
    const SimPosition saved = window_->Orvane().SavedTower;
    window_->CmdOrvane_Click();
    QCOMPARE(window_->OrvaneActive(), std::int16_t{0});
    QVERIFY(!window_->TimOrvane->isActive());
    std::string seen;
    QVERIFY2(WaitForFgTower(saved, seen), seen.c_str());
    QVERIFY(SetThrottle("0"));
    QVERIFY2(Shot("05-tower-view-restored").empty(), "no screenshot");
    CheckCallsReturnedAtOnce();
}

void FlightGearCheck::windowStaysResponsiveWhileRepliesTakeASecond() {
    // Scenery drawn and FlightGear held to a frame every two seconds: every
    // reply waits for a frame, over the sea as over the city.
    probe_.DrawScenery(true);
    probe_.Set("/sim/frame-rate-throttle-hz", "0.5");
    QVERIFY2(
        WaitUntil([&] { return link_->snapshotAnsweredAt() - link_->snapshotRequestedAt() >= 1s; },
                  kReply * 2),
        "FlightGear never answered slowly");
    timed_->Reset();

    qint64 longestGap = 0;
    QElapsedTimer sinceBeat;
    sinceBeat.start();
    QTimer beat;
    QObject::connect(&beat, &QTimer::timeout,
                     [&] { longestGap = std::max(longestGap, sinceBeat.restart()); });
    beat.start(20);

    Clock::duration slowest{};
    const auto handler = [&](const char* name, const std::function<void()>& f) {
        const auto t0 = Clock::now();
        f();
        const auto took = Clock::now() - t0;
        QVERIFY2(took < kCallBound, name);
        // A batch's worth of the event loop before the next.
        const auto polls = link_->completedPolls();
        QVERIFY2(WaitUntil([&] { return link_->completedPolls() > polls; }, kReply),
                 (std::string(name) + ": no answer; connections " +
                  std::to_string(link_->connectionsMade()) + ", connected " +
                  (link_->isConnected() ? "yes" : "no") + ", waiting for the terrain " +
                  (window_->LastOrvaneStep().AwaitingGround ? "yes" : "no"))
                     .c_str());
        slowest = std::max(slowest, link_->snapshotAnsweredAt() - link_->snapshotRequestedAt());
        sinceBeat.restart();
    };
    handler("cmdPlaneFs_Click", [&] { window_->cmdPlaneFs_Click(); });
    handler("LstAp_DblClick", [&] { window_->LstAp_DblClick(); });
    handler("CmdOrvane_Click on", [&] {
        window_->CmdOrvane_Click();
        window_->TimOrvane->stop();
        window_->TimGetPPos->stop();
    });
    handler("TimGetPPos_Timer", [&] { window_->TimGetPPos_Timer(); });
    handler("TimOrvane_Timer", [&] {
        window_->TimOrvane_Timer();
        window_->TimOrvane->stop();
    });
    const SimPosition saved = window_->Orvane().SavedTower;
    handler("CmdOrvane_Click off", [&] { window_->CmdOrvane_Click(); });
    beat.stop();

    const auto ms = [](Clock::duration d) {
        return static_cast<long long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
    };
    qInfo("slowest batch %lld ms; longest link call %lld us (%s); longest event-loop pause %lld ms",
          ms(slowest),
          static_cast<long long>(
              std::chrono::duration_cast<std::chrono::microseconds>(timed_->Longest()).count()),
          timed_->LongestCall().c_str(), static_cast<long long>(longestGap));
    QVERIFY2(longestGap < kLoopGapBoundMs, std::to_string(longestGap).c_str());
    CheckCallsReturnedAtOnce();
    QVERIFY(timed_->Calls() > 10);
    QVERIFY(link_->snapshotAnsweredAt() - link_->snapshotRequestedAt() >= 1s);
    QCOMPARE(link_->GetSimStatus(), kSimRunning);
    // The last command still reaches the simulator.
    std::string seen;
    QVERIFY2(WaitForFgTower(saved, seen), seen.c_str());
    QVERIFY(ui_.messages.empty());
}

void FlightGearCheck::cleanupTestCase() {
    probe_.Set("/sim/frame-rate-throttle-hz", "0");
    probe_.Set("/controls/engines/engine[0]/throttle", "0");
    probe_.DrawScenery(true);
    probe_.Frames(1, kReply);
    listener_.reset();
    window_.reset();
    timed_.reset();
    link_.reset();
}

} // namespace tessarin::flightgear

int main(int argc, char** argv) {
    // The windows need not be seen; FlightGear keeps the display to itself.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tessarin::flightgear::FlightGearCheck check;
    return QTest::qExec(&check, argc, argv);
}

#include "FlightGearCheck.moc"
