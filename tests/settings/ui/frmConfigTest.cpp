/*
 * Drives the options dialog's first page as a user would and checks its layout, typing rules,
 * range checks, step buttons, defaults, OK and Cancel. A test changes the record or a box, acts by
 * key, click or direct handler call, then reads the boxes, the recorded messages, the record and
 * the file. The record is read when a dialog is built, so a test that alters it must call Open
 * again. Bad text is dealt with at two points, when focus leaves a box and when OK is pressed;
 * calling a click handler directly reaches the second without the first.
 */
#include "settings/ui/frmConfig.h"

#include "settings/IniFile.h"
#include "settings/ui/DigitBox.h"
#include "tests/support/qt/Screenshot.h"
#include "textfile/Cp932.h"
#include "textfile/TextFile.h"
#include "uikit/ScriptedUiHost.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace tessarin;

Q_DECLARE_METATYPE(std::string)

namespace {

// The Japanese comment line is there to be kept: after OK, defaultsThenOk looks for the same line
// in the file as CP932 bytes.
const char* const kIni = "[DATAFILE]\r\nFILENAME=towers.dat\r\nIMPEXT=dat\r\n"
                         "[DEFAULT]\r\nSTTSELECT=2\r\nWINDOWTOP=1200\r\nWINDOWLEFT=1500\r\n"
                         "WINDOWMODE=1\r\nFSSETFOCUS=0\r\n"
                         "[DEBUG]\r\nDEBUGMODE=0\r\n"
                         "[ORVANECHANGE]\r\n;カメラ切替え間隔\r\nVIEWINT=20000\r\nVIEWCUTDIST=3\r\n"
                         "VIEWCUTALT=1500\r\nVIEWMINDIST=100\r\nGNDMINALT=0\r\nGNDPLUSALT=0\r\n"
                         "OFFSETDIST=40\r\nLONGVIEWRATE=8\r\nLONGVIEWINT=45000\r\n"
                         "[EOF]\r\n";

QString Q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Notes what a box holds at the moment each message is shown.
class BoxWatchingHost final : public UiHost {
public:
    // Not owned. It stays null until the test points it at a box of the dialog built on this host,
    // and until then an empty string is noted for a message.
    QLineEdit* box = nullptr;
    QStringList textsAtMessage;
    MsgAnswer ShowMessage(QWidget*, const Message&) override {
        textsAtMessage << (box ? box->text() : QString());
        return MsgAnswer::Ok;
    }
    // Runs no event loop; it hands back whatever result the dialog already has.
    int RunModal(QDialog& dialog) override { return dialog.result(); }
};

} // namespace

// Holds the fixture that init rebuilds for each test and each data row, so a value changed in one
// row cannot reach the next. dlg_ is declared last and therefore destroyed first, ahead of the
// record and the host it was built on.
class FrmConfigTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    std::string path_;
    // The record the dialog shows and, on OK, stores into. Tests write to it to set a scene and
    // read it to see what was stored.
    AppSettings settings_;
    ScriptedUiHost ui_;
    std::unique_ptr<frmConfig> dlg_;

    // Ends the run on a wrong name or type, so the result needs no null check.
    template <typename T> T* Get(const char* name) {
        T* w = dlg_->findChild<T*>(QString::fromLatin1(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    DigitBox* Box(const char* name) { return Get<DigitBox>(name); }
    // Types each character as a key press carrying that text (QTest's own
    // helpers take ASCII only).
    static void Type(QWidget* w, const QString& text) {
        // The key code is unknown for every character, so the box can judge by the text alone. One
        // event carries one QChar, which is enough for the characters typed here, full-width
        // digits included.
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(w, &press);
            QApplication::sendEvent(w, &release);
        }
    }
    std::string FileBytes() { return *textfile::ReadBytes(path_); }

    // A fresh dialog on the record as it stands.
    void Open() {
        // Clears the messages too, so ExpectMessages counts from the latest Open. The new dialog
        // is built before the old one is deleted, and pointers to the old one's boxes are dead
        // after this call.
        ui_.messages.clear();
        dlg_ = std::make_unique<frmConfig>(settings_, ui_, nullptr, path_);
    }
    // Shown and active, so that focus moves as it does for a user.
    void ShowActive() {
        dlg_->show();
        QApplication::setActiveWindow(dlg_.get());
        // Without an active window, setFocus does not deliver the focus events on which the boxes'
        // select-all and checks depend.
        QVERIFY(QTest::qWaitForWindowActive(dlg_.get()));
    }
    // Expects exactly these messages in this order; an empty list means that none was shown. The
    // size is compared first because QCOMPARE returns on a mismatch, which keeps the indexing
    // below in range.
    void ExpectMessages(std::initializer_list<const char*> texts) {
        QCOMPARE(ui_.messages.size(), texts.size());
        std::size_t i = 0;
        for (const char* t : texts) {
            QCOMPARE(QString::fromStdString(ui_.messages[i].text), Q(t));
            QCOMPARE(QString::fromStdString(ui_.messages[i].title), QStringLiteral("Tessarin"));
            QCOMPARE(ui_.messages[i].icon, MsgIcon::Information);
            QCOMPARE(ui_.messages[i].buttons, MsgButtons::Ok);
            ++i;
        }
    }

private Q_SLOTS:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        path_ = (dir_->path() + QStringLiteral("/merrowe.ini")).toStdString();
        QVERIFY(textfile::WriteTextAtomic(path_, kIni));
        settings_ = AppSettings{};
        QVERIFY(LoadSettings(path_, settings_));
        Open();
    }
    // The dialog goes first, while the file's folder still exists.
    void cleanup() {
        dlg_.reset();
        dir_.reset();
    }

    void layoutAndCaptions() {
        QCOMPARE(dlg_->windowTitle(), Q("オプション"));
        QCOMPARE(dlg_->size(), QSize(407, 302));
        // Without the close button the way out is OK or Cancel; enterEscAndCloseDoNothing checks
        // the other ways.
        QVERIFY(!(dlg_->windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(dlg_->windowFlags() & Qt::WindowMinMaxButtonsHint));
        QCOMPARE(Get<QCheckBox>("ChkFSActive")->text(), Q("操作後ＦＳをｱｸﾃｨﾌﾞにする"));
        QCOMPARE(Get<QGroupBox>("Frame3")->title(), Q("Orvane"));
        QCOMPARE(Get<QGroupBox>("Frame2")->title(), Q("長距離ビュー"));
        QCOMPARE(Get<QLabel>("Label6")->text(), Q("秒  （5～60秒）"));
        QCOMPARE(Get<QLabel>("Label10")->text(), Q("秒 （5～60秒）"));
        QCOMPARE(Get<QPushButton>("CmdCancel")->text(), Q("ｷｬﾝｾﾙ"));
        QCOMPARE(Get<QPushButton>("cmdDefault")->text(), Q("ﾃﾞﾌｫﾙﾄ"));
        // Twips to pixels: 2040,420 in the frame at 180,660; the step buttons
        // sit on the form at the right edge of their boxes.
        QCOMPARE(Box("TxtInterval")->geometry(), QRect(136, 28, 42, 21));
        QCOMPARE(Box("TxtInterval")->parentWidget()->objectName(), QStringLiteral("Frame3"));
        QCOMPARE(Get<QToolButton>("cmdIntUp")->parentWidget(), dlg_.get());
        // The frame starts at 12, the box at 136 inside it and is 42 wide: 12 + 136 + 42 = 190.
        // The two step buttons share a row of pixels, since the upper one covers 72 to 82 and the
        // lower one starts at 82.
        QCOMPARE(Get<QToolButton>("cmdIntUp")->geometry(), QRect(190, 72, 13, 11));
        QCOMPARE(Get<QToolButton>("cmdIntDown")->geometry(), QRect(190, 82, 13, 11));
        QCOMPARE(Get<QToolButton>("cmdLIntDown")->geometry(), QRect(190, 274, 13, 11));
        QCOMPARE(Get<QPushButton>("CmdOK")->geometry(), QRect(328, 8, 73, 25));
        QCOMPARE(Box("TxtMinDist")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QCOMPARE(Box("TxtMinAlt")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        // The limit counts characters, not size: two digits still admit 99, which the check on
        // leaving the box brings down to 60.
        QCOMPARE(Box("TxtInterval")->maxTyped(), 2);
        QCOMPARE(Box("TxtMinDist")->maxTyped(), 4);
        QCOMPARE(Box("TxtMinAlt")->maxTyped(), 5);
        QCOMPARE(Box("TxtLongInt")->maxTyped(), 2);
        // A default or auto-default button would let Enter press it, which this dialog must not
        // allow.
        for (const char* name : {"CmdOK", "CmdCancel", "cmdDefault"}) {
            QVERIFY(!Get<QPushButton>(name)->isDefault());
            QVERIFY(!Get<QPushButton>(name)->autoDefault());
        }
        for (QWidget* w : dlg_->findChildren<QWidget*>()) {
            // Widgets that Qt makes for its own use carry names starting with qt_ and are not
            // controls of the form.
            if (w->objectName().startsWith(QLatin1String("qt_")))
                continue;
            if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) ||
                qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                qobject_cast<QGroupBox*>(w)) {
                // The inner parts of a combo box are passed over; the name belongs on the combo
                // box itself.
                if (w->parentWidget() && qobject_cast<QComboBox*>(w->parentWidget()))
                    continue;
                QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
            }
        }
        // These buttons show an icon and no text, so the tool tip doubles as the name a screen
        // reader gives.
        for (const char* name : {"cmdIntUp", "cmdIntDown", "cmdLIntUp", "cmdLIntDown"}) {
            auto* b = Get<QToolButton>(name);
            QVERIFY(!b->toolTip().isEmpty());
            QCOMPARE(b->accessibleName(), b->toolTip());
            QVERIFY(!b->icon().isNull());
        }
    }

    void everyControlInPlace_data() {
        // Twips as designed; 15 twips make a pixel, rounded to the nearest.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("twips");
        // The control's name also names the data row, so a failure tells at once which control is
        // out of place.
        auto row = [](const char* name, const char* parent, const char* caption, int l, int t,
                      int w, int h) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent)
                                << Q(caption) << QRect(l, t, w, h);
        };
        row("ChkFSActive", "frmConfig", "操作後ＦＳをｱｸﾃｨﾌﾞにする", 300, 240, 2535, 195);
        row("Frame3", "frmConfig", "Orvane", 180, 660, 4575, 2355);
        row("Label1", "Frame3", "カメラ切替え間隔", 240, 480, 1515, 195);
        row("TxtInterval", "Frame3", "", 2040, 420, 630, 315);
        row("Label6", "Frame3", "秒  （5～60秒）", 2940, 480, 1395, 255);
        row("Label2", "Frame3", "機体～カメラの距離", 120, 960, 1755, 195);
        row("CmbAngle", "Frame3", "", 2040, 900, 2295, 315);
        row("Label3", "Frame3", "ﾀﾜｰ優先距離", 360, 1440, 1155, 195);
        row("TxtMinDist", "Frame3", "", 2040, 1380, 975, 285);
        row("Label8", "Frame3", "NM", 3180, 1440, 555, 195);
        row("Label4", "Frame3", "ﾀﾜｰ優先高度", 360, 1860, 1155, 195);
        row("TxtMinAlt", "Frame3", "", 2040, 1800, 975, 285);
        row("Label7", "Frame3", "Feet", 3180, 1860, 675, 195);
        row("cmdIntUp", "frmConfig", "", 2850, 1080, 195, 165);
        row("cmdIntDown", "frmConfig", "", 2850, 1230, 195, 165);
        row("Frame2", "frmConfig", "長距離ビュー", 180, 3180, 4575, 1215);
        row("Label5", "Frame2", "長距離ビューの頻度", 180, 420, 1815, 195);
        row("CmbLongView", "Frame2", "", 2040, 360, 2295, 315);
        row("Label9", "Frame2", "切替え間隔", 540, 840, 1215, 195);
        row("TxtLongInt", "Frame2", "", 2040, 780, 630, 315);
        row("Label10", "Frame2", "秒 （5～60秒）", 2940, 840, 1335, 195);
        row("cmdLIntUp", "frmConfig", "", 2850, 3960, 195, 165);
        row("cmdLIntDown", "frmConfig", "", 2850, 4110, 195, 165);
        row("CmdOK", "frmConfig", "OK", 4920, 120, 1095, 375);
        row("CmdCancel", "frmConfig", "ｷｬﾝｾﾙ", 4920, 600, 1095, 375);
        row("cmdDefault", "frmConfig", "ﾃﾞﾌｫﾙﾄ", 4920, 1320, 1095, 375);
    }
    void everyControlInPlace() {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QString, caption);
        QFETCH(QRect, twips);
        QWidget* w = Get<QWidget>(name.toLatin1().constData());
        QCOMPARE(w->parentWidget()->objectName(), parent);
        // Adding 7 before the whole-number division rounds to the nearest pixel: 22 twips give 29
        // / 15 = 1, 23 give 30 / 15 = 2. Width and height are converted on their own, not worked
        // out from rounded edges.
        auto px = [](int t) { return (t + 7) / 15; };
        QCOMPARE(w->geometry(),
                 QRect(px(twips.x()), px(twips.y()), px(twips.width()), px(twips.height())));
        // Stays empty for text boxes and combo boxes, whose rows have an empty caption, so their
        // contents are not compared here.
        QString shown;
        if (auto* label = qobject_cast<QLabel*>(w))
            shown = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            shown = button->text();
        else if (auto* frame = qobject_cast<QGroupBox*>(w))
            shown = frame->title();
        QCOMPARE(shown, caption);
        QVERIFY(!w->accessibleName().isEmpty());
    }

    void fontAndTabOrder() {
        // value(0) gives an empty string for an empty list, so a missing font family fails the
        // comparison and does not crash.
        QCOMPARE(dlg_->font().families().value(0), Q("ＭＳ Ｐゴシック"));
        QCOMPARE(dlg_->font().pointSizeF(), 9.75);
        // Down the form, then the buttons on the right; the step buttons and
        // the hidden second page are passed by.
        const char* order[] = {"ChkFSActive", "ChkAutoZoom", "TxtInterval", "CmbAngle",
                               "TxtMinDist",  "TxtMinAlt",   "CmbLongView", "TxtLongInt",
                               "CmdOK",       "CmdCancel",   "cmdDefault",  "cmdPage",
                               "ChkFSActive"};
        ShowActive();
        // The list begins and ends with the same check box, so the loop also proves that Tab wraps
        // round from the last button to the start.
        Get<QWidget>(order[0])->setFocus(Qt::TabFocusReason);
        for (std::size_t i = 1; i < std::size(order); ++i) {
            // The key goes to whichever control has focus at that moment, so one wrong stop shows
            // up at the first name that differs.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromLatin1(order[i]));
        }
    }

    void screenshot() {
        // The dialog is shown even when no folder is set, so opening it is exercised in every run
        // before the skip.
        ShowActive();
        if (testsupport::ScreenshotFolder().isEmpty())
            QSKIP("TESSARIN_SCREENSHOTS is not set");
        QVERIFY(testsupport::SaveScreenshot(*dlg_, QStringLiteral("frmConfig")));
    }

    void listEntries() {
        auto* angle = Get<QComboBox>("CmbAngle");
        auto* longView = Get<QComboBox>("CmbLongView");
        QCOMPARE(angle->count(), 9);
        QCOMPARE(longView->count(), 5);
        QVERIFY(!angle->isEditable());
        QVERIFY(!longView->isEditable());
        // The item data holds the number that OK stores; the item text is for the eye alone. Order
        // matters as well, because shownValues and the stored results rest on the indexes.
        const int angleData[] = {40, 60, 100, 150, 200, 250, 300, 400, 500};
        for (int i = 0; i < 9; ++i)
            QCOMPARE(angle->itemData(i).toInt(), angleData[i]);
        const int longData[] = {0, 2, 4, 6, 8};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(longView->itemData(i).toInt(), longData[i]);
        // The blank at the end is part of the entry's text.
        QCOMPARE(angle->itemText(3), QStringLiteral("150feet "));
        QCOMPARE(angle->itemText(4), Q("200feet (中型機）"));
        QCOMPARE(longView->itemText(2), Q("50％の確率で"));
    }

    void shownValues_data() {
        QTest::addColumn<int>("viewInt");
        QTest::addColumn<int>("longViewInt");
        QTest::addColumn<int>("offsetDist");
        QTest::addColumn<int>("longViewRate");
        QTest::addColumn<int>("fsSetFocus");
        QTest::addColumn<QString>("interval");
        QTest::addColumn<QString>("longInterval");
        QTest::addColumn<int>("angleIndex");
        QTest::addColumn<int>("longViewIndex");
        QTest::addColumn<bool>("checked");
        QTest::newRow("record") << 20000 << 45000 << 40 << 8 << 0 << "20"
                                << "45" << 0 << 4 << false;
        // An interval of 0 is not shown as 0: the first box falls back to 10 and the long one to
        // 30.
        QTest::newRow("zero intervals") << 0 << 0 << 500 << 0 << 1 << "10"
                                        << "30" << 8 << 0 << true;
        // 14500 milliseconds show as 14.5, longer than the two characters a user may type. Text
        // set by the program is not held to the typing limit.
        QTest::newRow("half second") << 14500 << 30000 << 200 << 2 << 1 << "14.5"
                                     << "30" << 4 << 1 << true;
        // Showing a record does not clamp: 3 and 90 appear although the range is 5 to 60. An
        // offset of 120 is not in the list and selects index 4, which is 200; a rate of 3 selects
        // index 1, which is 2. A focus flag of 2 leaves the box unticked, where 1 ticks it.
        QTest::newRow("unlisted") << 3000 << 90000 << 120 << 3 << 2 << "3"
                                  << "90" << 4 << 1 << false;
    }
    void shownValues() {
        QFETCH(int, viewInt);
        QFETCH(int, longViewInt);
        QFETCH(int, offsetDist);
        QFETCH(int, longViewRate);
        QFETCH(int, fsSetFocus);
        settings_.VIEWINT = viewInt;
        settings_.LONGVIEWINT = longViewInt;
        settings_.OFFSETDIST = static_cast<std::int16_t>(offsetDist);
        settings_.LONGVIEWRATE = static_cast<std::int16_t>(longViewRate);
        settings_.FSSETFOCUS = static_cast<std::int16_t>(fsSetFocus);
        // The dialog from init shows the old record, so a new one is needed for the values just
        // set.
        Open();
        // QTEST compares with the data column of that name, so the expected values need no QFETCH.
        QTEST(Box("TxtInterval")->text(), "interval");
        QTEST(Box("TxtLongInt")->text(), "longInterval");
        QTEST(Get<QComboBox>("CmbAngle")->currentIndex(), "angleIndex");
        QTEST(Get<QComboBox>("CmbLongView")->currentIndex(), "longViewIndex");
        QTEST(Get<QCheckBox>("ChkFSActive")->isChecked(), "checked");
        QCOMPARE(Box("TxtMinDist")->text(), QStringLiteral("3"));
        QCOMPARE(Box("TxtMinAlt")->text(), QStringLiteral("1500"));
    }

    void typing_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        // The letter is refused, the point too, and the 3 finds the box full: 1a2.3 leaves 12.
        QTest::newRow("interval takes two digits") << "TxtInterval"
                                                   << "1a2.3"
                                                   << "12";
        QTest::newRow("interval refuses signs") << "TxtInterval"
                                                << "-+ 5"
                                                << "5";
        QTest::newRow("long interval") << "TxtLongInt"
                                       << "456"
                                       << "45";
        QTest::newRow("distance takes four") << "TxtMinDist"
                                             << "123456"
                                             << "1234";
        QTest::newRow("altitude takes five") << "TxtMinAlt"
                                             << "99999x9"
                                             << "99999";
        // The first two digits are full-width and refused, although Unicode counts them as digits;
        // the plain 3 goes in.
        QTest::newRow("full-width digits refused") << "TxtMinAlt" << Q("１２3") << "3";
    }
    void typing() {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        ShowActive();
        DigitBox* b = Box(box.toLatin1().constData());
        b->setFocus(Qt::TabFocusReason);
        QVERIFY(b->hasFocus());
        // The later steps rely on this selection: one Backspace then clears the whole box.
        QCOMPARE(b->selectedText(), b->text()); // select-all on focus
        QTest::keyClick(b, Qt::Key_Backspace);  // clears the selection
        QCOMPARE(b->text(), QString());
        Type(b, typed);
        QTEST(b->text(), "result");
        // Backspace must still work in a full box, where further digits are refused.
        QTest::keyClick(b, Qt::Key_Backspace);
        QFETCH(QString, result);
        QCOMPARE(b->text(), result.left(result.size() - 1));
    }

    void typingIntoLongerProgramText() {
        settings_.VIEWINT = 14500;
        Open();
        ShowActive();
        DigitBox* b = Box("TxtInterval");
        b->setFocus(Qt::TabFocusReason);
        // Getting focus selects everything, and a typed 7 would replace the selection. Dropping it
        // and going to the end makes the key a real addition to text already over the limit.
        b->deselect();
        b->end(false);
        QTest::keyClicks(b, "7");
        // The digit is refused, and the longer text is left whole, not cut to two characters.
        QCOMPARE(b->text(), QStringLiteral("14.5"));
    }

    void pasteIsLimitedNotFiltered_data() {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("result");
        // The paste is cut to the typing limit, two characters in this box.
        QTest::newRow("digits cut to two") << "123456"
                                           << "12";
        // The digit filter works on key presses and not on pasted text. Such letters are therefore
        // caught later, on leaving the box or on OK.
        QTest::newRow("letters go in") << "ab"
                                       << "ab";
    }
    void pasteIsLimitedNotFiltered() {
        QFETCH(QString, clipboard);
        ShowActive();
        QApplication::clipboard()->setText(clipboard);
        DigitBox* b = Box("TxtInterval");
        b->setFocus(Qt::TabFocusReason);
        // Empties the box first, so the whole limit is free for the paste.
        QTest::keyClick(b, Qt::Key_Backspace);
        QTest::keySequence(b, QKeySequence(QKeySequence::Paste));
        QTEST(b->text(), "result");
    }

    void contextMenuPasteIsLimited() {
        ShowActive();
        QApplication::clipboard()->setText(QStringLiteral("987654"));
        DigitBox* b = Box("TxtMinDist");
        b->setFocus(Qt::TabFocusReason);
        QTest::keyClick(b, Qt::Key_Backspace);
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2),
                                b->mapToGlobal(QPoint(2, 2)));
        // The event is sent straight to the box, which opens its menu without waiting for a
        // choice, so the test goes on and can look for the menu.
        QApplication::sendEvent(b, &event);
        QMenu* menu = nullptr;
        // The menu is a window of its own and is found among the visible top-level widgets.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible())
                menu = m;
        }
        QVERIFY(menu);
        // Found by the object name Qt gives the action, which does not depend on the language of
        // the menu.
        auto* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"));
        QVERIFY(paste);
        paste->trigger();
        menu->close();
        // The limit of this box is four, so 987654 is cut to 9876. The menu takes another way in
        // than the keyboard shortcut, and both must be limited.
        QCOMPARE(b->text(), QStringLiteral("9876"));
    }

    void focusLoss_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("message");
        // Whole numbers outside 5 to 60 are moved to the nearer end without a message, and an
        // empty interval box counts as below the range.
        QTest::newRow("99 clamps to 60") << "TxtInterval"
                                         << "99"
                                         << "60" << false;
        QTest::newRow("3 clamps to 5") << "TxtInterval"
                                       << "3"
                                       << "5" << false;
        QTest::newRow("0 clamps to 5") << "TxtInterval"
                                       << "0"
                                       << "5" << false;
        QTest::newRow("cleared gives 5") << "TxtInterval"
                                         << ""
                                         << "5" << false;
        QTest::newRow("long 61 clamps") << "TxtLongInt"
                                        << "61"
                                        << "60" << false;
        QTest::newRow("long cleared") << "TxtLongInt"
                                      << ""
                                      << "5" << false;
        QTest::newRow("fraction reported") << "TxtInterval"
                                           << "14.5"
                                           << "14.5" << true;
        // Both rules apply to 4.5: it is reported for not being whole, then raised to 5. 14.5
        // above is reported too but lies within the range, so it stays.
        QTest::newRow("fraction below reported and clamped") << "TxtLongInt"
                                                             << "4.5"
                                                             << "5" << true;
        // Distance and altitude have no lower limit of 5; left empty, they become 0.
        QTest::newRow("distance cleared gives 0") << "TxtMinDist"
                                                  << ""
                                                  << "0" << false;
        QTest::newRow("distance unchanged") << "TxtMinDist"
                                            << "9999"
                                            << "9999" << false;
        QTest::newRow("altitude cleared gives 0") << "TxtMinAlt"
                                                  << ""
                                                  << "0" << false;
        // Text that is no number cannot be clamped, so it stays for the user to correct.
        QTest::newRow("altitude letters reported") << "TxtMinAlt"
                                                   << "12a"
                                                   << "12a" << true;
    }
    void focusLoss() {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(bool, message);
        ShowActive();
        DigitBox* b = Box(box.toLatin1().constData());
        b->setFocus(Qt::TabFocusReason);
        // setText passes by the key filter and the typing limit, which makes it possible to leave
        // a box holding text such as 14.5 that cannot be typed.
        b->setText(text);
        // Moving focus to another control is what sets off the check.
        Get<QCheckBox>("ChkFSActive")->setFocus(Qt::TabFocusReason);
        QTEST(b->text(), "after");
        if (message) {
            ExpectMessages({"ﾃﾞｰﾀが不正です。"});
            // After a message focus returns to the box with its text selected, so that typing
            // replaces it; a silent clamp lets the focus go where the user sent it.
            QCOMPARE(QApplication::focusWidget(), b);
            QCOMPARE(b->selectedText(), b->text());
        } else {
            ExpectMessages({});
            QCOMPARE(QApplication::focusWidget(), Get<QCheckBox>("ChkFSActive"));
        }
    }

    void focusLossReportsBeforeClamping_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("after");
        QTest::newRow("interval below") << "TxtInterval"
                                        << "4.5"
                                        << "5";
        QTest::newRow("long interval above") << "TxtLongInt"
                                             << "61.5"
                                             << "60";
        QTest::newRow("within range") << "TxtInterval"
                                      << "14.5"
                                      << "14.5";
    }
    void focusLossReportsBeforeClamping() {
        // The message shows the text as the user left it; the clamp follows.
        QFETCH(QString, box);
        QFETCH(QString, text);
        BoxWatchingHost host;
        // Replaces the dialog from init, since the host is fixed when a dialog is built.
        dlg_ = std::make_unique<frmConfig>(settings_, host, nullptr, path_);
        DigitBox* b = Box(box.toLatin1().constData());
        // The box must come from the new dialog and be set before focus moves, or the host would
        // note an empty string.
        host.box = b;
        ShowActive();
        b->setFocus(Qt::TabFocusReason);
        b->setText(text);
        Get<QCheckBox>("ChkFSActive")->setFocus(Qt::TabFocusReason);
        // Comparing the whole list also proves that there was exactly one message.
        QCOMPARE(host.textsAtMessage, QStringList{text});
        QTEST(b->text(), "after");
        QCOMPARE(QApplication::focusWidget(), b);
        QCOMPARE(b->selectedText(), b->text());
    }

    void twoBadBoxesGiveOneMessage() {
        ShowActive();
        // Changing the text of a box without focus sets off no check, so the bad y lies in wait.
        Box("TxtMinAlt")->setText(QStringLiteral("y"));
        DigitBox* b = Box("TxtMinDist");
        b->setFocus(Qt::TabFocusReason);
        b->setText(QStringLiteral("x"));
        // Focus enters the second bad box and is then taken back to the first. That return is a
        // focus loss for the second box as well, and must not bring up a second message.
        QTest::keyClick(b, Qt::Key_Tab); // on to TxtMinAlt
        ExpectMessages({"ﾃﾞｰﾀが不正です。"});
        QCOMPARE(QApplication::focusWidget(), b);
    }

    void windowDeactivationIsNoFocusLoss() {
        ShowActive();
        DigitBox* b = Box("TxtInterval");
        b->setFocus(Qt::TabFocusReason);
        b->setText(QStringLiteral("99"));
        // Sent by hand with the reason Qt gives when the whole window loses activation. Switching
        // to another program must neither clamp 99 to 60 nor show a message.
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(b, &out);
        QCOMPARE(b->text(), QStringLiteral("99"));
        ExpectMessages({});
    }

    void halfSecondRecord() {
        settings_.VIEWINT = 14500;
        Open();
        // The record's own value is refused although the user touched nothing, because OK asks for
        // whole seconds. The handler is called directly, so the message comes from OK and not from
        // a focus check.
        dlg_->cmdOK_Click();
        ExpectMessages({"入力ﾃﾞｰﾀが不正です。"});
        QCOMPARE(settings_.VIEWINT, 14500);
        // No outcome has been set: a new dialog's result is 0, and a refused OK leaves it so.
        QCOMPARE(dlg_->result(), 0);

        Open();
        // 14.5 counts as 14 before the step, so down gives 13 and, from a new dialog, up gives 15.
        dlg_->cmdIntDown_Click();
        QCOMPARE(Box("TxtInterval")->text(), QStringLiteral("13"));
        Open();
        dlg_->cmdIntUp_Click();
        QCOMPARE(Box("TxtInterval")->text(), QStringLiteral("15"));
    }

    void steps_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("59 up") << "TxtInterval"
                               << "cmdIntUp"
                               << "59"
                               << "60";
        // At either end of the range the step does nothing, and the value does not wrap round.
        QTest::newRow("60 up stays") << "TxtInterval"
                                     << "cmdIntUp"
                                     << "60"
                                     << "60";
        QTest::newRow("6 down") << "TxtInterval"
                                << "cmdIntDown"
                                << "6"
                                << "5";
        QTest::newRow("5 down stays") << "TxtInterval"
                                      << "cmdIntDown"
                                      << "5"
                                      << "5";
        QTest::newRow("long 59 up") << "TxtLongInt"
                                    << "cmdLIntUp"
                                    << "59"
                                    << "60";
        QTest::newRow("long 5 down stays") << "TxtLongInt"
                                           << "cmdLIntDown"
                                           << "5"
                                           << "5";
        QTest::newRow("long 30 down") << "TxtLongInt"
                                      << "cmdLIntDown"
                                      << "30"
                                      << "29";
        // Text that is no number is left as it is, and the step gives no message.
        QTest::newRow("not a number") << "TxtLongInt"
                                      << "cmdLIntUp"
                                      << "ab"
                                      << "ab";
    }
    void steps() {
        QFETCH(QString, box);
        QFETCH(QString, button);
        QFETCH(QString, before);
        ShowActive();
        DigitBox* b = Box(box.toLatin1().constData());
        b->setText(before);
        // Puts the focus away from the box, so the click cannot set off that box's own check and
        // the step itself is tested.
        Get<QCheckBox>("ChkFSActive")->setFocus(Qt::TabFocusReason);
        QTest::mouseClick(Get<QToolButton>(button.toLatin1().constData()), Qt::LeftButton);
        QTEST(b->text(), "after");
        // A step moves the focus into its box and selects the text, even where the value did not
        // change.
        QCOMPARE(QApplication::focusWidget(), b);
        QCOMPARE(b->selectedText(), b->text());
        ExpectMessages({});
    }

    void stepClickChecksTheFocusedBoxFirst() {
        ShowActive();
        DigitBox* b = Box("TxtInterval");
        b->setFocus(Qt::TabFocusReason);
        b->setText(QStringLiteral("99"));
        // The result shows the order of the two actions: a step taken first would go from 99 to
        // 98, and the clamp would then leave 60.
        QTest::mouseClick(Get<QToolButton>("cmdIntDown"), Qt::LeftButton);
        QCOMPARE(b->text(), QStringLiteral("59")); // clamped to 60, then one down
        QCOMPARE(QApplication::focusWidget(), b);
    }

    void defaultsThenOk() {
        Open();
        dlg_->cmdDefault_Click();
        // Nothing stored before OK.
        QCOMPARE(settings_.VIEWINT, 20000);
        dlg_->cmdOK_Click();
        ExpectMessages({});
        QCOMPARE(dlg_->result(), int(QDialog::Accepted));
        // The default interval is 14 seconds, stored in milliseconds.
        QCOMPARE(settings_.VIEWINT, 14000);
        QCOMPARE(settings_.OFFSETDIST, std::int16_t{200});
        QCOMPARE(settings_.VIEWCUTDIST, std::int16_t{0});
        QCOMPARE(settings_.VIEWCUTALT, 0);
        QCOMPARE(settings_.LONGVIEWRATE, std::int16_t{2});
        QCOMPARE(settings_.LONGVIEWINT, 30000);
        QCOMPARE(settings_.FSSETFOCUS, std::int16_t{1});
        // Read into a second record, so the values can come from the file alone and not from what
        // the dialog left in settings_.
        AppSettings fromFile;
        QVERIFY(LoadSettings(path_, fromFile));
        QCOMPARE(fromFile.VIEWINT, 14000);
        QCOMPARE(fromFile.OFFSETDIST, std::int16_t{200});
        QCOMPARE(fromFile.VIEWCUTDIST, std::int16_t{0});
        QCOMPARE(fromFile.VIEWCUTALT, 0);
        QCOMPARE(fromFile.LONGVIEWRATE, std::int16_t{2});
        QCOMPARE(fromFile.LONGVIEWINT, 30000);
        QCOMPARE(fromFile.FSSETFOCUS, std::int16_t{1});
        // Untouched lines stay.
        QVERIFY(FileBytes().find(*cp932::Encode(";カメラ切替え間隔\r\n")) != std::string::npos);
    }

    void okStoresTypedAndShownValues() {
        settings_.VIEWINT = 3000; // outside 5..60 s, never focused: kept
        // Neither 120 nor 3 is in its list. The dialog shows the entries for 200 and 2, and OK
        // stores the entries shown, so these two change without being touched while the interval
        // does not.
        settings_.OFFSETDIST = 120;
        settings_.LONGVIEWRATE = 3;
        Open();
        ShowActive();
        DigitBox* dist = Box("TxtMinDist");
        dist->setFocus(Qt::TabFocusReason);
        // Getting focus has selected the old 3, so the typed digits replace it and are not added
        // to it.
        QTest::keyClicks(dist, "9999");
        DigitBox* alt = Box("TxtMinAlt");
        alt->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(alt, "99999");
        Get<QCheckBox>("ChkFSActive")->setChecked(true);
        QTest::mouseClick(Get<QPushButton>("CmdOK"), Qt::LeftButton);
        ExpectMessages({});
        QCOMPARE(dlg_->result(), int(QDialog::Accepted));
        QCOMPARE(settings_.VIEWINT, 3000);
        QCOMPARE(settings_.OFFSETDIST, std::int16_t{200});
        QCOMPARE(settings_.LONGVIEWRATE, std::int16_t{2});
        QCOMPARE(settings_.VIEWCUTDIST, std::int16_t{9999});
        // 99999 does not fit in 16 bits, unlike the distance, whose four digits do.
        QCOMPARE(settings_.VIEWCUTALT, 99999);
        QCOMPARE(settings_.FSSETFOCUS, std::int16_t{1});
        AppSettings fromFile;
        QVERIFY(LoadSettings(path_, fromFile));
        QCOMPARE(fromFile.VIEWCUTALT, 99999);
    }

    void okRefusedLeavesEverything_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::newRow("interval empty") << "TxtInterval"
                                        << "";
        // Zero is refused for an interval, while distance and altitude accept it: defaultsThenOk
        // stores 0 for both.
        QTest::newRow("interval zero") << "TxtInterval"
                                       << "0";
        QTest::newRow("long interval empty") << "TxtLongInt"
                                             << "";
        QTest::newRow("distance empty") << "TxtMinDist"
                                        << "";
        QTest::newRow("altitude pasted letters") << "TxtMinAlt"
                                                 << "1x";
    }
    void okRefusedLeavesEverything() {
        QFETCH(QString, box);
        QFETCH(QString, text);
        const std::string before = FileBytes();
        Box(box.toLatin1().constData())->setText(text);
        // Called directly so that no box loses focus first. With a real click the focus check
        // could turn an empty interval into 5 before OK sees it.
        dlg_->cmdOK_Click();
        ExpectMessages({"入力ﾃﾞｰﾀが不正です。"});
        // OK reports the fault and leaves the text for the user; it does not clamp or fill in a
        // value.
        QCOMPARE(Box(box.toLatin1().constData())->text(), text);
        QCOMPARE(settings_.VIEWINT, 20000);
        QCOMPARE(FileBytes(), before);
        QVERIFY(dlg_->result() != int(QDialog::Accepted));
    }

    void okRefusedWithoutSelection() {
        // Index -1 means that no entry is chosen, so there is no number to store and OK has to
        // refuse.
        Get<QComboBox>("CmbAngle")->setCurrentIndex(-1);
        dlg_->cmdOK_Click();
        ExpectMessages({"入力ﾃﾞｰﾀが不正です。"});
    }

    void cancelLeavesRecordAndFile() {
        const std::string before = FileBytes();
        // A copy, since the dialog works on settings_ itself and a comparison with that would
        // prove nothing.
        const AppSettings old = settings_;
        ShowActive();
        // Changes almost every control before Cancel, so a value stored too early would show up in
        // the record below.
        dlg_->cmdDefault_Click();
        Box("TxtInterval")->setText(QStringLiteral("33"));
        QTest::mouseClick(Get<QPushButton>("CmdCancel"), Qt::LeftButton);
        QCOMPARE(dlg_->result(), int(QDialog::Rejected));
        QVERIFY(!dlg_->isVisible());
        QCOMPARE(settings_.VIEWINT, old.VIEWINT);
        QCOMPARE(settings_.OFFSETDIST, old.OFFSETDIST);
        QCOMPARE(settings_.LONGVIEWRATE, old.LONGVIEWRATE);
        QCOMPARE(settings_.FSSETFOCUS, old.FSSETFOCUS);
        QCOMPARE(FileBytes(), before);
    }

    void enterEscAndCloseDoNothing() {
        ShowActive();
        QTest::keyClick(dlg_.get(), Qt::Key_Escape);
        QVERIFY(dlg_->isVisible());
        QTest::keyClick(dlg_.get(), Qt::Key_Return);
        QVERIFY(dlg_->isVisible());
        auto* ok = Get<QPushButton>("CmdOK");
        ok->setFocus(Qt::TabFocusReason);
        // Return and Enter do nothing even on the focused OK button; stored values and a closed
        // dialog would give it away below.
        QTest::keyClick(ok, Qt::Key_Return);
        QTest::keyClick(ok, Qt::Key_Enter);
        QTest::keyClick(Box("TxtInterval"), Qt::Key_Escape);
        QVERIFY(dlg_->isVisible());
        // close returns false when the dialog refuses to close.
        QVERIFY(!dlg_->close());
        QVERIFY(dlg_->isVisible());
        QCOMPARE(settings_.VIEWINT, 20000);
        // Space still presses the focused button.
        QTest::keyClick(ok, Qt::Key_Space);
        QCOMPARE(dlg_->result(), int(QDialog::Accepted));
    }

    void runsThroughTheUiHost() {
        // Takes the place of the user while the dialog would be modal: it presses the two buttons
        // and returns the result. The cast to a reference throws if the host is handed another
        // kind of dialog.
        ui_.onModal = [](QDialog& d) {
            auto& cfg = dynamic_cast<frmConfig&>(d);
            cfg.cmdDefault_Click();
            cfg.cmdOK_Click();
            return cfg.result();
        };
        QCOMPARE(ui_.RunModal(*dlg_), int(QDialog::Accepted));
        // The host notes the class name with its namespace.
        QCOMPARE(ui_.modalClasses.back(), std::string("tessarin::frmConfig"));
        QCOMPARE(settings_.LONGVIEWINT, 30000);
    }
};

QTEST_MAIN(FrmConfigTest)
#include "frmConfigTest.moc"
