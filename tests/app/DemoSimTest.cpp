#include "MainHarness.h"
#include "geo/CoordText.h"
#include "sim/PropertyLink.h"
#include "sim/Readers.h"
#include "tests/sim/LinkTestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <charconv>
#include <memory>

using namespace tessarin;
using namespace tessarin::testing;
using namespace std::chrono_literals;

// The main window against the real demo simulator, started here on a free
// port and frozen, so that the aircraft stays where the test puts it.
namespace {

constexpr auto kDeadline = 10s;
constexpr double kRadPerDeg = 3.14159265358979323846 / 180.0;

std::string Num(double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 9);
    return std::string(buf, r.ptr);
}

struct Tower {
    double lat, lon, alt;
};

} // namespace

class DemoSimTest : public QObject {
    Q_OBJECT
    std::unique_ptr<DemoSimProcess> demo_;
    std::unique_ptr<PlainClient> client_;
    std::unique_ptr<PropertyLink> link_;

    void PutAircraft(double lat, double lon, double altFt, double heading, double knots) {
        client_->set("/position/latitude-deg", Num(lat));
        client_->set("/position/longitude-deg", Num(lon));
        client_->set("/position/altitude-ft", Num(altFt));
        client_->set("/orientation/heading-deg", Num(heading));
        client_->set("/velocities/groundspeed-kt", Num(knots));
        // The velocity over the ground that goes with it, as FlightGear's.
        const double fps = knots * 1852.0 / 3600.0 / 0.3048;
        client_->set("/velocities/speed-north-fps", Num(fps * std::cos(heading * kRadPerDeg)));
        client_->set("/velocities/speed-east-fps", Num(fps * std::sin(heading * kRadPerDeg)));
        // Replies come in order: once this one is answered the sets are in.
        QVERIFY(client_->getNumber("/position/latitude-deg", kDeadline).has_value());
        // And the link has polled since.
        const auto target = link_->completedPolls() + 2;
        QVERIFY(WaitUntil([&] { return link_->completedPolls() >= target; }, kDeadline));
    }

    Tower SimulatorTower() {
        return {client_->getNumber("/sim/tower/latitude-deg", kDeadline).value_or(1e9),
                client_->getNumber("/sim/tower/longitude-deg", kDeadline).value_or(1e9),
                client_->getNumber("/sim/tower/altitude-ft", kDeadline).value_or(1e9)};
    }

    // The link writes its sets from the event loop: wait until the simulator
    // holds the tower eye there (the link sends eight decimals).
    void ExpectTowerAt(double lat, double lon, double alt) {
        Tower t{};
        const bool there = WaitUntil(
            [&] {
                t = SimulatorTower();
                return std::abs(t.lat - lat) < 1e-7 && std::abs(t.lon - lon) < 1e-7 &&
                       std::abs(t.alt - alt) < 1e-3;
            },
            kDeadline);
        QVERIFY2(there, qPrintable(QStringLiteral("tower at %1, %2, %3; expected %4, %5, %6")
                                       .arg(t.lat, 0, 'g', 17)
                                       .arg(t.lon, 0, 'g', 17)
                                       .arg(t.alt, 0, 'g', 17)
                                       .arg(lat, 0, 'g', 17)
                                       .arg(lon, 0, 'g', 17)
                                       .arg(alt, 0, 'g', 17)));
    }

private Q_SLOTS:
    void init() {
        demo_ = std::make_unique<DemoSimProcess>(TESSARIN_DEMOSIM);
        QVERIFY(demo_->start(0));
        client_ = std::make_unique<PlainClient>();
        QVERIFY(client_->connectTo(demo_->port(), kDeadline));
        client_->set("/sim/freeze/master", "true");
        SimLinkConfig config;
        config.port = demo_->port();
        config.timeoutMs = 500;
        link_ = std::make_unique<PropertyLink>(config);
        link_->start();
        QVERIFY(WaitUntil([&] { return link_->GetSimStatus() == kSimRunning; }, kDeadline));
    }
    void cleanup() {
        link_.reset();
        client_.reset();
        demo_.reset();
    }

    void planeToTowerMovesTheTowerEye() {
        MainHarness h({{"FSSETFOCUS", "0"}}, true, link_.get(), link_.get());
        PutAircraft(35.5, 139.25, 1000, 90, 0);
        QVERIFY(h.Start());
        const SimPosition p = ReadAircraftPosition(*link_);
        QCOMPARE(ReadAircraftAltitude(*link_), 1000.0);
        h.window->cmdPlaneFs->click();
        QVERIFY(h.ui.messages.empty());
        ExpectTowerAt(p.LatDeg, p.LonDeg, 1001.0);
    }

    void planeToTowerWithTheSimulatorGone() {
        MainHarness h({{"FSSETFOCUS", "0"}}, true, link_.get(), link_.get());
        PutAircraft(35.5, 139.25, 1000, 90, 0);
        QVERIFY(h.Start());
        const Tower before = SimulatorTower();
        demo_->pause();
        QVERIFY(WaitUntil([&] { return link_->GetSimStatus() == kSimAbsent; }, kDeadline));
        h.window->cmdPlaneFs_Click();
        QCOMPARE(h.ui.messages.size(), std::size_t(1));
        QCOMPARE(h.ui.messages[0].text, SimAbsentText());
        demo_->resume();
        QVERIFY(WaitUntil([&] { return link_->GetSimStatus() == kSimRunning; }, kDeadline));
        ExpectTowerAt(before.lat, before.lon, before.alt);
    }

    void listPlacementAtAltitudePlusOne() {
        MainHarness h({{"STTSELECT", "1"}, {"WINDOWMODE", "1"}}, true, link_.get(), link_.get());
        QVERIFY(
            WriteFile(h.FilePath("towers.dat"),
                      "header\r\n0,,-33:56:7660,151:10:6320,21,1,1,0,0,0,YSSY,Sydney,Mascot\r\n"));
        QVERIFY(h.Start());
        h.window->LstAp->setCurrentRow(0);
        QTest::keyClick(h.window->LstAp, Qt::Key_Return);
        const SimPosition p = CoordTextToPosition("-33:56:7660", "151:10:6320");
        ExpectTowerAt(p.LatDeg, p.LonDeg, 22.0);
    }

    void addPositionHandsOverTheAircraft() {
        MainHarness h({}, true, link_.get(), link_.get());
        PutAircraft(35.5, 139.25, 1000, 0, 0);
        QVERIFY(h.Start());
        PendingAddPosition seen;
        h.ui.onModal = [&](QDialog&) {
            seen = h.pending;
            return int(QDialog::Rejected);
        };
        h.window->CmdAddData_Click();
        QCOMPARE(seen.Requested, std::int16_t(1));
        QCOMPARE(seen.LatText, std::string("35:30:0000"));
        QCOMPARE(seen.LonText, std::string("139:15:0000"));
        QCOMPARE(seen.AltText, std::string("1000"));
    }

    void orvaneStepsAndRestore() {
        // Tower priority off: every step is a lead move beside the aircraft.
        MainHarness h({{"VIEWCUTDIST", "0"},
                       {"VIEWINT", "14000"},
                       {"OFFSETDIST", "100"},
                       {"VIEWMINDIST", "100"},
                       {"LONGVIEWRATE", "0"},
                       {"DEBUGMODE", "324"}},
                      true, link_.get(), link_.get());
        PutAircraft(35.0, 139.0, 1000, 90, 120);
        QVERIFY(h.Start());
        const Tower start = SimulatorTower();
        const SimPosition savedPos = ReadTowerPosition(*link_);
        const double savedAlt = ReadTowerAltitude(*link_);

        h.draws.Then(8, 8).Then(4, 7).Then(1, 2).Then(2, 3).Then(3, 5);
        h.window->CmdOrvane_Click();
        QCOMPARE(h.window->OrvaneActive(), std::int16_t(1));
        const OrvaneStepResult& first = h.window->LastOrvaneStep();
        QVERIFY(first.Moved);
        // The worked example, seen in the simulator: the simulator's own
        // velocity gives the speed from the first move on, and the aircraft
        // is carried east for the snapshot's age and the frame first.
        ExpectTowerAt(first.Camera.LatDeg, first.Camera.LonDeg, first.Camera.AltFeet);
        QVERIFY(first.SpeedFromVelocity);
        QVERIFY(std::abs(first.SpeedNmPer3s - 0.1) < 1e-9);
        QVERIFY(first.CarriedMetres < 120.0 * 1852.0 / 3600.0 * 2.0);
        QVERIFY(std::abs(first.Camera.LatDeg - 34.999736433772235) < 1e-7);
        // 1 minute of arc is 1853.2 m on the engine's sphere.
        const double eastMetres = (first.Camera.LonDeg - 139.00459978088801) * 60.0 * 1853.2 *
                                  std::cos(35.0 * kRadPerDeg);
        QVERIFY2(
            std::abs(eastMetres - first.CarriedMetres) < 0.5,
            qPrintable(QString::number(eastMetres) + " " + QString::number(first.CarriedMetres)));
        QCOMPARE(first.Camera.AltFeet, 1015.0);

        // Several more steps, other sides and heights, with the sampler between.
        const int draws[3][5] = {{8, 1, 2, 1, 5}, {8, 7, 1, 3, 1}, {8, 2, 2, 2, 4}};
        for (const auto& d : draws) {
            // One move per frame: the next waits until the last was drawn.
            QVERIFY(WaitUntil([&] { return link_->TowerMoveDrawn(); }, kDeadline));
            h.window->TimGetPPos_Timer();
            h.draws.Then(d[0], 8).Then(d[1], 7).Then(d[2], 2).Then(d[3], 3).Then(d[4], 5);
            h.window->TimOrvane_Timer();
            const OrvaneStepResult& step = h.window->LastOrvaneStep();
            QVERIFY(step.Moved);
            ExpectTowerAt(step.Camera.LatDeg, step.Camera.LonDeg, step.Camera.AltFeet);
        }
        QCOMPARE(h.window->LstDebug->count(), 4);

        h.window->CmdOrvane_Click();
        QCOMPARE(h.window->OrvaneActive(), std::int16_t(0));
        ExpectTowerAt(savedPos.LatDeg, savedPos.LonDeg, savedAlt);
        QVERIFY(std::abs(savedPos.LatDeg - start.lat) < 1e-6);
        QVERIFY(std::abs(savedPos.LonDeg - start.lon) < 1e-6);
    }
};

// The demo simulator started as a test needs it, with the window's own link.
class DemoSimStartTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void orvanePressedJustAfterStartWorksOnASlowSimulator() {
        DemoSimProcess demo(TESSARIN_DEMOSIM);
        QVERIFY(demo.start(0, {"--frame-ms", "1000"}));
        // As the program starts: the link, then the window at once.
        SimLinkConfig config;
        config.port = demo.port();
        PropertyLink link(config);
        link.start();
        MainHarness h({{"FSSETFOCUS", "0"}}, true, &link, &link);
        QVERIFY(h.Start());
        QTest::qWait(200);
        const bool answered = link.GetSimStatus() == kSimRunning;
        h.window->CmdOrvane_Click();
        QVERIFY(h.ui.messages.empty());
        qInfo("pressed %s the simulator's first answer", answered ? "after" : "before");
        QTRY_COMPARE_WITH_TIMEOUT(h.window->OrvaneActive(), std::int16_t(1), 3000);
        QVERIFY(h.ui.messages.empty());
        QVERIFY(h.window->LastOrvaneStep().Moved);
    }

    void longViewsBehindTheStandingAircraftStayAboveTheGround_data() {
        QTest::addColumn<bool>("probe");
        QTest::newRow("terrain probe allowed") << true;
        QTest::newRow("aircraft's ground only") << false;
    }
    void longViewsBehindTheStandingAircraftStayAboveTheGround() {
        QFETCH(bool, probe);
        DemoSimProcess demo(TESSARIN_DEMOSIM);
        std::vector<std::string> args;
        if (probe)
            args.push_back("--allow-nasal-from-sockets");
        QVERIFY(demo.start(0, args));
        PlainClient client;
        QVERIFY(client.connectTo(demo.port(), kDeadline));
        // Lined up on the runway, 141 ft, and kept there.
        client.set("/sim/freeze/master", "true");
        QCOMPARE(client.getNumber("/position/altitude-ft", kDeadline).value_or(0), 141.0);
        SimLinkConfig config;
        config.port = demo.port();
        PropertyLink link(config);
        link.start();
        QVERIFY(WaitUntil([&] { return link.GetSimStatus() == kSimRunning; }, kDeadline));

        MainHarness h({{"VIEWCUTDIST", "0"},
                       {"OFFSETDIST", "100"},
                       {"VIEWMINDIST", "100"},
                       {"LONGVIEWRATE", "8"},
                       {"LONGVIEWINT", "20000"},
                       {"FSSETFOCUS", "0"}},
                      true, &link, &link);
        QVERIFY(h.Start());
        // Long views with the short lead behind (S = -30 m) and ahead.
        h.draws.Then(1, 8).Then(2, 2).Then(1, 2).Then(3, 5);
        h.window->CmdOrvane_Click();
        h.window->TimOrvane->stop();
        h.window->TimGetPPos->stop();
        const double floorFt = 141.0 + 2.0 / 0.3048;
        for (int i = 0; i < 4; ++i) {
            if (i > 0) {
                QVERIFY(WaitUntil([&] { return link.TowerMoveDrawn(); }, kDeadline));
                h.draws.Then(1, 8).Then(i % 2 + 1, 2).Then(2, 2).Then(i + 1, 5);
                h.window->TimOrvane_Timer();
                h.window->TimOrvane->stop();
            }
            QVERIFY(
                WaitUntil([&] { return !h.window->LastOrvaneStep().AwaitingGround; }, kDeadline));
            const OrvaneStepResult step = h.window->LastOrvaneStep();
            QVERIFY(step.Moved && step.LongView);
            QVERIFY(step.GroundFeet.has_value());
            // The probe's answer comes in metres with three decimals.
            QVERIFY(std::abs(*step.GroundFeet - 141.0) < 0.01);
            QVERIFY(step.Camera.AltFeet >= floorFt - 1e-9);
            if (i == 0)
                QVERIFY(step.PlannedAltFeet < 141.0);
            // In the simulator, and never inside its ground.
            QVERIFY(WaitUntil(
                [&] {
                    const auto alt = client.getNumber("/sim/tower/altitude-ft", kDeadline);
                    return alt && std::abs(*alt - step.Camera.AltFeet) < 1e-3;
                },
                kDeadline));
        }
        QCOMPARE(client.getNumber("/demosim/tower-below-ground-count", kDeadline).value_or(-1),
                 0.0);
        QCOMPARE(link.terrainProbeAllowed(), std::optional<bool>(probe));
        QVERIFY(h.ui.messages.empty());
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    DemoSimTest main;
    DemoSimStartTest start;
    int failed = QTest::qExec(&main, argc, argv);
    failed += QTest::qExec(&start, argc, argv);
    return failed;
}
#include "DemoSimTest.moc"
