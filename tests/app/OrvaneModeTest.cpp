#include "MainHarness.h"
#include "sim/Readers.h"
#include "tests/support/DecimalComma.h"
#include "towers/TowerFile.h"

#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <optional>

using namespace tessarin;
using namespace tessarin::testing;

namespace {

using Ini = QMap<QString, QString>;

// The worked example: aircraft at 35 N 139 E, 1000 ft, heading 90, 120 kt
// (v = 0.1 from the speed word); VIEWINT 14000, OFFSETDIST and VIEWMINDIST 100.
const Ini kExample = {{"VIEWINT", "14000"},  {"OFFSETDIST", "100"}, {"VIEWMINDIST", "100"},
                      {"LONGVIEWRATE", "0"}, {"VIEWCUTDIST", "1"},  {"VIEWCUTALT", "500"},
                      {"FSSETFOCUS", "1"},   {"WINDOWMODE", "1"}};

void PlaceExampleAircraft(FakeSim& sim) {
    sim.SetAircraft(35.0, 139.0, 1000);
    sim.dwords[offsets::AircraftHeading] = 0x40000000u; // 90 degrees
    sim.words[offsets::GroundSpeed] = 120;
    sim.SetTower(35.5, 139.5, 61); // far away, 200 ft
}

// Draws of one normal-view step: r, j, side, k, m.
void ScriptNormalStep(ScriptedDraws& d, int j = 4, int side = 1, int k = 2, int m = 3) {
    d.Then(8, 8).Then(j, 7).Then(side, 2).Then(k, 3).Then(m, 5);
}

bool SameMove(const TowerMove& m, const SimPosition& p) {
    return m.lat == p.LatDeg && m.lon == p.LonDeg && m.alt == p.AltFeet;
}

} // namespace

class OrvaneModeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void switchOnMovesAtOnceAndSwitchOffRestores() {
        MainHarness h(kExample);
        PlaceExampleAircraft(h.sim);
        QVERIFY(h.Start());
        frmMain& w = *h.window;
        const SimPosition tower = ReadTowerPosition(h.sim);
        ScriptNormalStep(h.draws);

        w.CmdOrvane->click();
        QCOMPARE(w.OrvaneActive(), std::int16_t(1));
        QCOMPARE(w.windowTitle(), QStringLiteral("Running - Orvane -"));
        QCOMPARE(w.CmdOrvane->icon().cacheKey(), w.OrvaneOnIcon().cacheKey());
        QCOMPARE(w.Orvane().SavedTower.LatDeg, tower.LatDeg);
        QCOMPARE(w.Orvane().SavedTower.LonDeg, tower.LonDeg);
        QCOMPARE(w.Orvane().SavedTower.AltFeet, 200.0);
        // The first move happened in the switch itself: the worked example's point.
        QCOMPARE(h.sim.moves.size(), std::size_t(1));
        QCOMPARE(h.sim.moves[0].lat, 34.999736433772235);
        QCOMPARE(h.sim.moves[0].lon, 139.00459978088801);
        QCOMPARE(h.sim.moves[0].alt, 1015.0);
        QVERIFY(SameMove(h.sim.moves[0], w.LastOrvaneStep().Camera));
        QCOMPARE(h.draws.Left(), std::size_t(0));
        QVERIFY(w.TimOrvane->isActive());
        QCOMPARE(w.TimOrvane->interval(), 14000);
        QVERIFY(w.TimGetPPos->isActive());
        QCOMPARE(w.TimGetPPos->interval(), 3000);
        QCOMPARE(w.focusWidget(), w.PicDual);
        QCOMPARE(h.sim.raises, 1);
        QVERIFY(h.ui.messages.empty());

        // A tick: one more step, with the interval it draws (14000 + 3000).
        ScriptNormalStep(h.draws, 7);
        w.TimOrvane_Timer();
        QCOMPARE(h.sim.moves.size(), std::size_t(2));
        QVERIFY(SameMove(h.sim.moves[1], w.LastOrvaneStep().Camera));
        QCOMPARE(w.TimOrvane->interval(), 17000);

        w.CmdOrvane->click();
        QCOMPARE(w.OrvaneActive(), std::int16_t(0));
        QCOMPARE(w.windowTitle(), QStringLiteral("Tessarin"));
        QCOMPARE(w.CmdOrvane->icon().cacheKey(), w.OrvaneOffIcon().cacheKey());
        QVERIFY(!w.TimOrvane->isActive());
        QVERIFY(!w.TimGetPPos->isActive());
        QCOMPARE(h.sim.moves.size(), std::size_t(3));
        QCOMPARE(h.sim.moves[2].lat, tower.LatDeg);
        QCOMPARE(h.sim.moves[2].lon, tower.LonDeg);
        QCOMPARE(h.sim.moves[2].alt, 200.0);
        QCOMPARE(h.sim.raises, 2);
        // A late tick after the switch-off moves nothing.
        w.TimOrvane_Timer();
        QCOMPARE(h.sim.moves.size(), std::size_t(3));
    }

    // A tick that comes before the simulator drew the last move moves
    // nothing and comes again shortly; the last step shown stays.
    void aTickBeforeTheLastMoveIsDrawnComesAgainShortly() {
        MainHarness h(kExample);
        PlaceExampleAircraft(h.sim);
        QVERIFY(h.Start());
        frmMain& w = *h.window;
        ScriptNormalStep(h.draws, 4);
        w.CmdOrvane->click();
        QCOMPARE(h.sim.moves.size(), std::size_t(1));
        const OrvaneStepResult first = w.LastOrvaneStep();
        h.sim.drawn = false;
        w.TimOrvane_Timer();
        QCOMPARE(h.sim.moves.size(), std::size_t(1));
        QCOMPARE(w.TimOrvane->interval(), OrvaneSession::kFrameRetryMs);
        QVERIFY(w.TimOrvane->isActive());
        QVERIFY(SameMove(h.sim.moves[0], w.LastOrvaneStep().Camera));
        QCOMPARE(w.LastOrvaneStep().NextIntervalMs, first.NextIntervalMs);
        h.sim.drawn = true;
        ScriptNormalStep(h.draws, 7);
        w.TimOrvane_Timer();
        QCOMPARE(h.sim.moves.size(), std::size_t(2));
        QCOMPARE(w.TimOrvane->interval(), 17000);
        QCOMPARE(h.draws.Left(), std::size_t(0));
    }

    void switchOnNeedsTheSimulator() {
        MainHarness h(kExample);
        PlaceExampleAircraft(h.sim);
        QVERIFY(h.Start());
        h.sim.status = kSimAbsent;
        h.window->CmdOrvane_Click();
        QCOMPARE(h.window->OrvaneActive(), std::int16_t(0));
        QCOMPARE(h.ui.messages.size(), std::size_t(1));
        QCOMPARE(h.ui.messages[0].text, SimAbsentText());
        QCOMPARE(h.ui.messages[0].icon, MsgIcon::Information);
        QCOMPARE(h.window->windowTitle(), QStringLiteral("Tessarin"));
        QVERIFY(!h.window->TimOrvane->isActive());
        QVERIFY(!h.window->TimGetPPos->isActive());
        QVERIFY(h.sim.moves.empty());
        QCOMPARE(h.sim.raises, 0);
        QCOMPARE(h.draws.drawn, 0);
    }

    void switchOffWithoutTheSimulatorStillRestores() {
        MainHarness h(kExample);
        PlaceExampleAircraft(h.sim);
        QVERIFY(h.Start());
        ScriptNormalStep(h.draws);
        h.window->CmdOrvane_Click();
        h.sim.status = kSimAbsent;
        h.window->CmdOrvane_Click();
        QCOMPARE(h.window->OrvaneActive(), std::int16_t(0));
        QCOMPARE(h.sim.moves.size(), std::size_t(2));
        QCOMPARE(h.sim.moves[1].alt, 200.0);
        QVERIFY(h.ui.messages.empty());
    }

    void aircraftButtonReplacesTheSavedTower() {
        MainHarness h(kExample);
        PlaceExampleAircraft(h.sim);
        QVERIFY(h.Start());
        ScriptNormalStep(h.draws);
        h.window->CmdOrvane_Click();
        h.sim.SetAircraft(36.0, 140.0, 2500);
        const SimPosition aircraft = ReadAircraftPosition(h.sim);
        h.window->cmdPlaneFs_Click();
        QCOMPARE(h.sim.moves.size(), std::size_t(1)); // the camera did not move
        QCOMPARE(h.window->Orvane().SavedTower.LatDeg, aircraft.LatDeg);
        QCOMPARE(h.window->Orvane().SavedTower.AltFeet, 2500.0);
        QCOMPARE(h.window->OrvaneActive(), std::int16_t(1));
        QCOMPARE(h.window->focusWidget(), h.window->PicDual);
        h.window->CmdOrvane_Click();
        QCOMPARE(h.sim.moves.size(), std::size_t(2));
        QCOMPARE(h.sim.moves[1].lat, aircraft.LatDeg);
        QCOMPARE(h.sim.moves[1].lon, aircraft.LonDeg);
        QCOMPARE(h.sim.moves[1].alt, 2500.0); // no extra foot
    }

    void samplerShiftsAndSamplesSurviveASwitchOff() {
        MainHarness h(kExample);
        PlaceExampleAircraft(h.sim);
        QVERIFY(h.Start());
        ScriptNormalStep(h.draws);
        h.window->CmdOrvane_Click();
        const SimPosition first = ReadAircraftPosition(h.sim);
        h.window->TimGetPPos_Timer();
        h.sim.SetAircraft(35.001, 139.0, 1000);
        const SimPosition second = ReadAircraftPosition(h.sim);
        h.window->TimGetPPos_Timer();
        QCOMPARE(h.window->Orvane().SamplePrevious.LatDeg, first.LatDeg);
        QCOMPARE(h.window->Orvane().SampleLatest.LatDeg, second.LatDeg);
        QCOMPARE(h.window->Orvane().SampleLatest.AltFeet, 0.0);
        h.window->CmdOrvane_Click();
        ScriptNormalStep(h.draws);
        h.window->CmdOrvane_Click();
        QCOMPARE(h.window->Orvane().SamplePrevious.LatDeg, first.LatDeg);
        QCOMPARE(h.window->Orvane().SampleLatest.LatDeg, second.LatDeg);
        // The first step of the new period took its speed from these samples.
        QVERIFY(h.window->LastOrvaneStep().SpeedNmPer3s > 0.05);
        QVERIFY(h.window->LastOrvaneStep().SpeedNmPer3s < 0.07);
    }

    void debugLines_data() {
        QTest::addColumn<QString>("debugMode");
        QTest::addColumn<bool>("lines");
        QTest::addColumn<bool>("decimalComma");
        QTest::newRow("debug mode") << "324" << true << false;
        QTest::newRow("normal") << "0" << false << false;
        // The user's locale writes 34,9997: the line must not follow it.
        QTest::newRow("debug mode, decimal comma locale") << "324" << true << true;
    }
    void debugLines() {
        QFETCH(QString, debugMode);
        QFETCH(bool, lines);
        QFETCH(bool, decimalComma);
        std::optional<testsupport::DecimalCommaLocale> comma;
        if (decimalComma) {
            comma.emplace();
            QVERIFY2(comma->active(), "de_DE.UTF-8 is missing: scripts/setup generates it");
        }
        Ini ini = kExample;
        ini.insert("DEBUGMODE", debugMode);
        MainHarness h(ini);
        PlaceExampleAircraft(h.sim);
        QVERIFY(h.Start());
        ScriptNormalStep(h.draws);
        h.window->CmdOrvane_Click();
        ScriptNormalStep(h.draws);
        h.window->TimOrvane_Timer();
        QCOMPARE(h.window->LstDebug->count(), lines ? 2 : 0);
        if (lines) {
            const QString line = h.window->LstDebug->item(0)->text();
            QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d  34\\.9997, "
                                                       "139\\.0046,1015$"))
                         .match(line)
                         .hasMatch(),
                     qPrintable(line));
            QCOMPARE(h.window->LstDebug->item(1)->text().toStdString(),
                     h.window->LastOrvaneStep().DebugLine);
            QVERIFY(SaveShot(*h.window, QStringLiteral("main-debug-orvane")));
        }
    }

    void zeroIntervalStopsTheTicks() {
        Ini ini = kExample;
        ini.insert("LONGVIEWRATE", "8");
        ini.insert("LONGVIEWINT", "0");
        MainHarness h(ini);
        PlaceExampleAircraft(h.sim);
        QVERIFY(h.Start());
        // r, side, k of a long view.
        h.draws.Then(1, 8).Then(1, 2).Then(3, 5);
        h.window->CmdOrvane_Click();
        QCOMPARE(h.window->OrvaneActive(), std::int16_t(1));
        QCOMPARE(h.sim.moves.size(), std::size_t(1));
        QVERIFY(!h.window->TimOrvane->isActive());
        QVERIFY(h.window->TimGetPPos->isActive());
    }

    void closingEndsTheMode() {
        MainHarness h(kExample);
        PlaceExampleAircraft(h.sim);
        QVERIFY(h.Start());
        ScriptNormalStep(h.draws);
        h.window->CmdOrvane_Click();
        QVERIFY(h.window->close());
        QCOMPARE(h.window->OrvaneActive(), std::int16_t(0));
        QCOMPARE(h.sim.moves.size(), std::size_t(2));
        QCOMPARE(h.sim.moves[1].alt, 200.0);
        QVERIFY(!h.window->TimOrvane->isActive());
        QVERIFY(!h.window->TimGetPPos->isActive());
        QVERIFY(!IniValue(h.Ini(), "WINDOWLEFT").isEmpty());
    }

    void exitMenuEndsTheModeToo() {
        MainHarness h(kExample);
        PlaceExampleAircraft(h.sim);
        QVERIFY(h.Start());
        ScriptNormalStep(h.draws);
        h.window->CmdOrvane_Click();
        h.window->mnuExit->trigger();
        QCOMPARE(h.window->OrvaneActive(), std::int16_t(0));
        QCOMPARE(h.sim.moves.size(), std::size_t(2));
        QVERIFY(!h.window->isVisible());
    }

    void placementFromTheListEndsTheModeFirst() {
        Ini ini = kExample;
        ini.insert("STTSELECT", "1");
        MainHarness h(ini);
        QVERIFY(WriteFile(h.FilePath("towers.dat"),
                          "header\r\n0,,35:30:0000,139:15:0000,100,1,0,0,0,0,,Spot,Here\r\n"));
        PlaceExampleAircraft(h.sim);
        QVERIFY(h.Start());
        ScriptNormalStep(h.draws);
        h.window->CmdOrvane_Click();
        QCOMPARE(h.window->LstAp->count(), 1);
        h.window->LstAp->setCurrentRow(0);
        QTest::keyClick(h.window->LstAp, Qt::Key_Return);
        QCOMPARE(h.window->OrvaneActive(), std::int16_t(0));
        // Back to the saved tower, then to the entry.
        QCOMPARE(h.sim.moves.size(), std::size_t(3));
        QCOMPARE(h.sim.moves[1].alt, 200.0);
        QCOMPARE(h.sim.moves[2].alt, 101.0);
        QCOMPARE(h.sim.moves[2].lat, 35.500000000001);
        QCOMPARE(h.sim.raises, 3); // switch on, switch off, placement
    }

    // Every way the mode ends gives the view back the field of view it had
    // when the mode went on, after the tower move.
    void everyEndGivesBackTheFieldOfView_data() {
        QTest::addColumn<QString>("how");
        for (const char* how : {"button", "placement", "import", "close", "exit menu"})
            QTest::newRow(how) << QString::fromLatin1(how);
    }
    void everyEndGivesBackTheFieldOfView() {
        QFETCH(QString, how);
        Ini ini = kExample;
        ini.insert("STTSELECT", "1");
        MainHarness h(ini);
        QVERIFY(WriteFile(h.FilePath("towers.dat"),
                          "header\r\n0,,35:30:0000,139:15:0000,100,1,0,0,0,0,,Spot,Here\r\n"));
        PlaceExampleAircraft(h.sim);
        h.sim.fov = 48.0;
        h.sim.defaultFov = 55.0;
        QVERIFY(h.Start());
        ScriptNormalStep(h.draws);
        h.window->CmdOrvane_Click();
        // The first move zoomed in on the aircraft 420 m away.
        QCOMPARE(h.sim.fovSets.size(), std::size_t(1));
        QVERIFY(h.sim.fovSets[0] < 20.0);
        if (how == "button") {
            h.window->CmdOrvane->click();
        } else if (how == "placement") {
            h.window->LstAp->setCurrentRow(0);
            QTest::keyClick(h.window->LstAp, Qt::Key_Return);
        } else if (how == "import") {
            h.ui.answers.push_back(MsgAnswer::Yes);
            h.ui.onModal = [&h](QDialog&) {
                h.picker.Mode = kPickerFile;
                h.picker.Path = h.FilePath("none.dat").toStdString();
                return int(QDialog::Accepted);
            };
            h.window->mnuImport->trigger();
        } else if (how == "close") {
            QVERIFY(h.window->close());
        } else {
            h.window->mnuExit->trigger();
        }
        QCOMPARE(h.window->OrvaneActive(), std::int16_t(0));
        QCOMPARE(h.sim.fovSets.size(), std::size_t(2));
        QCOMPARE(h.sim.fov, std::optional<double>(48.0));
        QVERIFY(h.sim.moves.size() >= 2);
        QCOMPARE(h.sim.moves[1].alt, 200.0);
    }

    void windowModeButtonLeavesTheModeRunning() {
        MainHarness h(kExample);
        PlaceExampleAircraft(h.sim);
        QVERIFY(h.Start());
        ScriptNormalStep(h.draws);
        h.window->CmdOrvane_Click();
        h.window->cmdWinMode_Click();
        h.ui.onModal = [](QDialog&) { return 0; };
        h.window->mnuVersion_Click();
        QCOMPARE(h.window->OrvaneActive(), std::int16_t(1));
        QVERIFY(h.window->TimOrvane->isActive());
        QCOMPARE(h.sim.moves.size(), std::size_t(1));
    }
};

QTEST_MAIN(OrvaneModeTest)
#include "OrvaneModeTest.moc"
