// Commands given while the simulator is reached but has not answered yet
// wait for its first answer instead of reporting it missing.
#include "MainHarness.h"

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QTest>

#include <functional>

using namespace tessarin;
using namespace tessarin::testing;
using namespace std::chrono_literals;

namespace {

const QMap<QString, QString> kIni = {
    {"VIEWINT", "14000"}, {"OFFSETDIST", "100"}, {"VIEWMINDIST", "100"}, {"LONGVIEWRATE", "0"},
    {"VIEWCUTDIST", "0"}, {"STTSELECT", "1"},    {"WINDOWMODE", "1"}};

bool BusyPointer() {
    const QCursor* c = QApplication::overrideCursor();
    return c != nullptr && c->shape() == Qt::WaitCursor;
}

struct Command {
    const char* name;
    std::function<void(frmMain&)> press;
    // What the command did once it ran.
    std::function<bool(MainHarness&)> ran;
    // What the "FSが起動していません。" message adds after the address lines.
    const char* absentRest;
};

const Command kCommands[] = {
    {"Orvane", [](frmMain& w) { w.CmdOrvane_Click(); },
     [](MainHarness& h) { return h.window->OrvaneActive() == 1 && h.sim.moves.size() == 1; }, ""},
    {"aircraft to tower", [](frmMain& w) { w.cmdPlaneFs_Click(); },
     [](MainHarness& h) { return h.sim.moves.size() == 1 && h.sim.moves[0].alt == 1001.0; }, ""},
    {"list placement", [](frmMain& w) { w.LstAp_DblClick(); },
     [](MainHarness& h) { return h.sim.moves.size() == 1 && h.sim.moves[0].alt == 22.0; }, ""},
    {"add position", [](frmMain& w) { w.CmdAddData_Click(); },
     [](MainHarness& h) { return !h.ui.modalClasses.empty(); },
     "\r\rﾃﾞｰﾀの追加/変更は’ﾂｰﾙ’→’ﾃﾞｰﾀ管理’を選択して下さい。"},
};

} // namespace

class FirstAnswerTest : public QObject {
    Q_OBJECT

    void Prepare(MainHarness& h) {
        QVERIFY(
            WriteFile(h.FilePath("towers.dat"),
                      "header\r\n0,,-33:56:7660,151:10:6320,21,1,1,0,0,0,YSSY,Sydney,Mascot\r\n"));
        h.sim.SetAircraft(35.0, 139.0, 1000);
        h.sim.words[offsets::GroundSpeed] = 120;
        h.ui.onModal = [](QDialog&) { return int(QDialog::Rejected); };
        QVERIFY(h.Start());
        h.window->LstAp->setCurrentRow(0);
        // Connected, nothing answered yet.
        h.sim.status = kSimAbsent;
        h.sim.awaiting = true;
    }

private Q_SLOTS:
    void commandWaitsAndRunsOnTheFirstAnswer_data() {
        QTest::addColumn<int>("command");
        for (int i = 0; i < int(std::size(kCommands)); ++i)
            QTest::newRow(kCommands[i].name) << i;
    }
    void commandWaitsAndRunsOnTheFirstAnswer() {
        QFETCH(int, command);
        const Command& c = kCommands[command];
        MainHarness h(kIni);
        h.draws.Then(8, 8).Then(4, 7).Then(1, 2).Then(2, 3).Then(3, 5);
        Prepare(h);
        c.press(*h.window);
        // Held back, not refused; the event loop goes on.
        QVERIFY(h.ui.messages.empty());
        QVERIFY(!c.ran(h));
        QVERIFY(h.window->WaitingForSimulator());
        QVERIFY(BusyPointer());
        QTest::qWait(100);
        QVERIFY(!c.ran(h));

        h.sim.status = kSimRunning;
        h.sim.awaiting = false;
        QTRY_VERIFY_WITH_TIMEOUT(c.ran(h), 2000);
        QVERIFY(h.ui.messages.empty());
        QVERIFY(!h.window->WaitingForSimulator());
        QVERIFY(!BusyPointer());
    }

    void noAnswerWithinTheTimeoutReportsTheSimulatorMissing_data() {
        commandWaitsAndRunsOnTheFirstAnswer_data();
    }
    void noAnswerWithinTheTimeoutReportsTheSimulatorMissing() {
        QFETCH(int, command);
        const Command& c = kCommands[command];
        MainHarness h(kIni);
        Prepare(h);
        c.press(*h.window);
        QVERIFY(h.ui.messages.empty());
        // The link gave up waiting; the simulator is still not there.
        h.sim.awaiting = false;
        QTRY_COMPARE_WITH_TIMEOUT(h.ui.messages.size(), std::size_t(1), 2000);
        QCOMPARE(h.ui.messages[0].text, SimAbsentText(c.absentRest));
        QVERIFY(!c.ran(h));
        QVERIFY(!BusyPointer());
    }

    // Each held-back command must not stack a busy pointer of its own: after
    // the answer the pointer is the normal one again.
    void aSecondCommandInTheWaitLeavesNoBusyPointer() {
        MainHarness h(kIni);
        Prepare(h);
        QVERIFY(QApplication::overrideCursor() == nullptr);
        h.window->LstAp_DblClick();
        h.window->cmdPlaneFs_Click();
        QVERIFY(h.window->WaitingForSimulator());
        QVERIFY(BusyPointer());
        h.sim.status = kSimRunning;
        h.sim.awaiting = false;
        // The later command took the earlier one's place: the aircraft's spot, one foot up.
        QTRY_COMPARE_WITH_TIMEOUT(h.sim.moves.size(), std::size_t(1), 2000);
        QCOMPARE(h.sim.moves[0].alt, 1001.0);
        QVERIFY(!h.window->WaitingForSimulator());
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    void switchingOffNeverWaits() {
        MainHarness h(kIni);
        h.draws.Then(8, 8).Then(4, 7).Then(1, 2).Then(2, 3).Then(3, 5);
        Prepare(h);
        h.sim.status = kSimRunning;
        h.sim.awaiting = false;
        h.window->CmdOrvane_Click();
        QCOMPARE(h.window->OrvaneActive(), std::int16_t(1));
        // A new connection that has not answered yet: switching off goes at once.
        h.sim.status = kSimAbsent;
        h.sim.awaiting = true;
        h.window->CmdOrvane_Click();
        QCOMPARE(h.window->OrvaneActive(), std::int16_t(0));
        QVERIFY(!h.window->WaitingForSimulator());
        QCOMPARE(h.sim.moves.size(), std::size_t(2));
    }
};

QTEST_MAIN(FirstAnswerTest)
#include "FirstAnswerTest.moc"
