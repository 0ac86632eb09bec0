#include "MainHarness.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace tessarin;
using namespace tessarin::testing;

namespace {

using Ini = QMap<QString, QString>;

const QByteArray kOneTower = "header\r\n0,,35:30:0000,139:15:0000,100,1,1,0,0,0,ID,Spot,Here\r\n";

} // namespace

// The dialogs the main window opens, and what it does around them.
class DialogWiringTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // --- options -------------------------------------------------------------

    void optionsSkipTheReloadThatFollows() {
        MainHarness h({{"STTSELECT", "1"}, {"WINDOWMODE", "1"}});
        QVERIFY(WriteFile(h.FilePath("towers.dat"), kOneTower));
        QVERIFY(h.Start());
        frmMain& w = *h.window;
        QCOMPARE(w.LstAp->count(), 1);
        w.cmdWinMode_Click(); // WINDOWMODE 0 in memory only
        bool skipWhileOpen = false;
        bool parented = false;
        h.ui.onModal = [&](QDialog& d) {
            skipWhileOpen = w.SkipActivateReload();
            parented = d.parentWidget() == &w;
            // Meanwhile the files change behind the program's back.
            WriteFile(h.IniPath(), IniText({{"STTSELECT", "3"}, {"WINDOWMODE", "1"}}));
            WriteFile(h.FilePath("towers.dat"), "header\r\n");
            return int(QDialog::Rejected);
        };
        w.mnuConfig->trigger();
        QCOMPARE(h.ui.modalClasses, std::vector<std::string>{"tessarin::frmConfig"});
        QVERIFY(skipWhileOpen);
        QVERIFY(parented);
        QVERIFY(!w.SkipActivateReload());
        // Neither the settings nor the list were read again.
        QCOMPARE(h.settings.STTSELECT, std::int16_t(1));
        QCOMPARE(h.settings.WINDOWMODE, std::int16_t(0));
        QCOMPARE(w.LstAp->count(), 1);
        // The next dialog's activation reloads as usual.
        h.ui.onModal = [](QDialog&) { return 0; };
        w.mnuVersion_Click();
        QCOMPARE(h.settings.STTSELECT, std::int16_t(3));
        QCOMPARE(w.LstAp->count(), 0);
    }

    void optionsOkChangesTheNextCameraStep() {
        MainHarness h({{"VIEWINT", "14000"}, {"LONGVIEWRATE", "0"}});
        h.sim.SetAircraft(35.0, 139.0, 1000);
        h.sim.words[offsets::GroundSpeed] = 120;
        h.sim.SetTower(36.0, 140.0, 0);
        QVERIFY(h.Start());
        frmMain& w = *h.window;
        h.draws.Then(8, 8).Then(4, 7).Then(1, 2).Then(2, 3).Then(3, 5);
        w.CmdOrvane_Click();
        QCOMPARE(w.TimOrvane->interval(), 14000);
        // The real dialog: 20 seconds, OK.
        h.ui.onModal = [](QDialog& d) {
            auto* box = d.findChild<QLineEdit*>(QStringLiteral("TxtInterval"));
            auto* ok = d.findChild<QPushButton*>(QStringLiteral("CmdOK"));
            if (!box || !ok)
                return -1;
            box->setText(QStringLiteral("20"));
            ok->click();
            return d.result();
        };
        w.Command1->click();
        QCOMPARE(h.ui.modalClasses, std::vector<std::string>{"tessarin::frmConfig"});
        QVERIFY(h.ui.messages.empty());
        QCOMPARE(h.settings.VIEWINT, 20000);
        QCOMPARE(IniValue(h.Ini(), "VIEWINT"), QStringLiteral("20000"));
        QCOMPARE(w.OrvaneActive(), std::int16_t(1)); // the options leave the mode running
        h.draws.Then(8, 8).Then(4, 7).Then(1, 2).Then(2, 3).Then(3, 5);
        w.TimOrvane_Timer();
        QCOMPARE(w.TimOrvane->interval(), 20000);
    }

    void optionsButtonFocusAndRaise_data() {
        QTest::addColumn<bool>("orvane");
        QTest::addColumn<int>("raises");
        QTest::newRow("mode off: no raise") << false << 0;
        QTest::newRow("mode on: raise") << true << 2; // the switch-on raised once already
    }
    void optionsButtonFocusAndRaise() {
        QFETCH(bool, orvane);
        QFETCH(int, raises);
        MainHarness h({{"FSSETFOCUS", "1"}});
        h.sim.SetAircraft(35.0, 139.0, 1000);
        QVERIFY(h.Start());
        if (orvane) {
            h.draws.Then(8, 8).Then(4, 7).Then(1, 2).Then(2, 3).Then(3, 5);
            h.window->CmdOrvane_Click();
        }
        h.ui.onModal = [](QDialog&) { return int(QDialog::Rejected); };
        h.window->Command1_Click();
        QCOMPARE(h.window->focusWidget(), h.window->PicDual);
        QCOMPARE(h.sim.raises, raises);
    }

    void optionsCommandsAreEnabled() {
        MainHarness h;
        QVERIFY(h.Start());
        QVERIFY(h.window->mnuConfig->isEnabled());
        QVERIFY(h.window->Command1->isEnabled());
    }
};

QTEST_MAIN(DialogWiringTest)
#include "DialogWiringTest.moc"
