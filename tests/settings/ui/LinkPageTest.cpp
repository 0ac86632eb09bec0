// The options dialog's second page, through the real dialog: the simulator
// link and the zoom, shown from the file or the link's defaults, and written
// only where the user changed them.
#include "settings/ui/frmConfig.h"

#include "settings/IniFile.h"
#include "settings/ui/DigitBox.h"
#include "tests/support/qt/Screenshot.h"
#include "textfile/Cp932.h"
#include "textfile/TextFile.h"
#include "uikit/ScriptedUiHost.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tessarin;

namespace {

// PORT is the one link key in the file. Host, timeout, window class and the view switch have no
// line here, so they must come from kDefaults, while 6000 against the default 5401 shows that a
// value in the file wins.
const std::string kIni = "[DATAFILE]\r\nFILENAME=towers.dat\r\nIMPEXT=dat\r\n"
                         "[DEFAULT]\r\nSTTSELECT=2\r\nWINDOWTOP=1200\r\nWINDOWLEFT=1500\r\n"
                         "WINDOWMODE=1\r\nFSSETFOCUS=0\r\n[DEBUG]\r\nDEBUGMODE=0\r\n"
                         "[ORVANECHANGE]\r\nVIEWINT=20000\r\nVIEWCUTDIST=3\r\n"
                         "VIEWCUTALT=1500\r\nVIEWMINDIST=100\r\nGNDMINALT=0\r\nGNDPLUSALT=0\r\n"
                         "OFFSETDIST=40\r\nLONGVIEWRATE=8\r\nLONGVIEWINT=45000\r\n"
                         "[SIMULATOR]\r\n; where FlightGear listens\r\nPORT=6000\r\n"
                         "[EOF]\r\n";

// The link's own defaults, as the program hands them to the dialog.
const config::LinkDefaults kDefaults{"127.0.0.1", 5401, 3000, "tessarin-demosim", true};
// FlightGear's default chase distance of 25 m, as the link turns it into feet.
constexpr double kAircraftFeet = 29.53;

QString Q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

} // namespace

// Each test gets its own folder, file, record and dialog from init. The dialog works on settings_
// and reports through ui_, so the tests read the outcome of a click from those two and from the
// file on disk.
class LinkPageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    std::string path_;
    AppSettings settings_;
    ScriptedUiHost ui_;
    std::unique_ptr<frmConfig> dlg_;

    // Looks a control up by object name and type. A wrong name or type ends the run through
    // qFatal, so callers use the pointer without a null check.
    template <typename T> T* Get(const char* name) {
        T* w = dlg_->findChild<T*>(QString::fromLatin1(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    QString Text(const char* box) { return Get<QLineEdit>(box)->text(); }
    // Goes through real key presses, so the box's own key handling applies. Backspace on the
    // selected text empties the box first, and an empty text sends no further key, which is how
    // the row without a window class leaves its box blank.
    void Retype(const char* box, const QString& text) {
        QLineEdit* b = Get<QLineEdit>(box);
        b->setFocus(Qt::TabFocusReason);
        b->selectAll();
        QTest::keyClick(b, Qt::Key_Backspace);
        QTest::keyClicks(b, text);
    }
    // Reads the file anew on every call, so a text taken before a click can be compared with one
    // taken after it.
    std::string File() { return *textfile::ReadBytes(path_); }
    // cmdPage is a toggle, so this reaches the link page only from the first page, where a new
    // dialog starts. A failed QVERIFY in here returns from the helper alone; the failure is
    // recorded, but the calling test runs on.
    void ShowLinkPage() {
        dlg_->show();
        QApplication::setActiveWindow(dlg_.get());
        QVERIFY(QTest::qWaitForWindowActive(dlg_.get()));
        QTest::mouseClick(Get<QPushButton>("cmdPage"), Qt::LeftButton);
    }

private Q_SLOTS:
    // The order matters: the file must exist before LoadSettings reads it, and the record must be
    // filled before the dialog is built on it.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        path_ = (dir_->path() + QStringLiteral("/merrowe.ini")).toStdString();
        QVERIFY(textfile::WriteTextAtomic(path_, kIni));
        settings_ = AppSettings{};
        QVERIFY(LoadSettings(path_, settings_));
        ui_.messages.clear();
        dlg_ =
            std::make_unique<frmConfig>(settings_, ui_, nullptr, path_, kDefaults, kAircraftFeet);
    }
    // The dialog goes before the folder that holds the file it was given.
    void cleanup() {
        dlg_.reset();
        dir_.reset();
    }

    // The button below "ﾃﾞﾌｫﾙﾄ" turns the page; the first page's controls
    // keep their places and come back as they were.
    void thePageButtonTurnsBetweenThePages() {
        // The caption names the page a press would turn to, not the one in sight: the link page's
        // name at first, then Orvane once the link page shows.
        auto* page = Get<QPushButton>("cmdPage");
        QCOMPARE(page->text(), Q("接続･ｽﾞｰﾑ"));
        QCOMPARE(page->geometry(), QRect(328, 120, 73, 25));
        // isHidden tells whether the page itself was hidden. isVisible would be of no use here,
        // since the dialog is not yet shown and nothing in it counts as visible.
        QVERIFY(Get<QWidget>("PageLinkZoom")->isHidden());
        ShowLinkPage();
        QVERIFY(!Get<QWidget>("PageLinkZoom")->isHidden());
        QVERIFY(Get<QGroupBox>("Frame3")->isHidden());
        QVERIFY(Get<QGroupBox>("Frame2")->isHidden());
        QVERIFY(Get<QCheckBox>("ChkFSActive")->isHidden());
        QCOMPARE(page->text(), Q("Orvane"));
        QCOMPARE(page->accessibleName(), Q("Orvane"));
        QTest::mouseClick(page, Qt::LeftButton);
        QVERIFY(Get<QWidget>("PageLinkZoom")->isHidden());
        QVERIFY(!Get<QGroupBox>("Frame3")->isHidden());
        QCOMPARE(Get<QGroupBox>("Frame3")->geometry(), QRect(12, 44, 305, 157));
        // The clicks above ended on the first page, so one more turn is needed to put the link
        // page in the picture.
        if (!testsupport::ScreenshotFolder().isEmpty()) {
            QTest::mouseClick(page, Qt::LeftButton);
            QVERIFY(testsupport::SaveScreenshot(*dlg_, QStringLiteral("frmConfig-link")));
        }
    }

    // The file's value where it has one, else the link's default; the
    // length from the aircraft, in whole feet, and not to be typed in.
    void showsTheFileOrTheDefaults() {
        ShowLinkPage();
        QCOMPARE(Text("TxtHost"), QStringLiteral("127.0.0.1"));
        QCOMPARE(Text("TxtPort"), QStringLiteral("6000"));
        // The box is in seconds, the setting in milliseconds: the default of 3000 shows as 3.
        QCOMPARE(Text("TxtTimeout"), QStringLiteral("3"));
        QCOMPARE(Text("TxtWindowClass"), QStringLiteral("tessarin-demosim"));
        QVERIFY(Get<QCheckBox>("ChkSelectView")->isChecked());
        QCOMPARE(Text("TxtZoomShare"), QStringLiteral("25"));
        QVERIFY(Get<QCheckBox>("ChkLengthAuto")->isChecked());
        // With the automatic length ticked, the box shows kAircraftFeet rounded: 29.53 becomes 30.
        QCOMPARE(Text("TxtZoomLength"), QStringLiteral("30"));
        QVERIFY(!Get<QLineEdit>("TxtZoomLength")->isEnabled());
        // Every control is named for a screen reader.
        for (const char* name : {"TxtHost", "TxtPort", "TxtTimeout", "TxtWindowClass",
                                 "ChkSelectView", "TxtZoomShare", "ChkLengthAuto", "TxtZoomLength"})
            QVERIFY2(!Get<QWidget>(name)->accessibleName().isEmpty(), name);
    }

    // OK writes what changed and nothing else: the host the user left as
    // shown stays out of the file, the port's comment line stays.
    void okWritesOnlyWhatChanged() {
        ShowLinkPage();
        Retype("TxtPort", QStringLiteral("5441"));
        // 12.5 seconds is stored as 12500 milliseconds, so fractions are accepted as long as they
        // come to whole milliseconds.
        Retype("TxtTimeout", QStringLiteral("12.5"));
        Retype("TxtWindowClass", QStringLiteral("osgViewer"));
        Get<QCheckBox>("ChkSelectView")->setChecked(false);
        Get<QCheckBox>("ChkLengthAuto")->setChecked(false);
        QVERIFY(Get<QLineEdit>("TxtZoomLength")->isEnabled());
        Retype("TxtZoomLength", QStringLiteral("60"));
        QTest::mouseClick(Get<QPushButton>("CmdOK"), Qt::LeftButton);
        QVERIFY(ui_.messages.empty());
        QCOMPARE(dlg_->result(), int(QDialog::Accepted));
        QCOMPARE(settings_.PORT, std::optional<std::int32_t>(5441));
        QCOMPARE(settings_.TIMEOUT, std::optional<std::int32_t>(12500));
        // HOST is an optional, and empty means the file gives none. It must stay empty after OK,
        // or the default shown in the box would be turned into a setting.
        QVERIFY(!settings_.HOST);
        QCOMPARE(settings_.ZOOMLENGTH, std::int16_t{60});
        // Keys new to the section go after its last line and before the next heading, while PORT
        // is changed where it stands. Searching for the whole run pins the order as well as the
        // values.
        const std::string expected =
            "[SIMULATOR]\r\n; where FlightGear listens\r\nPORT=5441\r\nTIMEOUT=12500\r\n"
            "WINDOWCLASS=osgViewer\r\nSELECTVIEW=0\r\n[EOF]\r\n";
        QVERIFY(File().find(expected) != std::string::npos);
        QVERIFY(File().find("LONGVIEWINT=45000\r\nZOOMLENGTH=60\r\n[SIMULATOR]") !=
                std::string::npos);
        QVERIFY(File().find("HOST=") == std::string::npos);
        QVERIFY(File().find("ZOOMSHARE") == std::string::npos);
    }

    void okRefusesABadBoxOnThePage_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::newRow("host with a space") << "TxtHost"
                                           << "my sim";
        // 0 and 65536 lie just outside the port numbers 1 to 65535.
        QTest::newRow("port 0") << "TxtPort"
                                << "0";
        QTest::newRow("port 65536") << "TxtPort"
                                    << "65536";
        QTest::newRow("timeout 0") << "TxtTimeout"
                                   << "0";
        // 1.2345 seconds would be 1234.5 milliseconds, which no whole number can hold.
        QTest::newRow("timeout of four decimals") << "TxtTimeout"
                                                  << "1.2345";
        // One millisecond above 600 seconds.
        QTest::newRow("timeout past ten minutes") << "TxtTimeout"
                                                  << "600.001";
        QTest::newRow("no window class") << "TxtWindowClass"
                                         << "";
        QTest::newRow("share 0") << "TxtZoomShare"
                                 << "0";
        QTest::newRow("share 101") << "TxtZoomShare"
                                   << "101";
    }
    // Refused as the first page's boxes are, with the box at fault in sight
    // and focused; nothing is stored or written.
    void okRefusesABadBoxOnThePage() {
        QFETCH(QString, box);
        QFETCH(QString, text);
        ShowLinkPage();
        Retype(box.toLatin1().constData(), text);
        // Turns back to the first page, so that OK has to find the fault on a hidden page and
        // bring that page up itself.
        QTest::mouseClick(Get<QPushButton>("cmdPage"), Qt::LeftButton);
        QVERIFY(Get<QWidget>("PageLinkZoom")->isHidden());
        const std::string before = File();
        QTest::mouseClick(Get<QPushButton>("CmdOK"), Qt::LeftButton);
        // The count also covers the page turn above, which must give no message of its own.
        QCOMPARE(ui_.messages.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(ui_.messages[0].text), Q("入力ﾃﾞｰﾀが不正です。"));
        QCOMPARE(ui_.messages[0].icon, MsgIcon::Information);
        QVERIFY(!Get<QWidget>("PageLinkZoom")->isHidden());
        QCOMPARE(QApplication::focusWidget()->objectName(), box);
        QCOMPARE(settings_.PORT, std::optional<std::int32_t>(6000));
        QCOMPARE(File(), before);
    }

    // "ﾃﾞﾌｫﾙﾄ" on this page puts back the link's defaults and the length
    // from the aircraft, and leaves the first page alone.
    void defaultsActOnThePageInSight() {
        ShowLinkPage();
        Retype("TxtZoomShare", QStringLiteral("40"));
        QTest::mouseClick(Get<QPushButton>("cmdDefault"), Qt::LeftButton);
        // The file says 6000, so 5401 shows that the button goes to the link's defaults and not
        // back to the file's values.
        QCOMPARE(Text("TxtPort"), QStringLiteral("5401"));
        QCOMPARE(Text("TxtZoomShare"), QStringLiteral("25"));
        QVERIFY(Get<QCheckBox>("ChkLengthAuto")->isChecked());
        // 20 is the file's VIEWINT of 20000 in seconds, untouched by the button.
        QCOMPARE(Get<QLineEdit>("TxtInterval")->text(), QStringLiteral("20"));
        QTest::mouseClick(Get<QPushButton>("CmdOK"), Qt::LeftButton);
        QCOMPARE(settings_.PORT, std::optional<std::int32_t>(5401));
        QCOMPARE(settings_.VIEWINT, 20000);
    }

    // The host typed here is one that OK would accept, so an empty HOST afterwards is owed to
    // Cancel and not to a refusal.
    void cancelLeavesTheRecordAndTheFile() {
        ShowLinkPage();
        Retype("TxtHost", QStringLiteral("sim.local"));
        const std::string before = File();
        QTest::mouseClick(Get<QPushButton>("CmdCancel"), Qt::LeftButton);
        QCOMPARE(dlg_->result(), int(QDialog::Rejected));
        QVERIFY(!settings_.HOST);
        QCOMPARE(File(), before);
    }
};

// The class with Q_OBJECT is declared in a source file, so its generated meta-object code has to
// be included below.
QTEST_MAIN(LinkPageTest)
#include "LinkPageTest.moc"
