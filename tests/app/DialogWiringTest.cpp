#include "MainHarness.h"
#include "app/WindowRules.h"
#include "sim/SimLinkConfig.h"
#include "towers/TowerFile.h"

#include <cmath>

#include <QAction>
#include <QDialog>
#include <QFileInfo>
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

const QByteArray kImportHeader = ";-------- TowerDataFile Ver1.0 for Tessarin --------";

// A data file as the program saves it, with one favourite.
void WriteSavedData(const QString& path) {
    TowerTable t;
    t.Recreate(kTowerSlots);
    t.slots[0].Latitude = "35:30:0000";
    t.slots[0].Longitude = "139:15:0000";
    t.slots[0].Altitude = "100";
    t.slots[0].IsFavorite = 1;
    t.slots[0].AirportName = "Old";
    QVERIFY(SaveTowerFile(path.toStdString(), t, 0).ok);
}

void ScriptOneStep(ScriptedDraws& d) {
    d.Then(8, 8).Then(4, 7).Then(1, 2).Then(2, 3).Then(3, 5);
}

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

    // The connection changed on the options' second page goes to the link at
    // once, and the absent simulator's message names the new place.
    void optionsOkHandsTheLinkItsNewPlace() {
        MainHarness h;
        QVERIFY(h.Start());
        frmMain& w = *h.window;
        std::vector<int> ports;
        w.SetLinkReconfigure([&](const SimLinkConfig& c) { ports.push_back(c.port); });
        h.ui.onModal = [](QDialog& d) {
            auto* port = d.findChild<QLineEdit*>(QStringLiteral("TxtPort"));
            auto* ok = d.findChild<QPushButton*>(QStringLiteral("CmdOK"));
            if (!port || !ok)
                return -1;
            port->setText(QStringLiteral("5441"));
            ok->click();
            return d.result();
        };
        w.mnuConfig->trigger();
        QCOMPARE(ports, std::vector<int>{5441});
        QCOMPARE(IniValue(h.Ini(), "PORT"), QStringLiteral("5441"));
        h.sim.status = kSimAbsent;
        w.cmdPlaneFs->click();
        QCOMPARE(h.ui.messages.size(), std::size_t(1));
        QCOMPARE(h.ui.messages[0].text, SimAbsentText("", "127.0.0.1", "5441"));
        // Cancel hands nothing on.
        h.ui.onModal = [](QDialog&) { return int(QDialog::Rejected); };
        w.mnuConfig->trigger();
        QCOMPARE(ports.size(), std::size_t(1));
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

    // --- import --------------------------------------------------------------

    void importCancelledInThePicker() {
        MainHarness h({{"STTSELECT", "1"}, {"IMPEXT", "imp"}});
        WriteSavedData(h.FilePath("towers.dat"));
        const QByteArray data = ReadFile(h.FilePath("towers.dat"));
        h.sim.SetAircraft(35.0, 139.0, 1000);
        QVERIFY(h.Start());
        ScriptOneStep(h.draws);
        h.window->CmdOrvane_Click();
        PickerRequest seen;
        bool skip = false;
        h.ui.onModal = [&](QDialog& d) {
            seen = h.picker;
            skip = h.window->SkipActivateReload();
            WriteFile(h.IniPath(), IniText({{"STTSELECT", "4"}}));
            auto* cancel = d.findChild<QPushButton*>(QStringLiteral("CmdCancel"));
            if (cancel)
                cancel->click();
            return d.result();
        };
        h.window->mnuImport->trigger();
        QCOMPARE(h.ui.modalClasses, std::vector<std::string>{"tessarin::FrmPathDlg"});
        QCOMPARE(seen.Mode, kPickerFile);
        QCOMPARE(seen.Extension, std::string("imp"));
        QCOMPARE(seen.Title, std::string("ﾀﾜｰﾃﾞｰﾀのｲﾝﾎﾟｰﾄ"));
        // Nothing chosen yet: the work folder, where merrowe.ini is.
        QCOMPARE(QDir(QString::fromStdString(seen.Path)).canonicalPath(),
                 QFileInfo(h.IniPath()).canonicalPath());
        QVERIFY(skip);
        QCOMPARE(h.picker.Mode, kPickerCancelled);
        QVERIFY(h.ui.messages.empty());                  // no question
        QCOMPARE(h.settings.STTSELECT, std::int16_t(1)); // no reload after the picker
        QCOMPARE(h.window->OrvaneActive(), std::int16_t(1));
        QCOMPARE(ReadFile(h.FilePath("towers.dat")), data);
    }

    void importAnsweredNo() {
        MainHarness h({{"STTSELECT", "1"}});
        WriteSavedData(h.FilePath("towers.dat"));
        const QByteArray data = ReadFile(h.FilePath("towers.dat"));
        QVERIFY(WriteFile(h.FilePath("new.imp"),
                          kImportHeader + "\r\n0,,1:00:0000,2:00:0000,3,1,0,0,0,0,,New,A\r\n"));
        h.sim.SetAircraft(35.0, 139.0, 1000);
        QVERIFY(h.Start());
        ScriptOneStep(h.draws);
        h.window->CmdOrvane_Click();
        h.ui.onModal = [&](QDialog&) {
            h.picker.Mode = kPickerFile;
            h.picker.Path = h.FilePath("new.imp").toStdString();
            return int(QDialog::Accepted);
        };
        h.ui.answers.push_back(MsgAnswer::No);
        h.window->mnuImport_Click();
        QCOMPARE(h.ui.messages.size(), std::size_t(1));
        const Message& q = h.ui.messages[0];
        QCOMPARE(q.text, std::string("ﾀﾜｰ位置をｲﾝﾎﾟｰﾄします。\rよろしいですか？"));
        QCOMPARE(q.icon, MsgIcon::Information);
        QCOMPARE(q.buttons, MsgButtons::YesNo);
        QCOMPARE(q.title, std::string("Tessarin"));
        QCOMPARE(h.window->OrvaneActive(), std::int16_t(1));
        QCOMPARE(ReadFile(h.FilePath("towers.dat")), data);
        QCOMPARE(h.window->LstAp->count(), 1);
    }

    void importPickerReopensInTheFolderOfTheLastChoice() {
        MainHarness h;
        QVERIFY(QDir(h.FilePath(QString())).mkpath(QStringLiteral("From FG/sub")));
        const QString chosen = h.FilePath(QStringLiteral("From FG/sub/new.imp"));
        QVERIFY(WriteFile(chosen, kImportHeader + "\r\n"));
        QVERIFY(h.Start());
        std::vector<std::string> starts;
        h.ui.onModal = [&](QDialog&) {
            starts.push_back(h.picker.Path);
            h.picker.Mode = kPickerFile;
            h.picker.Path = chosen.toStdString();
            return int(QDialog::Accepted);
        };
        h.ui.answers = {MsgAnswer::No};
        h.window->mnuImport_Click();
        // A cancelled pick leaves the memory as it was.
        h.ui.onModal = [&](QDialog&) {
            starts.push_back(h.picker.Path);
            h.picker.Mode = kPickerCancelled;
            return int(QDialog::Rejected);
        };
        h.window->mnuImport_Click();
        h.window->mnuImport_Click();
        QCOMPARE(starts.size(), std::size_t(3));
        QCOMPARE(QDir(QString::fromStdString(starts[0])).canonicalPath(),
                 QFileInfo(h.IniPath()).canonicalPath());
        const std::string folder = QFileInfo(chosen).absolutePath().toStdString() + "/";
        QCOMPARE(starts[1], folder);
        QCOMPARE(starts[2], folder);
    }

    void importAnsweredYes_data() {
        QTest::addColumn<bool>("good");
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<QString>("failure");
        const QString failed =
            QString::fromUtf8("ｲﾝﾎﾟｰﾄに失敗しました。\rﾃﾞｰﾀﾌｧｲﾙを確認して下さい。");
        QTest::newRow("import file with its header")
            << true << kImportHeader << QByteArray() << QString();
        const QString file = QStringLiteral("\rﾌｧｲﾙ: %1");
        QTest::newRow("a file without the header fails")
            << false << QByteArray(";---- something else") << QByteArray()
            << failed +
                   QStringLiteral("\rﾀﾜｰﾃﾞｰﾀのｲﾝﾎﾟｰﾄﾌｧｲﾙではありません (先頭行が「;-------- "
                                  "TowerDataFile Ver1.0 for Tessarin --------」ではありません)。") +
                   file;
        // UTF-8 (the half-width katakana say so) with a character code page 932 lacks.
        QTest::newRow("a character the data file cannot hold is named")
            << false << kImportHeader
            << QByteArray("0,,3:00:0000,4:00:0000,5,1,0,0,0,0,,ﾀﾜｰ,Café\r\n")
            << failed +
                   QString::fromUtf8("\rShift_JIS (ｺｰﾄﾞﾍﾟｰｼﾞ 932) で表せない文字「é」(U+00E9) "
                                     "があります。") +
                   file;
    }
    void importAnsweredYes() {
        QFETCH(bool, good);
        QFETCH(QByteArray, header);
        QFETCH(QByteArray, extra);
        QFETCH(QString, failure);
        MainHarness h({{"STTSELECT", "1"}});
        WriteSavedData(h.FilePath("towers.dat"));
        const QByteArray records = "0,,35:30:0000,139:15:0000,100,1,0,0,0,0,,Same,Spot\r\n"
                                   "0,,1:00:0000,2:00:0000,3,1,0,0,0,0,,New,A\r\n";
        QVERIFY(WriteFile(h.FilePath("new.imp"), header + "\r\n" + records + extra));
        h.sim.SetAircraft(35.0, 139.0, 1000);
        h.sim.SetTower(36.0, 140.0, 61);
        QVERIFY(h.Start());
        QCOMPARE(h.window->LstAp->count(), 1);
        ScriptOneStep(h.draws);
        h.window->CmdOrvane_Click();
        h.ui.onModal = [&](QDialog&) {
            h.picker.Mode = kPickerFile;
            h.picker.Path = h.FilePath("new.imp").toStdString();
            return int(QDialog::Accepted);
        };
        const QByteArray before = ReadFile(h.FilePath("towers.dat"));
        h.window->mnuImport_Click();
        // Yes (the first button) ends Orvane mode, whatever the import does.
        QCOMPARE(h.window->OrvaneActive(), std::int16_t(0));
        QCOMPARE(h.sim.moves.size(), std::size_t(2));
        QCOMPARE(h.sim.moves[1].alt, 200.0);
        QCOMPARE(h.ui.messages.size(), std::size_t(2));
        const Message& m = h.ui.messages[1];
        QCOMPARE(m.icon, MsgIcon::Information);
        QCOMPARE(m.title, std::string("Tessarin"));
        if (good) {
            QCOMPARE(m.text, std::string("ﾃﾞｰﾀのｲﾝﾎﾟｰﾄが完了しました。"));
            const QByteArray after = ReadFile(h.FilePath("towers.dat"));
            QVERIFY(after.contains("New,A"));
            QVERIFY(!after.contains("Same,Spot"));
            // The list was refilled from the file: the new favourite shows.
            QCOMPARE(h.window->LstAp->count(), 2);
        } else {
            QCOMPARE(QString::fromStdString(m.text), failure.arg(h.FilePath("new.imp")));
            QCOMPARE(ReadFile(h.FilePath("towers.dat")), before);
            QCOMPARE(h.window->LstAp->count(), 1);
        }
    }

    void importCommandIsEnabled() {
        MainHarness h;
        QVERIFY(h.Start());
        QVERIFY(h.window->mnuImport->isEnabled());
    }

    // --- data manager --------------------------------------------------------

    void managerOpensAndTheListIsRefilled() {
        MainHarness h({{"STTSELECT", "1"}, {"WINDOWMODE", "1"}});
        QVERIFY(WriteFile(h.FilePath("towers.dat"), kOneTower));
        QVERIFY(h.Start());
        frmMain& w = *h.window;
        w.cmdWinMode_Click(); // compact, WINDOWMODE 0 in memory
        bool parented = false;
        h.ui.onModal = [&](QDialog& d) {
            parented = d.parentWidget() == &w;
            WriteFile(h.FilePath("towers.dat"),
                      kOneTower + "0,,1:00:0000,2:00:0000,3,1,0,0,0,0,,Two,B\r\n");
            return int(QDialog::Rejected);
        };
        w.mnuManager->trigger();
        QCOMPARE(h.ui.modalClasses, std::vector<std::string>{"tessarin::frmManager"});
        QVERIFY(parented);
        QCOMPARE(w.LstAp->count(), 2);
        // The reload brought the file's WINDOWMODE back; the window stays compact.
        QCOMPARE(h.settings.WINDOWMODE, std::int16_t(1));
        QCOMPARE(w.FormHeightTwips(), 1095);
        QCOMPARE(w.mnuManager->shortcut(), QKeySequence(QStringLiteral("Ctrl+D")));
    }

    void ctrlDOpensTheManager() {
        MainHarness h;
        QVERIFY(h.Start());
        h.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(h.window.get()));
        h.ui.onModal = [](QDialog&) { return int(QDialog::Rejected); };
        QTest::keyClick(h.window->LstAp, Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(h.ui.modalClasses, std::vector<std::string>{"tessarin::frmManager"});
        QCOMPARE(h.pending.Requested, std::int16_t(0));
    }

    void managerLeavesOrvaneRunning() {
        MainHarness h;
        h.sim.SetAircraft(35.0, 139.0, 1000);
        QVERIFY(h.Start());
        ScriptOneStep(h.draws);
        h.window->CmdOrvane_Click();
        h.ui.onModal = [](QDialog&) { return int(QDialog::Rejected); };
        h.window->mnuManager_Click();
        h.window->CmdAddData_Click();
        QCOMPARE(h.window->OrvaneActive(), std::int16_t(1));
        QVERIFY(h.window->TimOrvane->isActive());
    }

    void addPositionWithoutSimulator() {
        MainHarness h;
        QVERIFY(h.Start());
        h.sim.status = kSimAbsent;
        h.window->CmdAddData->click();
        QVERIFY(h.ui.modalClasses.empty());
        QCOMPARE(h.pending.Requested, std::int16_t(0));
        QCOMPARE(h.ui.messages.size(), std::size_t(1));
        QCOMPARE(h.ui.messages[0].text,
                 SimAbsentText("\r\rﾃﾞｰﾀの追加/変更は’ﾂｰﾙ’→’ﾃﾞｰﾀ管理’を選択して下さい。"));
        QCOMPARE(h.ui.messages[0].icon, MsgIcon::Information);
        QCOMPARE(h.ui.messages[0].title, std::string("Tessarin"));
        QCOMPARE(h.window->focusWidget(), h.window->LstAp);
    }

    void addPositionHandsOver_data() {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<double>("alt");
        QTest::addColumn<QString>("latText");
        QTest::addColumn<QString>("lonText");
        QTest::addColumn<QString>("altText");
        QTest::newRow("north east") << 35.5 << 139.25 << 1000.0 << "35:30:0000"
                                    << "139:15:0000"
                                    << "1000";
        QTest::newRow("south west, below sea level") << -35.5 << -139.25 << -20.0 << "-35:30:0000"
                                                     << "-139:15:0000"
                                                     << "-20";
        QTest::newRow("within a degree south and west") << -0.5 << -0.25 << 0.0 << "-0:30:0000"
                                                        << "-0:15:0000"
                                                        << "0";
    }
    void addPositionHandsOver() {
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(double, alt);
        QFETCH(QString, latText);
        QFETCH(QString, lonText);
        QFETCH(QString, altText);
        MainHarness h({{"FSSETFOCUS", "1"}, {"STTSELECT", "1"}});
        QVERIFY(h.Start());
        h.sim.SetAircraft(lat, lon, alt);
        PendingAddPosition seen;
        h.ui.onModal = [&](QDialog&) {
            seen = h.pending;
            WriteFile(h.FilePath("towers.dat"), kOneTower);
            return int(QDialog::Rejected);
        };
        h.window->CmdAddData->click();
        QCOMPARE(h.ui.modalClasses, std::vector<std::string>{"tessarin::frmManager"});
        QCOMPARE(seen.Requested, std::int16_t(1));
        QCOMPARE(QString::fromStdString(seen.LatText), latText);
        QCOMPARE(QString::fromStdString(seen.LonText), lonText);
        QCOMPARE(QString::fromStdString(seen.AltText), altText);
        QCOMPARE(h.window->LstAp->count(), 1); // refilled afterwards
        QCOMPARE(h.window->focusWidget(), h.window->PicDual);
        QCOMPARE(h.sim.raises, 0);
        QVERIFY(h.ui.messages.empty());
    }

    // The real data manager: the position arrives in its fields; naming it and
    // storing closes the dialog, and the main list shows the new airport.
    void addPositionStoresThroughTheManager() {
        MainHarness h({{"STTSELECT", "2"}});
        WriteSavedData(h.FilePath("towers.dat"));
        QVERIFY(h.Start());
        QCOMPARE(h.window->LstAp->count(), 0);
        h.sim.SetAircraft(35.5, 139.25, 1000);
        QString caption;
        QString latShown;
        h.ui.onModal = [&](QDialog& d) {
            d.show();
            caption = d.windowTitle();
            auto* name = d.findChild<QLineEdit*>(QStringLiteral("TxtApName"));
            auto* lat = d.findChild<QLineEdit*>(QStringLiteral("TxtLat"));
            auto* save = d.findChild<QPushButton*>(QStringLiteral("CmdSave"));
            if (!name || !lat || !save)
                return -1;
            latShown = lat->text();
            name->setText(QStringLiteral("Here"));
            save->click();
            return d.result();
        };
        h.window->CmdAddData_Click();
        QCOMPARE(caption, QString::fromUtf8("ﾃﾞｰﾀ管理 - 現在の位置を追加 -"));
        QCOMPARE(latShown, QStringLiteral("35:30:0000"));
        QCOMPARE(h.pending.Requested, std::int16_t(0));
        QCOMPARE(h.ui.messages.size(), std::size_t(1));
        QCOMPARE(h.ui.messages[0].text, std::string("登録完了しました。"));
        QCOMPARE(h.window->LstAp->count(), 1);
        QCOMPARE(h.window->LstAp->itemText(0), QStringLiteral("Here "));
        QVERIFY(ReadFile(h.FilePath("towers.dat")).contains("35:30:0000,139:15:0000,1000"));
    }

    // Heathrow lies within a degree west of Greenwich: the position registered
    // there is stored with its sign and places the tower back where it was.
    void addPositionWithinADegreeWestPlacesBack() {
        MainHarness h({{"STTSELECT", "2"}});
        WriteSavedData(h.FilePath("towers.dat"));
        QVERIFY(h.Start());
        h.sim.SetAircraft(51.47, -0.46, 80);
        h.ui.onModal = [&](QDialog& d) {
            d.show();
            auto* name = d.findChild<QLineEdit*>(QStringLiteral("TxtApName"));
            auto* save = d.findChild<QPushButton*>(QStringLiteral("CmdSave"));
            if (!name || !save)
                return -1;
            name->setText(QStringLiteral("Heathrow"));
            save->click();
            return d.result();
        };
        h.window->CmdAddData_Click();
        QVERIFY(ReadFile(h.FilePath("towers.dat")).contains("51:28:2000,-0:27:6000,80"));
        QCOMPARE(h.window->LstAp->count(), 1);
        h.window->LstAp->setCurrentRow(0);
        h.window->LstAp_DblClick();
        QCOMPARE(h.sim.moves.size(), std::size_t(1));
        // One ten-thousandth of a minute is 1/600000 degree.
        QVERIFY(std::fabs(h.sim.moves[0].lat - 51.47) <= 1.0 / 600000);
        QVERIFY(std::fabs(h.sim.moves[0].lon - -0.46) <= 1.0 / 600000);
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
