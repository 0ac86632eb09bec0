// Starting FlightGear from the File menu: the progress in the window, the
// camera commands that wait for it, and the messages that tell a missing
// simulator from a slow one.
#include "app/FlightGearStart.h"
#include "MainHarness.h"
#include "i18n/Translations.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

using namespace tessarin;
using namespace tessarin::testing;

namespace {

const QMap<QString, QString> kIni = {{"STTSELECT", "1"}, {"WINDOWMODE", "1"}};
const char* kAddon = "/opt/tessarin/share/tessarin/flightgear-addon";

// A settings file with a [SIMULATOR] section of its own.
QByteArray IniWithSimulator(const char* port, const char* timeout) {
    // Inserts the section by replacing the [EOF] line with the section followed by that line
    // again. The match includes \r\n, so it depends on IniText() ending its lines that way.
    QByteArray t = IniText(kIni);
    t.replace("[EOF]\r\n", QByteArray("[SIMULATOR]\r\nHOST=127.0.0.1\r\nPORT=") + port +
                               "\r\nTIMEOUT=" + timeout + "\r\n[EOF]\r\n");
    return t;
}

// Stands in for tessarin-flightgear: prints its stage lines as the test
// creates the files "loading", "detail", "ready" (or "fail") and "end" beside it.
const char* kFakeLauncher = R"sh(#!/bin/sh
d=$(dirname "$0")
echo "tessarin-flightgear: starting (0 s): /usr/games/fgfs --aircraft=ufo"
until [ -e "$d/loading" ]; do sleep 0.05; done
echo "tessarin-flightgear: loading scenery (11 s)"
until [ -e "$d/detail" ] || [ -e "$d/fail" ]; do sleep 0.05; done
echo "tessarin-flightgear: loading scenery (12 s): loading scenery"
until [ -e "$d/ready" ] || [ -e "$d/fail" ]; do sleep 0.05; done
if [ -e "$d/fail" ]; then
    echo "tessarin-flightgear: ended (13 s): FlightGear ended with status 1 before it was ready; its log: /home/pilot/.fgfs/fgfs.log"
    exit 1
fi
echo "tessarin-flightgear: ready (40 s): FlightGear flies"
until [ -e "$d/end" ]; do sleep 0.05; done
echo "tessarin-flightgear: ended (90 s): FlightGear ended with status 0"
)sh";

// The launcher that finds the port taken and starts nothing.
const char* kRefusingLauncher = R"sh(#!/bin/sh
echo "tessarin-flightgear: ended (0 s): something already answers at 127.0.0.1:5401"
exit 1
)sh";

// A launcher script in a folder of its own, which is also where the script looks for its step
// files. The folder goes away with this object, so it has to outlive the FlightGearStart that runs
// the script; the tests therefore declare it first.
class FakeLauncher {
public:
    explicit FakeLauncher(const char* script = kFakeLauncher) {
        QFile f(dir_.filePath(QStringLiteral("tessarin-flightgear")));
        f.open(QIODevice::WriteOnly);
        f.write(script);
        // Closing writes out the buffered text and leaves no open writer, since Linux refuses to
        // run a file that is still open for writing.
        f.close();
        // A new file is not executable; without the owner's execute bit the start itself would
        // fail.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    std::string Path() const {
        return dir_.filePath(QStringLiteral("tessarin-flightgear")).toStdString();
    }
    // The script polls for these files every 0.05 s and takes them in a fixed order. "loading"
    // comes first: "fail" alone has no effect until "loading" exists.
    void Step(const char* name) const { WriteFile(dir_.filePath(QString::fromLatin1(name)), "x"); }

private:
    QTemporaryDir dir_;
};

bool BusyPointer() {
    // The busy pointer is an override cursor for the whole application, null when none is set.
    const QCursor* c = QApplication::overrideCursor();
    return c != nullptr && c->shape() == Qt::WaitCursor;
}

} // namespace

class FlightGearStartTest : public QObject {
    Q_OBJECT

    // All of the progress line (the window shows what fits of it).
    QString Progress(frmMain& w) { return w.LblSimStart->toolTip(); }
    // Asks isHidden() and not isVisible(), which would also be false whenever the window around
    // the bar is not shown.
    bool ProgressShown(frmMain& w) { return !w.statusBar()->isHidden(); }

private Q_SLOTS:
    // Runs after every test and every data row. Translations are installed for the whole
    // application, so an English row would otherwise leak into the tests after it.
    void cleanup() { InstallTranslations(Language::Japanese); }

    void menuRunsTheLauncherAndTheWindowShowsItsProgress_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("starting");
        // The text before FlightGear has said what it is doing; the next column is the one after
        // the launcher's line with a detail behind the time. %1 stands for the elapsed time.
        QTest::addColumn<QString>("loadingPlain");
        QTest::addColumn<QString>("loading");
        QTest::addColumn<QString>("ready");
        QTest::newRow("Japanese") << false << QStringLiteral("FlightGearの起動(&G)…")
                                  << QStringLiteral("FlightGear 起動中 ")
                                  << QStringLiteral("FlightGear %1 ｼｰﾝ読込中")
                                  << QStringLiteral("FlightGear %1: loading scenery")
                                  << QStringLiteral("FlightGear 準備完了 ");
        QTest::newRow("English") << true << QStringLiteral("&Start FlightGear…")
                                 << QStringLiteral("FlightGear starting ")
                                 << QStringLiteral("FlightGear %1 loading scenery")
                                 << QStringLiteral("FlightGear %1: loading scenery")
                                 << QStringLiteral("FlightGear ready ");
    }
    void menuRunsTheLauncherAndTheWindowShowsItsProgress() {
        QFETCH(bool, english);
        QFETCH(QString, menu);
        QFETCH(QString, starting);
        QFETCH(QString, loadingPlain);
        QFETCH(QString, loading);
        QFETCH(QString, ready);
        // Has to precede the window, whose menu texts are checked in the chosen language.
        InstallTranslations(english ? Language::English : Language::Japanese);
        FakeLauncher fake;
        FlightGearStart start(InstalledPlaces{fake.Path(), kAddon});
        // The harness gets a pointer to start, so start is declared before it and destroyed after
        // it.
        MainHarness h(kIni, true, nullptr, nullptr, &start);
        QVERIFY(WriteFile(h.FilePath("towers.dat"), "header\r\n"));
        h.sim.SetAircraft(21.3, -157.9, 1000);
        // With the simulator absent and no launcher running, a camera command would report it
        // missing at once. The test shows that a running launcher changes that into waiting.
        h.sim.status = kSimAbsent;
        QVERIFY(h.Start());

        // In the File menu, after the import.
        QCOMPARE(h.window->mnuStartFlightGear->text(), menu);
        const QList<QAction*> file =
            h.window->mnuImport->associatedObjects().isEmpty()
                ? QList<QAction*>{}
                : qobject_cast<QMenu*>(h.window->mnuImport->associatedObjects().first())->actions();
        // If the menu cannot be found the list is empty and both lookups give -1. As -1 is not -1
        // + 1, the check fails then instead of passing by accident.
        QVERIFY(file.indexOf(h.window->mnuStartFlightGear) ==
                file.indexOf(h.window->mnuImport) + 1);
        QVERIFY(!ProgressShown(*h.window));
        // Taken before the start, to show that the window grows for the progress line and later
        // returns to the same height.
        const int plainHeight = h.window->height();

        h.window->mnuStartFlightGear->trigger();
        // Checked without any wait: the line has to be there as soon as the menu is used, before
        // the launcher's output has been read.
        QVERIFY(ProgressShown(*h.window));
        QVERIFY(h.window->height() > plainHeight);
        // Disabled while the launcher runs, so a second one cannot be started beside it.
        QVERIFY(!h.window->mnuStartFlightGear->isEnabled());
        const QRegularExpression time(QStringLiteral("^\\d+:\\d\\d"));
        // The time is checked by pattern rather than by value, because it depends on how fast the
        // test runs.
        QVERIFY2(Progress(*h.window).startsWith(starting), qPrintable(Progress(*h.window)));
        QVERIFY(time.match(Progress(*h.window).mid(starting.size())).hasMatch());
        QVERIFY(!h.window->LblSimStart->accessibleName().isEmpty());
        QVERIFY(!h.window->LblSimStart->text().isEmpty());

        // A camera command waits for FlightGear instead of failing.
        h.window->cmdPlaneFs_Click();
        QVERIFY(h.window->WaitingForSimulator());
        QVERIFY(BusyPointer());
        QVERIFY(h.ui.messages.empty());

        // Loading: the elapsed time, then what FlightGear says it does.
        const auto withTime = [](const QString& text) {
            // Splits the expected text at %1 into the parts before and after the time. Both are
            // escaped, so their characters count literally, and the anchored pattern allows
            // nothing in front or behind.
            const QStringList around = text.split(QStringLiteral("%1"));
            return QRegularExpression(QRegularExpression::anchoredPattern(
                QRegularExpression::escape(around[0]) + QStringLiteral("\\d+:\\d\\d") +
                QRegularExpression::escape(around[1])));
        };
        // Releases the script's first wait. Its next line has no detail, so the window falls back
        // on its own translated wording.
        fake.Step("loading");
        QTRY_VERIFY2_WITH_TIMEOUT(withTime(loadingPlain).match(Progress(*h.window)).hasMatch(),
                                  qPrintable(Progress(*h.window)), 5000);
        // The next line reads "loading scenery (12 s): loading scenery"; the part after the time
        // is shown as FlightGear gave it, also in the Japanese window.
        fake.Step("detail");
        QTRY_VERIFY2_WITH_TIMEOUT(withTime(loading).match(Progress(*h.window)).hasMatch(),
                                  qPrintable(Progress(*h.window)), 5000);
        QVERIFY(testsupport::SaveScreenshot(*h.window, english ? "flightgear-start-loading-en"
                                                               : "flightgear-start-loading-ja"));
        // Progress alone must not let the command go: it is still held and the tower has not
        // moved.
        QVERIFY(h.window->WaitingForSimulator());
        QVERIFY(h.sim.moves.empty());

        // Ready: the command still waits until the link has reached
        // FlightGear, also while FlightGear, slow right after its start,
        // leaves the link's poll unanswered past the first seconds.
        fake.Step("ready");
        QTRY_VERIFY_WITH_TIMEOUT(Progress(*h.window).startsWith(ready), 5000);
        // Connected but without an answer, although the launcher has already said "ready". The 3.5
        // s that follow must neither run the command nor raise the message about a slow simulator.
        h.sim.silent = true;
        QTest::qWait(3500);
        QVERIFY(h.window->WaitingForSimulator());
        QVERIFY(h.ui.messages.empty());
        h.sim.silent = false;
        // Silence has to end as well as the status change; the waiting command then runs by
        // itself, without another click.
        h.sim.status = kSimRunning;
        QTRY_COMPARE_WITH_TIMEOUT(h.sim.moves.size(), std::size_t(1), 3000);
        // The aircraft was set at 1000 ft and the tower goes one foot above it.
        QCOMPARE(h.sim.moves[0].alt, 1001.0);
        QVERIFY(!BusyPointer());
        QTRY_VERIFY_WITH_TIMEOUT(!ProgressShown(*h.window), 3000);
        QCOMPARE(h.window->height(), plainHeight);

        // FlightGear ends later: the menu can start it again; nothing to tell.
        fake.Step("end");
        // The launcher lives as long as FlightGear does, so the menu item comes back only when the
        // script has ended. An end after "ready" is normal and brings no message.
        QTRY_VERIFY_WITH_TIMEOUT(h.window->mnuStartFlightGear->isEnabled(), 5000);
        QVERIFY(h.ui.messages.empty());
        QVERIFY(!ProgressShown(*h.window));
    }

    void anEndBeforeReadyIsToldAndTheWaitingCommandReports() {
        FakeLauncher fake;
        FlightGearStart start(InstalledPlaces{fake.Path(), kAddon});
        MainHarness h(kIni, true, nullptr, nullptr, &start);
        QVERIFY(WriteFile(h.FilePath("towers.dat"), "header\r\n"));
        h.sim.status = kSimAbsent;
        QVERIFY(h.Start());
        h.window->mnuStartFlightGear->trigger();
        h.window->cmdPlaneFs_Click();
        fake.Step("loading");
        // Both files may exist before the script looks again. It still prints its loading lines
        // first and then leaves through "fail" with status 1.
        fake.Step("fail");
        // Two messages from one event: first the early end of FlightGear, then the waiting
        // command's own report that no simulator is there. The order matters to the checks below.
        QTRY_COMPARE_WITH_TIMEOUT(h.ui.messages.size(), std::size_t(2), 5000);
        // The second line is everything after the launcher's time stamp, passed on untranslated.
        // It contains a colon of its own, before the log's path, so the text must not be cut at
        // the last one.
        QCOMPARE(h.ui.messages[0].text,
                 std::string("FlightGear は準備が整う前に終了しました。\rFlightGear ended with "
                             "status 1 before it was ready; its log: /home/pilot/.fgfs/fgfs.log"));
        QCOMPARE(h.ui.messages[0].title, std::string("Tessarin"));
        QCOMPARE(h.ui.messages[0].icon, MsgIcon::Information);
        QCOMPARE(h.ui.messages[1].text, SimAbsentText("", "127.0.0.1", "5401", kAddon));
        QVERIFY(!ProgressShown(*h.window));
        QVERIFY(h.window->mnuStartFlightGear->isEnabled());
        QVERIFY(!h.window->WaitingForSimulator());
    }

    void aLauncherThatStartsNothingIsTold() {
        // This script reports "ended" as its first stage. That counts as a failed start, with a
        // different wording from an end after loading has begun.
        FakeLauncher fake(kRefusingLauncher);
        FlightGearStart start(InstalledPlaces{fake.Path(), kAddon});
        MainHarness h(kIni, true, nullptr, nullptr, &start);
        QVERIFY(WriteFile(h.FilePath("towers.dat"), "header\r\n"));
        QVERIFY(h.Start());
        h.window->mnuStartFlightGear->trigger();
        // One message here, not two, because no camera command was waiting.
        QTRY_COMPARE_WITH_TIMEOUT(h.ui.messages.size(), std::size_t(1), 5000);
        QCOMPARE(h.ui.messages[0].text,
                 std::string("FlightGear を起動できませんでした。\rsomething already answers at "
                             "127.0.0.1:5401"));
        QVERIFY(!ProgressShown(*h.window));
        QVERIFY(h.window->mnuStartFlightGear->isEnabled());
    }

    void aLauncherThatCannotRunIsTold() {
        // A fresh empty folder gives a path at which no program can exist.
        const QTemporaryDir empty;
        const std::string missing =
            empty.filePath(QStringLiteral("tessarin-flightgear")).toStdString();
        FlightGearStart start(InstalledPlaces{missing, kAddon});
        MainHarness h(kIni, true, nullptr, nullptr, &start);
        QVERIFY(WriteFile(h.FilePath("towers.dat"), "header\r\n"));
        QVERIFY(h.Start());
        h.window->mnuStartFlightGear->trigger();
        // No wait is needed: the failure to run the file is told before trigger() returns.
        QCOMPARE(h.ui.messages.size(), std::size_t(1));
        const std::string& text = h.ui.messages[0].text;
        // The reason inside the parentheses comes from the system and may differ between machines,
        // so just the text around it is compared.
        QVERIFY2(text.rfind(missing + " を実行できません (", 0) == 0, text.c_str());
        QVERIFY(text.ends_with(")。"));
        QVERIFY(!ProgressShown(*h.window));
        QVERIFY(h.window->mnuStartFlightGear->isEnabled());
    }

    // Nothing listening, and connected with no answer within TIMEOUT, in
    // both languages.
    void missingAndSlowSimulatorsAreToldApart_data() {
        QTest::addColumn<bool>("english");
        // True stands for a link that is connected but gets no answer, false for nothing listening
        // at the address.
        QTest::addColumn<bool>("silent");
        // Chooses the command: adding a position appends a hint on where data can be edited,
        // moving to the aircraft does not.
        QTest::addColumn<bool>("add");
        QTest::addColumn<QString>("text");
        const QString ja = QString::fromStdString(SimAbsentText("", "127.0.0.1", "5409", kAddon));
        const QString jaAdd = QString::fromStdString(
            SimAbsentText("\r\rﾃﾞｰﾀの追加/変更は’ﾂｰﾙ’→’ﾃﾞｰﾀ管理’を選択して下さい。", "127.0.0.1",
                          "5409", kAddon));
        // Quotes the 4500 ms from the settings file and names the option to raise, while the text
        // for a missing simulator tells how to start one.
        const QString jaSlow =
            QStringLiteral("127.0.0.1:5409 のｼﾐｭﾚｰﾀｰには接続していますが、4500 ﾐﾘ秒 (TIMEOUT) "
                           "のあいだ応答がありません。\r"
                           "ｼﾐｭﾚｰﾀｰは動いていますが、遅れています。GPU のない FlightGear は応答に "
                           "10 秒ほどかかることがあります。\r"
                           "待つ時間 TIMEOUT は ’ﾂｰﾙ’→’ｵﾌﾟｼｮﾝ’ の’ｼﾐｭﾚｰﾀｰとの接続’の’応答待ち時間’で長くできます。");
        // The port 5409 appears three times: in the address, in the fgfs option and in the demo
        // simulator's command. A leftover default port in any of them would fail the comparison.
        const QString en = QStringLiteral(
            "The simulator is not running.\rTessarin looked for the simulator at 127.0.0.1:5409.\r"
            "Start FlightGear there with:\r"
            "fgfs --addon=/opt/tessarin/share/tessarin/flightgear-addon "
            "--telnet=socket,bi,30,127.0.0.1,5409,tcp\r"
            "On this computer tessarin-flightgear (menu File → Start FlightGear…) starts it so.\r"
            "Or start the demo simulator on this computer:\rtessarin-demosim --port 5409");
        const QString enSlow = QStringLiteral(
            "Tessarin is connected to the simulator at 127.0.0.1:5409, but it has not answered "
            "for 4500 ms (TIMEOUT).\r"
            "The simulator runs, but it is slow: FlightGear without a graphics card can take some "
            "10 seconds to answer.\r"
            "Make TIMEOUT longer under Tools → Options, Simulator connection, Timeout.");
        QTest::newRow("missing, Japanese") << false << false << false << ja;
        QTest::newRow("missing, add, Japanese") << false << false << true << jaAdd;
        QTest::newRow("slow, Japanese") << false << true << false << jaSlow;
        QTest::newRow("slow, add, Japanese")
            << false << true << true
            << jaSlow + QStringLiteral("\r\rﾃﾞｰﾀの追加/変更は’ﾂｰﾙ’→’ﾃﾞｰﾀ管理’を選択して下さい。");
        QTest::newRow("missing, English") << true << false << false << en;
        QTest::newRow("slow, English") << true << true << false << enSlow;
    }
    void missingAndSlowSimulatorsAreToldApart() {
        QFETCH(bool, english);
        QFETCH(bool, silent);
        QFETCH(bool, add);
        QFETCH(QString, text);
        InstallTranslations(english ? Language::English : Language::Japanese);
        // The launcher is never started in this test, so no command has a reason to wait for it.
        FlightGearStart start(InstalledPlaces{"/opt/tessarin/bin/tessarin-flightgear", kAddon});
        // The harness is told to write no settings file, because the next line puts one with its
        // own port and timeout in place. Both must happen before Start().
        MainHarness h(kIni, false, nullptr, nullptr, &start);
        QVERIFY(WriteFile(h.IniPath(), IniWithSimulator("5409", "4500")));
        QVERIFY(WriteFile(h.FilePath("towers.dat"), "header\r\n"));
        QVERIFY(h.Start());
        h.sim.status = kSimAbsent;
        // Set after Start(), so the window is already up when the simulator goes missing or
        // silent.
        h.sim.silent = silent;
        if (add)
            h.window->CmdAddData_Click();
        else
            h.window->cmdPlaneFs_Click();
        // Compared without a wait: with no launcher running, the command has to report at once
        // instead of being held back.
        QCOMPARE(h.ui.messages.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(h.ui.messages[0].text), text);
        QCOMPARE(h.ui.messages[0].title, std::string("Tessarin"));
        QCOMPARE(h.ui.messages[0].icon, MsgIcon::Information);
        QCOMPARE(h.ui.messages[0].buttons, MsgButtons::Ok);
    }
};

// Supplies main() with the application object that the windows and the override cursor need.
QTEST_MAIN(FlightGearStartTest)
#include "FlightGearStartTest.moc"
