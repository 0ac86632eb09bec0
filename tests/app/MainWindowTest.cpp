/*
 * Drives the main window through start, placement, size toggle, category choice, menus, settings
 * reload, tower placement and shut-down. A test hands the harness the settings that matter to it,
 * starts the window with Form_Load or Start, acts on a control or calls its handler, then reads
 * back widgets, recorded messages, simulator moves and the settings file. The settings in memory
 * and the settings file are two separate states: clicks change the first, closing a dialog reads
 * the file over it, and closing the window writes it out. Sizes and positions are stored in twips,
 * 15 to a pixel, and converted wherever Qt is asked.
 */
#include "MainHarness.h"
#include "app/WindowRules.h"
#include "app/WorkFolder.h"
#include "sim/Readers.h"
#include "uikit/Twips.h"

#include <QAbstractEventDispatcher>
#include <QAccessible>
#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <xcb/xcb.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

using namespace tessarin;
using namespace tessarin::testing;

namespace {

using Ini = QMap<QString, QString>;

// The settings file's message for merrowe.ini in the current folder: the
// first line as it always was, the file's full path, then what and the remedy.
std::string IniBroken(const std::string& what, const std::string& remedy) {
    // The canonical path has symbolic links resolved, so a temporary folder reached through a link
    // still compares equal only if the window resolves it the same way. The text depends on the
    // current folder at the time of the call.
    const std::string path = QDir::current().canonicalPath().toStdString() + "/merrowe.ini";
    return "Iniﾌｧｲﾙが壊れているか、もしくは存在しません。\rﾌｧｲﾙ: " + path + "\r" + what + "\r" +
           remedy;
}

// Appended to a remedy when deleting the whole file is one of the ways out. The bad port has a
// different remedy, because there deleting the one line is enough.
const std::string kRemoveToReset = "削除すると、次の起動時に既定の設定がｺﾋﾟｰされます。";

// The form sizes in twips include the frame, so the non-client part comes off before the
// conversion. The result is what the central widget has to measure.
QSize ClientPx(int widthTwips, int heightTwips) {
    return QSize(Px(widthTwips - kNonClientWidth), Px(heightTwips - kNonClientHeight));
}

} // namespace

// Qt Test runs the private slots as tests and feeds a slot the rows of the slot with the same name
// plus _data. Each test builds its own MainHarness, so no settings, messages or moves carry over
// from one to the next.
class MainWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // --- start ---------------------------------------------------------------

    void failedStartWritesNothing_data() {
        // A row gives the file's bytes, whether the file is there at all, and the two variable
        // parts of the message. Content is ignored when present is false, which keeps a missing
        // file apart from an empty one.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("remedy");
        const auto u = [](const std::string& s) { return QString::fromStdString(s); };
        QTest::newRow("missing file") << QByteArray() << false << u("ﾌｧｲﾙがありません。")
                                      << u("既定の merrowe.ini をこのﾌｫﾙﾀﾞにｺﾋﾟｰしてください。");
        QTest::newRow("empty file") << QByteArray() << true << u("ﾌｧｲﾙが空です。")
                                    << u("ﾌｧｲﾙを直すか、削除してください。" + kRemoveToReset);
        QByteArray noKey = IniText();
        // QByteArray::replace changes nothing when it finds no match. The key, its value and the
        // CRLF must therefore be spelled as IniText writes them, or the row would carry an intact
        // file and the start would succeed.
        noKey.replace("LONGVIEWRATE=0\r\n", "");
        QTest::newRow("a key missing")
            << noKey << true << u("[ORVANECHANGE] の LONGVIEWRATE がありません。")
            << u("LONGVIEWRATE を書き足すか、ﾌｧｲﾙを削除してください。" + kRemoveToReset);
        QByteArray badValue = IniText();
        // The two zeros become capital letters O, so the value starts with a digit but is not a
        // number as a whole. The message has to name the line, here 8.
        badValue.replace("WINDOWLEFT=900", "WINDOWLEFT=9OO");
        QTest::newRow("a value that is no number")
            << badValue << true << u("8 行目: WINDOWLEFT の値が整数として読めないか、範囲外です。")
            << u("その行を直すか、ﾌｧｲﾙを削除してください。" + kRemoveToReset);
        // A key beyond the 17 the same way, with the values it takes.
        QByteArray badPort = IniText();
        // The new section goes in front of [EOF], so it still has a header after it and the port
        // value is the sole thing wrong. The message adds the allowed range, 1 to 65535.
        badPort.replace("[EOF]\r\n", "[SIMULATOR]\r\nPORT=54O1\r\n[EOF]\r\n");
        QTest::newRow("a port with a letter O")
            << badPort << true
            << u("24 行目: PORT の値が整数として読めないか、範囲外です (1～65535)。")
            << u("その行を直すか、消してください。消すと既定の値が使われます。");
        QByteArray noEnd = IniText();
        noEnd.replace("[EOF]\r\n", "");
        QTest::newRow("the last section without a header after it")
            << noEnd << true
            << u("13 行目: [ORVANECHANGE] の後に次のｾｸｼｮﾝの見出しがないため、VIEWINT "
                 "を読み取れません。")
            << u("その行を直すか、ﾌｧｲﾙを削除してください。" + kRemoveToReset);
    }
    void failedStartWritesNothing() {
        QFETCH(QByteArray, content);
        QFETCH(bool, present);
        QFETCH(QString, what);
        QFETCH(QString, remedy);
        // The false makes the harness start without a settings file. The row for the missing file
        // relies on this, since at the end the file must exist exactly when the row put it there.
        MainHarness h({}, false);
        if (present)
            QVERIFY(WriteFile(h.IniPath(), content));
        QVERIFY(!h.window->Form_Load());
        // One message and no more: a failure that was reported at two levels would show here.
        QCOMPARE(h.ui.messages.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(h.ui.messages[0].text),
                 QString::fromStdString(IniBroken(what.toStdString(), remedy.toStdString())));
        QCOMPARE(h.ui.messages[0].title, std::string("Tessarin"));
        QCOMPARE(h.ui.messages[0].icon, MsgIcon::Error);
        // Whatever ends the window now must not write the record that was never read.
        h.window->close();
        // Closing and destroying are two separate chances to save, so both are gone through before
        // the file is looked at. A write would create the missing file or alter the broken one.
        h.window.reset();
        QCOMPARE(QFile::exists(h.IniPath()), present);
        if (present)
            QCOMPARE(h.Ini(), content);
    }

    // Puts a pending request and a table of the wrong size in place before Form_Load, so the
    // values checked afterwards must come from the load and not from fresh objects.
    void startResetsTheState() {
        MainHarness h;
        h.pending.Requested = 1;
        h.table.Recreate(3);
        QVERIFY(h.window->Form_Load());
        QCOMPARE(h.pending.Requested, std::int16_t(0));
        QCOMPARE(h.table.slots.size(), std::size_t(kStartupTowerSlots));
        QCOMPARE(h.window->OrvaneActive(), std::int16_t(0));
        QCOMPARE(h.window->windowTitle(), QStringLiteral("Tessarin"));
        // Loading alone does not count as the first activation; Form_Activate sets this later.
        QVERIFY(!h.window->FirstActivationDone());
        QVERIFY(!h.window->OrvaneOffIcon().isNull());
        // Icons are compared by cacheKey, which copies of one icon share and separately made icons
        // do not. The on and off pictures must differ, or the later checks of the button's icon
        // would prove nothing.
        QVERIFY(h.window->OrvaneOffIcon().cacheKey() != h.window->OrvaneOnIcon().cacheKey());
        QCOMPARE(h.window->CmdOrvane->icon().cacheKey(), h.window->OrvaneOffIcon().cacheKey());
        QVERIFY(!h.window->PicWinOpen().isNull());
        QVERIFY(h.window->PicWinOpen().cacheKey() != h.window->PicWinClose().cacheKey());
        QVERIFY(h.ui.messages.empty());
    }

    void placement_data() {
        QTest::addColumn<int>("dLeft"); // stored value relative to the screen width
        QTest::addColumn<int>("dTop");
        QTest::addColumn<bool>("leftFromEdge"); // the stored value is an offset from the edge
        QTest::addColumn<int>("expectLeft");    // relative to the screen width when leftFromEdge
        QTest::addColumn<int>("expectTop");
        // The limit itself is accepted: a left edge equal to the screen width is used unchanged,
        // although nothing of the window is then on the screen.
        QTest::newRow("left equal to the screen width") << 0 << -3000 << true << 0 << -3000;
        // One twip past the limit, the left edge is placed 1000 twips inside the screen's right
        // edge. The top below works likewise with 500 twips, and in both rows the other axis keeps
        // its stored value.
        QTest::newRow("left one beyond") << 1 << -3000 << true << -1000 << -3000;
        QTest::newRow("top equal to the screen height") << -6000 << 0 << true << -6000 << 0;
        QTest::newRow("top one beyond") << -6000 << 1 << true << -6000 << -500;
    }
    void placement() {
        QFETCH(int, dLeft);
        QFETCH(int, dTop);
        QFETCH(int, expectLeft);
        QFETCH(int, expectTop);
        // The rows hold distances from the screen's edges, so the test works on a screen of any
        // size. For a width of 15360, the second row stores 15361 and expects 14360.
        const QSize screen = ScreenTwips();
        MainHarness h({{"WINDOWLEFT", QString::number(screen.width() + dLeft)},
                       {"WINDOWTOP", QString::number(screen.height() + dTop)}});
        QVERIFY(h.window->Form_Load());
        QCOMPARE(h.window->pos(),
                 QPoint(Px(screen.width() + expectLeft), Px(screen.height() + expectTop)));
    }

    // Correction applies to the far edges alone. -1500 and -300 twips become -100 and -20 pixels
    // at 15 twips a pixel.
    void negativePlacementIsUsedAsIs() {
        MainHarness h({{"WINDOWLEFT", "-1500"}, {"WINDOWTOP", "-300"}});
        QVERIFY(h.window->Form_Load());
        QCOMPARE(h.window->pos(), QPoint(-100, -20));
    }

    // Just the value 1 means expanded. 0, 2 and -1 all start compact, so the test in the window is
    // for equality with 1 and not for being non-zero.
    void startSize_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("expanded");
        QTest::newRow("1 expanded") << "1" << true;
        QTest::newRow("0 compact") << "0" << false;
        QTest::newRow("2 compact") << "2" << false;
        QTest::newRow("-1 compact") << "-1" << false;
    }
    void startSize() {
        QFETCH(QString, mode);
        QFETCH(bool, expanded);
        MainHarness h({{"WINDOWMODE", mode}});
        QVERIFY(h.Start());
        frmMain& w = *h.window;
        const int height = expanded ? 4830 : 1095;
        QCOMPARE(w.FormHeightTwips(), height);
        QCOMPARE(w.FormWidthTwips(), 3345);
        QCOMPARE(w.centralWidget()->size(), ClientPx(3345, height));
        // The button's picture shows what a click will do, so the expanded window has the closing
        // picture and the compact one the opening picture.
        QCOMPARE(w.cmdWinMode->icon().cacheKey(),
                 (expanded ? w.PicWinClose() : w.PicWinOpen()).cacheKey());
        // The list's top is at 1080 twips. The compact form is 1095 high with its frame, which
        // leaves at most 15 twips, one pixel, before the non-client height comes off, so the list
        // is out of view.
        QCOMPARE(SeenInWindow(w.LstAp), expanded);
        QCOMPARE(SeenInWindow(w.cmdPlaneFs), true);
        QCOMPARE(SeenInWindow(w.Command1), true);
        QVERIFY(!SeenInWindow(w.LstDebug));
        QVERIFY(!SeenInWindow(w.Label1));
        QVERIFY(!SeenInWindow(w.Label2));
        QVERIFY(!SeenInWindow(w.PicDual));
        // Equal minimum and maximum sizes stop the user from resizing; a change of mode has to
        // move both limits together with the size.
        QCOMPARE(w.minimumSize(), w.maximumSize()); // fixed size
        QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(SaveShot(w, expanded ? QStringLiteral("main-expanded")
                                     : QStringLiteral("main-compact")));
    }

    // The toggle turns 1 into 0 and goes by the stored value, not by the visible height. From 2
    // the first click stores 0 and the window stays compact, so it takes a second click to store 1
    // and reach 4830.
    void valueTwoTogglesToCompact() {
        MainHarness h({{"WINDOWMODE", "2"}});
        QVERIFY(h.Start());
        frmMain& w = *h.window;
        QCOMPARE(w.FormHeightTwips(), 1095);
        w.cmdWinMode->click();
        QCOMPARE(w.FormHeightTwips(), 1095);
        QCOMPARE(h.settings.WINDOWMODE, std::int16_t(0));
        QCOMPARE(w.cmdWinMode->icon().cacheKey(), w.PicWinOpen().cacheKey());
        w.cmdWinMode->click();
        QCOMPARE(w.FormHeightTwips(), 4830);
        QCOMPARE(h.settings.WINDOWMODE, std::int16_t(1));
        QCOMPARE(w.cmdWinMode->icon().cacheKey(), w.PicWinClose().cacheKey());
        // Expanding hands the keyboard focus to the list that has just come into view.
        QCOMPARE(w.focusWidget(), w.LstAp);
    }

    // The toggle changes WINDOWMODE in memory and leaves the file alone. When the reload brings
    // back the file's value, the window is not resized to match, so stored mode and height
    // disagree until the next toggle.
    void windowModeRevertsAfterAReload() {
        MainHarness h({{"WINDOWMODE", "1"}});
        QVERIFY(h.Start());
        frmMain& w = *h.window;
        w.cmdWinMode_Click();
        QCOMPARE(h.settings.WINDOWMODE, std::int16_t(0));
        QCOMPARE(w.FormHeightTwips(), 1095);
        // A dialog closes (the about box): the settings come back from the file.
        h.ui.onModal = [](QDialog&) { return 0; };
        w.mnuVersion_Click();
        // The hook's return value stands for the dialog's result, and the class name is recorded.
        // This shows that the dialog really went through the harness, without which no reload
        // would follow.
        QCOMPARE(h.ui.modalClasses, std::vector<std::string>{"tessarin::frmAbout"});
        QCOMPARE(h.settings.WINDOWMODE, std::int16_t(1));
        QCOMPARE(w.FormHeightTwips(), 1095);
        // The next toggle acts on the reverted value: still compact.
        w.cmdWinMode_Click();
        QCOMPARE(w.FormHeightTwips(), 1095);
        QCOMPARE(h.settings.WINDOWMODE, std::int16_t(0));
    }

    // The setting counts from 1 and the buttons from 0, so 3 checks button 2. Values outside 1 to
    // 4 check nothing; -1 stands for that because it equals no index in the loop.
    void sttSelect_data() {
        QTest::addColumn<int>("stt");
        QTest::addColumn<int>("checked");
        QTest::newRow("0 selects none") << 0 << -1;
        QTest::newRow("1 favourites") << 1 << 0;
        QTest::newRow("2 airport name") << 2 << 1;
        QTest::newRow("3 airport id") << 3 << 2;
        QTest::newRow("4 others") << 4 << 3;
        QTest::newRow("5 selects none") << 5 << -1;
    }
    void sttSelect() {
        QFETCH(int, stt);
        QFETCH(int, checked);
        MainHarness h({{"STTSELECT", QString::number(stt)}});
        QVERIFY(h.Start());
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(h.window->OptInpType[std::size_t(i)]->isChecked(), i == checked);
        }
        // A value without a button is kept as it is. It is not set back to a valid one, so 5 is
        // still 5 after the start.
        QCOMPARE(h.settings.STTSELECT, std::int16_t(stt));
        QCOMPARE(h.window->LstAp->count(), 0);
        QCOMPARE(h.window->focusWidget(), h.window->LstAp);
    }

    // The reverse of the mapping at start: button 2 stores 3 and button 0 stores 1.
    void categoryClickStoresSttSelect() {
        MainHarness h;
        QVERIFY(h.Start());
        h.window->OptInpType[2]->click();
        QCOMPARE(h.settings.STTSELECT, std::int16_t(3));
        h.window->OptInpType[0]->click();
        QCOMPARE(h.settings.STTSELECT, std::int16_t(1));
    }

    // Follows the size through load, first activation, toggles and a second activation. WINDOWMODE
    // is 0 here, yet 324 wins over the compact height at the start.
    void debugSizeAtTheFirstActivationOnly() {
        MainHarness h({{"DEBUGMODE", "324"}, {"WINDOWMODE", "0"}});
        QVERIFY(h.window->Form_Load());
        // Already before the first show: a resize just after it would move the window.
        QCOMPARE(h.window->FormWidthTwips(), 5190);
        // The debug size is already set by Form_Load, and the activation below must leave the same
        // numbers.
        QCOMPARE(h.window->FormHeightTwips(), 8265);
        h.window->show();
        h.window->Form_Activate();
        frmMain& w = *h.window;
        QVERIFY(w.FirstActivationDone());
        QCOMPARE(w.FormWidthTwips(), 5190);
        QCOMPARE(w.FormHeightTwips(), 8265);
        QCOMPARE(w.centralWidget()->size(), ClientPx(5190, 8265));
        QVERIFY(SeenInWindow(w.LstDebug));
        QVERIFY(SeenInWindow(w.Label1));
        QVERIFY(SeenInWindow(w.Label2));
        QVERIFY(SeenInWindow(w.LstAp));
        QVERIFY(!SeenInWindow(w.PicDual));
        QCOMPARE(w.Label1->text(), QString::fromUtf8("いや～んえっち"));
        QCOMPARE(w.Label2->text(), QStringLiteral("Debug Mode:"));
        QVERIFY(SaveShot(w, QStringLiteral("main-debug")));

        // The toggle sets the height and keeps the width.
        w.cmdWinMode_Click();
        QCOMPARE(w.FormWidthTwips(), 5190);
        // The mode was 0, so this toggle stores 1 and gives 4830 while the width stays at 5190.
        // The next one stores 0 and gives 1095, too low to show the debug list.
        QCOMPARE(w.FormHeightTwips(), 4830);
        w.cmdWinMode_Click();
        QCOMPARE(w.FormHeightTwips(), 1095);
        QVERIFY(!SeenInWindow(w.LstDebug));
        // Later activations do not bring the debug size back.
        w.Form_Activate();
        QCOMPARE(w.FormWidthTwips(), 5190);
        QCOMPARE(w.FormHeightTwips(), 1095);
    }

    // Debug mode is the exact value 324; another non-zero value changes nothing in the size.
    void debugModeOtherThan324KeepsTheNormalSize() {
        MainHarness h({{"DEBUGMODE", "1"}});
        QVERIFY(h.Start());
        QCOMPARE(h.window->FormWidthTwips(), 3345);
        QCOMPARE(h.window->FormHeightTwips(), 4830);
    }

    // TESSARIN_HOME naming a file: the window tells why, not only that the
    // settings file is missing.
    void aWorkFolderThatCannotBeSetUpIsExplained() {
        // No settings file is made in the harness's folder, so the load has to fail and the reason
        // for the folder can be joined to that message.
        MainHarness h({}, false);
        const std::string file = h.FilePath(QStringLiteral("a file")).toStdString();
        QVERIFY(WriteFile(h.FilePath(QStringLiteral("a file")), "x"));
        QVERIFY(QDir(h.FilePath(QString())).mkpath(QStringLiteral("defaults")));
        // A good default file is provided, so the one thing that can fail is entering the work
        // folder.
        QVERIFY(WriteFile(h.FilePath(QStringLiteral("defaults/merrowe.ini")), IniText()));
        const FolderEnvironment env{h.FilePath(QString()).toStdString(), file, "", "/nonexistent"};
        const WorkFolderChoice choice = ChooseWorkFolder(env);
        QCOMPARE(choice.reason, FolderReason::TessarinHome);
        const Status entered =
            EnterWorkFolder(choice, h.FilePath(QStringLiteral("defaults")).toStdString());
        QVERIFY(!entered);
        // The problem has to be handed over before Form_Load, because that is where the message is
        // put together. It changes the remedy too: the user is told to repair the folder instead
        // of copying the file.
        h.window->SetWorkFolderProblem(entered.message);
        QVERIFY(!h.window->Form_Load());
        QCOMPARE(h.ui.messages.size(), std::size_t(1));
        // The system's part of the text is built with strerror, so the expectation follows the
        // wording of the machine the test runs on.
        QCOMPARE(h.ui.messages[0].text,
                 IniBroken("ﾌｧｲﾙがありません。\r作業ﾌｫﾙﾀﾞを用意できません: 「" + file +
                               "」はﾌｫﾙﾀﾞではありません。 ﾌｫﾙﾀﾞ「" + file + "」に入れません (" +
                               std::strerror(ENOTDIR) + ")。",
                           "作業ﾌｫﾙﾀﾞを直すと、次の起動時に既定の設定がそこへｺﾋﾟｰされます。"));
    }

    // A reload that fails is reported like a failed start, but the window goes on. Settings are
    // taken over key by key, so those read before the bad line are new and the others keep their
    // old values.
    void reloadFailureLeavesTheProgramRunning() {
        MainHarness h({{"STTSELECT", "2"}});
        QVERIFY(h.Start());
        QByteArray broken = IniText({{"STTSELECT", "3"}});
        broken.replace("VIEWINT=14000", "VIEWINT=many");
        QVERIFY(WriteFile(h.IniPath(), broken));
        // A data file that now lists an entry: the failed reload does not refill.
        QVERIFY(WriteFile(h.FilePath("towers.dat"),
                          "header\r\n0,,35:00:0000,139:00:0000,10,1,1,0,0,0,,Late,One\r\n"));
        h.ui.onModal = [](QDialog&) { return 0; };
        h.window->mnuVersion_Click();
        QCOMPARE(h.ui.messages.size(), std::size_t(1));
        QCOMPARE(h.ui.messages[0].text,
                 IniBroken("14 行目: VIEWINT の値が整数として読めないか、範囲外です。",
                           "その行を直すか、ﾌｧｲﾙを削除してください。" + kRemoveToReset));
        QCOMPARE(h.ui.messages[0].icon, MsgIcon::Error);
        // Keys before the broken one are refreshed; the window stays open.
        QCOMPARE(h.settings.STTSELECT, std::int16_t(3));
        QVERIFY(h.window->isVisible());
        // Still empty although the data file now has an entry: after a failed reload the list is
        // not filled again.
        QCOMPARE(h.window->LstAp->count(), 0);
    }

    // --- toolbar and menus ---------------------------------------------------

    void captionsShortcutsAndNames() {
        MainHarness h;
        QVERIFY(h.Start());
        frmMain& w = *h.window;
        const QList<QAction*> menus = w.menuBar()->actions();
        QCOMPARE(menus.size(), 3);
        QCOMPARE(menus[0]->text(), QString::fromUtf8("ﾌｧｲﾙ(&F)"));
        QCOMPARE(menus[1]->text(), QString::fromUtf8("ﾂｰﾙ(&T)"));
        QCOMPARE(menus[2]->text(), QString::fromUtf8("ﾍﾙﾌﾟ(&H)"));
        const QList<QAction*> file = menus[0]->menu()->actions();
        QCOMPARE(file.size(), 3);
        QCOMPARE(file[0], w.mnuImport);
        QVERIFY(file[1]->isSeparator());
        QCOMPARE(file[2], w.mnuExit);
        // The lists are compared as a whole, so an extra entry, a missing one or a changed order
        // fails.
        QCOMPARE(menus[1]->menu()->actions(), (QList<QAction*>{w.mnuManager, w.mnuConfig}));
        QCOMPARE(menus[2]->menu()->actions(), QList<QAction*>{w.mnuVersion});

        QCOMPARE(w.mnuImport->text(), QString::fromUtf8("ﾀﾜｰﾃﾞｰﾀのｲﾝﾎﾟｰﾄ(&i)..."));
        QCOMPARE(w.mnuExit->text(), QString::fromUtf8("終了(&X)"));
        QCOMPARE(w.mnuExit->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
        QCOMPARE(w.mnuManager->text(), QString::fromUtf8("ﾃﾞｰﾀ管理(&D)..."));
        QCOMPARE(w.mnuManager->shortcut(), QKeySequence(QStringLiteral("Ctrl+D")));
        QCOMPARE(w.mnuConfig->text(), QString::fromUtf8("ｵﾌﾟｼｮﾝ(&O)..."));
        QCOMPARE(w.mnuConfig->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
        QCOMPARE(w.mnuVersion->text(), QString::fromUtf8("ﾊﾞｰｼﾞｮﾝ情報(&A)"));
        QVERIFY(w.mnuImport->shortcut().isEmpty());
        QVERIFY(w.mnuVersion->shortcut().isEmpty());

        QCOMPARE(w.cmdPlaneFs->toolTip(), QString::fromUtf8("現在地をﾀﾜｰへ"));
        QCOMPARE(w.CmdAddData->toolTip(), QString::fromUtf8("現在地を登録"));
        QCOMPARE(w.CmdOrvane->toolTip(), QStringLiteral("Orvane ON/OFF"));
        QCOMPARE(w.Command1->toolTip(), QString::fromUtf8("ｵﾌﾟｼｮﾝ"));
        QCOMPARE(w.cmdWinMode->toolTip(), QString::fromUtf8("一覧の表示切替"));
        QVERIFY(w.CmdOrvane->font().bold());
        // The order is that of the STTSELECT values 1 to 4, since the button's index decides what
        // a click stores.
        const char* captions[] = {"お気に入り", "空港名", "空港 ＩＤ", "その他"};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(w.OptInpType[std::size_t(i)]->text(), QString::fromUtf8(captions[i]));
        }

        QCOMPARE(w.cmdWinMode->geometry(), TwipsRect(33, 60, 270, 360));
        QCOMPARE(w.cmdPlaneFs->geometry(), TwipsRect(405, 60, 610, 360));
        QCOMPARE(w.CmdAddData->geometry(), TwipsRect(1020, 60, 610, 360));
        QCOMPARE(w.CmdOrvane->geometry(), TwipsRect(1710, 60, 1170, 360));
        QCOMPARE(w.Command1->geometry(), TwipsRect(2895, 60, 360, 360));
        QCOMPARE(w.LstAp->geometry(), TwipsRect(113, 1080, 3105, 2985));
        QCOMPARE(w.LstDebug->geometry(), TwipsRect(60, 4560, 4995, 2985));

        // Every control can be named by assistive technology.
        for (QWidget* c : w.centralWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            QVERIFY2(!c->accessibleName().isEmpty(), qPrintable(c->objectName()));
        }
        for (QPushButton* b : w.centralWidget()->findChildren<QPushButton*>()) {
            // Every picture button says what it does.
            QVERIFY2(!b->toolTip().isEmpty(), qPrintable(b->objectName()));
            // The tip doubles as the accessible name, so the two texts must be changed together.
            QCOMPARE(b->accessibleName(), b->toolTip());
            QVERIFY2(!b->icon().isNull(), qPrintable(b->objectName()));
        }
    }

    // The menu bar and its menus are controls too: assistive technology names them.
    void menusHaveAccessibleNames() {
        MainHarness h;
        QVERIFY(h.Start());
        frmMain& w = *h.window;
        QList<QWidget*> controls{w.menuBar()};
        for (QAction* a : w.menuBar()->actions())
            controls << a->menu();
        const QStringList names{QString::fromUtf8("ﾒﾆｭｰ"), QString::fromUtf8("ﾌｧｲﾙ"),
                                QString::fromUtf8("ﾂｰﾙ"), QString::fromUtf8("ﾍﾙﾌﾟ")};
        QCOMPARE(controls.size(), names.size());
        for (int i = 0; i < controls.size(); ++i) {
            // The menu bar comes first and then the menus in display order, which matches the
            // order of the names. The query returns null for an object without an interface, hence
            // the check before its use.
            QAccessibleInterface* ai = QAccessible::queryAccessibleInterface(controls[i]);
            QVERIFY(ai);
            QCOMPARE(ai->text(QAccessible::Name), names[i]);
        }
    }

    void commandsWithoutTheirDialogsAreDisabled() {
        MainHarness h;
        QVERIFY(h.Start());
        frmMain& w = *h.window;
        QVERIFY(w.mnuExit->isEnabled());
        QVERIFY(w.mnuVersion->isEnabled());
        QVERIFY(w.cmdWinMode->isEnabled());
        QVERIFY(w.cmdPlaneFs->isEnabled());
        QVERIFY(w.CmdOrvane->isEnabled());
    }

    void aboutBoxOpensModallyAndReloads() {
        MainHarness h({{"STTSELECT", "1"}});
        QVERIFY(h.Start());
        // Written after the start, so the new values can reach the settings through the reload
        // alone.
        QVERIFY(WriteFile(h.IniPath(), IniText({{"STTSELECT", "4"}, {"FSSETFOCUS", "0"}})));
        bool parented = false;
        h.ui.onModal = [&](QDialog& d) {
            // The parent is looked at inside the hook, while the dialog is sure to exist. Being a
            // child of the main window ties the modal dialog to it.
            parented = d.parentWidget() == h.window.get();
            return 0;
        };
        h.window->mnuVersion->trigger();
        QCOMPARE(h.ui.modalClasses, std::vector<std::string>{"tessarin::frmAbout"});
        QVERIFY(parented);
        QCOMPARE(h.settings.STTSELECT, std::int16_t(4));
        QCOMPARE(h.settings.FSSETFOCUS, std::int16_t(0));
        // The category buttons are chosen at the first activation only.
        QVERIFY(h.window->OptInpType[0]->isChecked());
    }

    // --- aircraft position to the tower ---------------------------------------

    void planeToTower_data() {
        QTest::addColumn<int>("fsSetFocus");
        QTest::addColumn<int>("raises");
        QTest::newRow("raise after") << 1 << 1;
        QTest::newRow("no raise") << 0 << 0;
        QTest::newRow("only 1 raises") << 2 << 0;
    }
    // Places the tower where the aircraft is, one foot higher: 1000 feet become 1001. The
    // simulator's window is raised after that when FSSETFOCUS is exactly 1, and a 2 counts as no.
    void planeToTower() {
        QFETCH(int, fsSetFocus);
        QFETCH(int, raises);
        MainHarness h({{"FSSETFOCUS", QString::number(fsSetFocus)}});
        QVERIFY(h.Start());
        h.sim.SetAircraft(35.5, 139.25, 1000);
        // The expected position goes through the same reader as the window uses, so rounding in
        // the simulator's number format affects both sides alike.
        const SimPosition p = ReadAircraftPosition(h.sim);
        QCOMPARE(ReadAircraftAltitude(h.sim), 1000.0);
        h.window->cmdPlaneFs->click();
        QCOMPARE(h.sim.moves.size(), std::size_t(1));
        QCOMPARE(h.sim.moves[0].lat, p.LatDeg);
        QCOMPARE(h.sim.moves[0].lon, p.LonDeg);
        QCOMPARE(h.sim.moves[0].alt, 1001.0);
        QCOMPARE(h.window->focusWidget(), h.window->PicDual);
        QCOMPARE(h.sim.raises, raises);
        QVERIFY(h.ui.messages.empty());
    }

    // The message names the address of the settings' [SIMULATOR] section.
    void simulatorAbsentSaysWhereTessarinLooked() {
        MainHarness h;
        QByteArray ini = IniText();
        // [EOF] is put back after the new section, as a section needs a header behind it. The
        // address is then read at the start and must turn up in the message.
        ini.replace("[EOF]", "[SIMULATOR]\r\nHOST=192.168.1.20\r\nPORT=5500\r\n[EOF]");
        QVERIFY(WriteFile(h.IniPath(), ini));
        QVERIFY(h.Start());
        h.sim.status = kSimAbsent;
        h.window->cmdPlaneFs_Click();
        QCOMPARE(h.ui.messages.size(), std::size_t(1));
        QCOMPARE(h.ui.messages[0].text, SimAbsentText("", "192.168.1.20", "5500"));
    }

    void planeToTowerWithoutSimulator() {
        MainHarness h({{"FSSETFOCUS", "1"}});
        QVERIFY(h.Start());
        // The simulator goes away after the start, so it is the click that has to notice. An
        // aircraft position is set all the same, which makes an unwanted move visible.
        h.sim.status = kSimAbsent;
        h.sim.SetAircraft(35.5, 139.25, 1000);
        h.window->cmdPlaneFs_Click();
        QVERIFY(h.sim.moves.empty());
        QCOMPARE(h.sim.raises, 0);
        QCOMPARE(h.ui.messages.size(), std::size_t(1));
        QCOMPARE(h.ui.messages[0].text, SimAbsentText());
        QCOMPARE(h.ui.messages[0].title, std::string("Tessarin"));
        QCOMPARE(h.ui.messages[0].icon, MsgIcon::Information);
        QCOMPARE(h.window->focusWidget(), h.window->LstAp); // the focus does not move
    }

    // --- shut-down -------------------------------------------------------------

    void closingWritesTheWindowPosition_data() {
        QTest::addColumn<QPoint>("movedTo"); // pixels
        QTest::addColumn<bool>("leftStored");
        QTest::addColumn<bool>("topStored");
        QTest::newRow("inside the screen") << QPoint(40, 30) << true << true;
        QTest::newRow("negative edges") << QPoint(-20, -5) << true << true;
        const QSize px = QGuiApplication::primaryScreen()->geometry().size();
        QTest::newRow("left at the screen width") << QPoint(px.width(), 30) << false << true;
        QTest::newRow("top beyond the screen") << QPoint(10, px.height() + 4) << true << false;
    }
    void closingWritesTheWindowPosition() {
        QFETCH(QPoint, movedTo);
        QFETCH(bool, leftStored);
        QFETCH(bool, topStored);
        MainHarness h({{"WINDOWLEFT", "900"}, {"WINDOWTOP", "600"}, {"WINDOWMODE", "1"}});
        QVERIFY(h.Start());
        h.window->move(movedTo);
        // Confirms that the move took effect exactly, frame included, because the stored twips are
        // worked out from this position.
        QCOMPARE(h.window->frameGeometry().topLeft(), movedTo);
        // Changes the mode from 1 to 0 in memory, so the file also shows that the other settings
        // are written when a coordinate is left out.
        h.window->cmdWinMode_Click();
        QVERIFY(h.window->close());
        const QByteArray ini = h.Ini();
        // A stored position is pixels times 15: 40 gives 600 and -20 gives -300. An axis that is
        // not stored keeps the old value, 900 or 600.
        QCOMPARE(IniValue(ini, "WINDOWLEFT"), QString::number(leftStored ? movedTo.x() * 15 : 900));
        QCOMPARE(IniValue(ini, "WINDOWTOP"), QString::number(topStored ? movedTo.y() * 15 : 600));
        QCOMPARE(IniValue(ini, "WINDOWMODE"), QStringLiteral("0"));
        QVERIFY(!h.window->isVisible());
    }

    void exitMenuSavesAndClosesOnce() {
        MainHarness h({{"STTSELECT", "1"}});
        QVERIFY(h.Start());
        int closes = 0;
        // Counts the close events on their way to the window. Returning false lets them through,
        // so the window still closes as usual.
        struct Counter : QObject {
            int* n;
            explicit Counter(int* c) : n(c) {}
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::Close)
                    ++*n;
                return false;
            }
        } counter(&closes);
        h.window->installEventFilter(&counter);
        h.window->OptInpType[3]->click();
        h.window->mnuExit->trigger();
        // The menu entry must lead to a single close, as each close event could otherwise run the
        // shut-down again.
        QCOMPARE(closes, 1);
        QVERIFY(!h.window->isVisible());
        QCOMPARE(IniValue(h.Ini(), "STTSELECT"), QStringLiteral("4"));
        // A later close request does not write again.
        QVERIFY(WriteFile(h.IniPath(), IniText({{"STTSELECT", "2"}})));
        h.window->close();
        QCOMPARE(IniValue(h.Ini(), "STTSELECT"), QStringLiteral("2"));
    }

    // When the window is destroyed from outside, Qt sends no close event of the usual kind, so the
    // window has to recognise the native event and do the shut-down itself.
    void xWindowDestroyedFromOutsideEndsAsOnExit() {
        MainHarness h({{"WINDOWMODE", "1"}, {"STTSELECT", "1"}});
        QVERIFY(h.Start());
        h.window->cmdWinMode_Click(); // WINDOWMODE 0, in memory only
        const auto id = static_cast<std::uint32_t>(h.window->winId());
        // What the X server sends when a window is destroyed (xcb, as Qt hands it on).
        auto destroyed = [](std::uint32_t window) {
            xcb_destroy_notify_event_t e{};
            e.response_type = XCB_DESTROY_NOTIFY;
            e.event = window;
            e.window = window;
            qintptr result = 0;
            // Hands the event straight to the native event filters under the type name Qt uses for
            // xcb. Nothing is really destroyed, which is why the window can still be asked for its
            // state afterwards.
            QAbstractEventDispatcher::instance()->filterNativeEvent(
                QByteArrayLiteral("xcb_generic_event_t"), &e, &result);
        };
        // The event carries a window number, and one that is not this window's must leave both the
        // window and the file alone.
        destroyed(id + 1); // some other window
        QVERIFY(h.window->isVisible());
        QCOMPARE(IniValue(h.Ini(), "WINDOWMODE"), QStringLiteral("1"));

        destroyed(id);
        QVERIFY(!h.window->isVisible());
        QCOMPARE(IniValue(h.Ini(), "WINDOWMODE"), QStringLiteral("0"));
        // Told once: a repeated notice writes nothing more.
        QVERIFY(WriteFile(h.IniPath(), IniText({{"WINDOWMODE", "1"}})));
        destroyed(id);
        QCOMPARE(IniValue(h.Ini(), "WINDOWMODE"), QStringLiteral("1"));
    }

    void ctrlCEndsTheProgram() {
        MainHarness h({{"STTSELECT", "1"}});
        QVERIFY(h.Start());
        h.window->activateWindow();
        // Keyboard shortcuts work in the active window, so the key must wait until the activation
        // has arrived.
        QVERIFY(QTest::qWaitForWindowActive(h.window.get()));
        h.window->OptInpType[1]->click();
        // The key goes to the list, where Ctrl+C would normally mean copy. The exit entry's
        // shortcut has to win, and the clicked category, button 1, must be saved as 2.
        QTest::keyClick(h.window->LstAp, Qt::Key_C, Qt::ControlModifier);
        QVERIFY(!h.window->isVisible());
        QCOMPARE(IniValue(h.Ini(), "STTSELECT"), QStringLiteral("2"));
    }
};

// The class with Q_OBJECT is defined in a source file, so the moc output has to be included below
// it for the test to link.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
