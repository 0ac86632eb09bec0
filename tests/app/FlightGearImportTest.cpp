#include "MainHarness.h"
#include "app/ImportCommand.h"
#include "app/InstanceLock.h"
#include "app/TowerListView.h"
#include "tests/support/Gzip.h"
#include "uikit/ProgressDialog.h"

#include <QAction>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <sstream>

using namespace tessarin;
using namespace tessarin::testing;

namespace {

// Three airports: PHNL with a twr.xml in the scenery folder, RJAA with two
// viewpoints, EGXX within a degree west of Greenwich.
const QByteArray kAptDat = "I\r\n"
                           "1000 Version - window test\r\n"
                           "1    13 1 1 PHNL Honolulu Intl\r\n"
                           "14   21.31745400 -157.91603000   50 0 Tower Viewpoint\r\n"
                           "1   141 1 0 RJAA NARITA INTL\r\n"
                           "14   35.75000000  140.37500000   50 0 ATC Tower\r\n"
                           "14   35.77500000  140.39166667   30 0 Deck 2\r\n"
                           "1    10 0 0 EGXX West Field\r\n"
                           "14   51.50000000   -0.50000000   20 0 Tower\r\n"
                           "99\r\n";
const QByteArray kTwr = "<?xml version='1.0'?>\n<PropertyList><tower><twr><lon>-157.925</lon>"
                        "<lat>21.32</lat><elev-m>15.24</elev-m></twr></tower></PropertyList>\n";

const std::string kDone = "ﾃﾞｰﾀのｲﾝﾎﾟｰﾄが完了しました。\r追加したﾀﾜｰ位置: 4 件\r"
                          "登録済みのﾀﾜｰ位置: 0 件";

QByteArray Gzipped(const QByteArray& bytes) {
    const std::string z = testsupport::Gzip(bytes.toStdString());
    return QByteArray(z.data(), static_cast<qsizetype>(z.size()));
}

// A data file as the program saves it, with one favourite.
QByteArray SavedData() {
    return ";---------------------------------------------------\r\n"
           ";    Tessarin DataFile  Update:2024/01/02\r\n"
           ";---------------------------------------------------\r\n"
           "0,,35:30:0000,139:15:0000,100,1,0,0,0,0,,Old,Spot\r\n";
}

QStringList ListTexts(const TowerListView* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

// Runs the window's import of `file` from the File menu, answering Yes;
// `onProgress` drives the progress dialog (default: to its end).
struct ImportRun {
    explicit ImportRun(MainHarness& harness) : h(harness) {}
    MainHarness& h;
    PickerRequest seenPicker;
    QString title, cancelText, status;
    int bar = -1;
    int progressRuns = 0;

    void Run(const QString& file, const std::function<void(ProgressDialog&)>& onProgress = {}) {
        h.ui.onModal = [&, file](QDialog& d) {
            if (auto* p = qobject_cast<ProgressDialog*>(&d)) {
                ++progressRuns;
                title = p->windowTitle();
                cancelText = p->CmdCancel->text();
                if (onProgress)
                    onProgress(*p);
                const int rc = p->exec();
                status = p->LblStatus->text();
                bar = p->Progress->value();
                return rc;
            }
            seenPicker = h.picker;
            h.picker.Mode = kPickerFile;
            h.picker.Path = h.FilePath(file).toStdString();
            return int(QDialog::Accepted);
        };
        h.window->mnuImport->trigger();
    }
};

} // namespace

class FlightGearImportTest : public QObject {
    Q_OBJECT
    QTemporaryDir fg_;

private Q_SLOTS:
    void initTestCase() {
        // FlightGear's folders for every window here: a scenery folder with
        // PHNL's tower, nothing in TerraSync or the data folder.
        QDir(fg_.path()).mkpath(QStringLiteral("scenery/Airports/P/H/N"));
        QVERIFY(
            WriteFile(fg_.filePath(QStringLiteral("scenery/Airports/P/H/N/PHNL.twr.xml")), kTwr));
        qputenv("FG_SCENERY", fg_.filePath(QStringLiteral("scenery")).toLocal8Bit());
        qputenv("FG_HOME", fg_.filePath(QStringLiteral("home")).toLocal8Bit());
        qputenv("FG_ROOT", fg_.filePath(QStringLiteral("root")).toLocal8Bit());
    }

    void aptDatGzJoinsTheListWithAProgressDialog() {
        MainHarness h({{"STTSELECT", "3"}});
        QVERIFY(WriteFile(h.FilePath("towers.dat"), SavedData()));
        QVERIFY(WriteFile(h.FilePath("apt.dat.gz"), Gzipped(kAptDat)));
        QVERIFY(h.Start());
        QCOMPARE(h.window->LstAp->count(), 0);
        ImportRun run(h);
        run.Run(QStringLiteral("apt.dat.gz"), [](ProgressDialog& p) {
            // One step at a time, so that the dialog is seen half-way.
            p.SetSliceMs(0);
            QTimer::singleShot(0, &p,
                               [&p] { SaveShot(p, QStringLiteral("flightgear-import-progress")); });
        });
        SaveShot(*h.window, QStringLiteral("flightgear-import-list"));

        QCOMPARE(run.seenPicker.AlsoList,
                 (std::vector<std::string>{"apt.dat", "apt.dat.gz", "*.twr.xml"}));
        QCOMPARE(h.ui.modalClasses,
                 (std::vector<std::string>{"tessarin::FrmPathDlg", "tessarin::ProgressDialog"}));
        QCOMPARE(run.title, QStringLiteral("ﾀﾜｰﾃﾞｰﾀのｲﾝﾎﾟｰﾄ"));
        QCOMPARE(run.cancelText, QStringLiteral("ｷｬﾝｾﾙ"));
        QCOMPARE(
            run.status,
            QStringLiteral("FlightGear の空港ﾃﾞｰﾀを読み込んでいます。\n読み込んだﾀﾜｰ位置: 4 件"));
        QCOMPARE(run.bar, 1000);
        QCOMPARE(h.ui.messages.size(), std::size_t(2));
        const Message& m = h.ui.messages[1];
        QCOMPARE(m.text, kDone);
        QCOMPARE(m.icon, MsgIcon::Information);
        QCOMPARE(m.buttons, MsgButtons::Ok);
        QCOMPARE(m.title, std::string("Tessarin"));
        // The list was refilled: the airport ID category, sorted.
        QCOMPARE(ListTexts(h.window->LstAp),
                 (QStringList{QStringLiteral("EGXX West Field Tower"),
                              QStringLiteral("PHNL Honolulu Intl Tower Viewpoint"),
                              QStringLiteral("RJAA NARITA INTL ATC Tower"),
                              QStringLiteral("RJAA NARITA INTL Deck 2")}));
        QVERIFY(ReadFile(h.FilePath("towers.dat"))
                    .contains("0,,21:19:2000,-157:55:5000,63,0,1,0,0,0,PHNL,Honolulu Intl,"));
        QCOMPARE(ReadFile(h.FilePath("towers.bak")), SavedData());
    }

    void cancellingWritesNothing() {
        MainHarness h({{"STTSELECT", "3"}});
        QVERIFY(WriteFile(h.FilePath("towers.dat"), SavedData()));
        QVERIFY(WriteFile(h.FilePath("apt.dat"), kAptDat));
        QVERIFY(h.Start());
        ImportRun run(h);
        int barWhenCancelled = -1;
        run.Run(QStringLiteral("apt.dat"), [&](ProgressDialog& p) {
            // One step between two looks at the queue; Cancel as soon as part is read.
            p.SetSliceMs(0);
            auto* poll = new QTimer(&p);
            QObject::connect(poll, &QTimer::timeout, &p, [&p, &barWhenCancelled, poll] {
                if (p.Progress->value() > 0) {
                    barWhenCancelled = p.Progress->value();
                    poll->stop();
                    p.CmdCancel->click();
                }
            });
            poll->start(0);
        });
        QVERIFY(barWhenCancelled > 0);
        QCOMPARE(run.progressRuns, 1);
        QCOMPARE(h.ui.messages.size(), std::size_t(1)); // the question only
        QCOMPARE(ReadFile(h.FilePath("towers.dat")), SavedData());
        QVERIFY(!QFile::exists(h.FilePath("towers.bak")));
        QCOMPARE(h.window->LstAp->count(), 0);
    }

    void failuresAndTheLimitAreSaid_data() {
        QTest::addColumn<QByteArray>("apt");
        QTest::addColumn<int>("records"); // in the data file
        QTest::addColumn<QString>("message");
        const QByteArray gz = Gzipped(kAptDat);
        const QString failed = QStringLiteral("ｲﾝﾎﾟｰﾄに失敗しました。\rﾃﾞｰﾀﾌｧｲﾙを確認して下さい。");
        const QString file = QStringLiteral("\rﾌｧｲﾙ: %1/picked.dat");
        // A file cut in the middle of its gzip data, or to its first five bytes.
        const QString cut = failed +
                            QStringLiteral("\rgzip ﾃﾞｰﾀが途中で切れています "
                                           "(ﾀﾞｳﾝﾛｰﾄﾞが途中で終わったのかもしれません)。") +
                            file;
        QTest::newRow("cut gzip") << gz.left(gz.size() / 2) << 1 << cut;
        QTest::newRow("gzip cut to five bytes") << gz.left(5) << 1 << cut;
        QTest::newRow("neither format")
            << QByteArray("no data\r\nat all\r\n") << 1
            << failed +
                   QStringLiteral("\rﾀﾜｰﾃﾞｰﾀのｲﾝﾎﾟｰﾄﾌｧｲﾙではありません (先頭行が「;-------- "
                                  "TowerDataFile Ver1.0 for Tessarin --------」ではありません)。") +
                   file;
        // A twr.xml FlightGear would not read either says why.
        QTest::newRow("refused twr.xml")
            << QByteArray("<?xml version=\"1.0\"?>\n<PropertyList>\n <tower>\n  <twr>\n"
                          "   <lat>95</lat>\n   <lon>140</lon>\n  </twr>\n </tower>\n"
                          "</PropertyList>\n")
            << 1
            << failed + QStringLiteral("\r5 行目: lat の値「95」が -90 から 90 の範囲の外です。") +
                   file;
        QTest::newRow("over the limit")
            << kAptDat << 29999
            << QStringLiteral("ﾀﾜｰﾃﾞｰﾀは 30001 件までです。\r"
                              "ｲﾝﾎﾟｰﾄすると 30003 件になるため、何も追加しませんでした。");
    }
    void failuresAndTheLimitAreSaid() {
        QFETCH(QByteArray, apt);
        QFETCH(int, records);
        QFETCH(QString, message);
        MainHarness h({{"STTSELECT", "1"}});
        QByteArray data = SavedData();
        for (int i = 1; i < records; ++i)
            data += "0,,1:00:0000,2:00:0000," + QByteArray::number(i) + ",0,0,1,0,0,X,Y,Z\r\n";
        QVERIFY(WriteFile(h.FilePath("towers.dat"), data));
        QVERIFY(WriteFile(h.FilePath("picked.dat"), apt));
        QVERIFY(h.Start());
        ImportRun run(h);
        run.Run(QStringLiteral("picked.dat"));
        QCOMPARE(h.ui.messages.size(), std::size_t(2));
        QCOMPARE(QString::fromStdString(h.ui.messages[1].text),
                 message.arg(QFileInfo(h.FilePath(QStringLiteral("picked.dat"))).absolutePath()));
        QCOMPARE(h.ui.messages[1].icon, MsgIcon::Information);
        QCOMPARE(ReadFile(h.FilePath("towers.dat")), data);
        QVERIFY(!QFile::exists(h.FilePath("towers.bak")));
    }

    // --- the same without a window ------------------------------------------------

    void commandLineImport_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("ini");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("out");
        QTest::addColumn<bool>("written");
        auto text = [](const std::string& s) {
            return QString::fromStdString(s).replace(QLatin1Char('\r'), QLatin1Char('\n')) +
                   QLatin1Char('\n');
        };
        QTest::newRow("apt.dat.gz")
            << QStringList{"--import", "apt.dat.gz"} << true << 0 << text(kDone) << true;
        QTest::newRow("tessarin import file")
            << QStringList{"--import", "new.imp"} << true << 0
            << QStringLiteral("ﾃﾞｰﾀのｲﾝﾎﾟｰﾄが完了しました。\n") << true;
        QTest::newRow("neither format")
            << QStringList{"--import", "towers.dat"} << true << 1 << QString() << false;
        QTest::newRow("no settings")
            << QStringList{"--import", "apt.dat.gz"} << false << 1 << QString() << false;
        QTest::newRow("no file named")
            << QStringList{"--import"} << true << 2 << QString() << false;
    }
    void commandLineImport() {
        QFETCH(QStringList, args);
        QFETCH(bool, ini);
        QFETCH(int, code);
        QFETCH(QString, out);
        QFETCH(bool, written);
        MainHarness h({}, ini);
        QVERIFY(WriteFile(h.FilePath("towers.dat"), SavedData()));
        QVERIFY(WriteFile(h.FilePath("apt.dat.gz"), Gzipped(kAptDat)));
        QVERIFY(WriteFile(h.FilePath("new.imp"),
                          ";-------- TowerDataFile Ver1.0 for Tessarin --------\r\n"
                          "0,,1:00:0000,2:00:0000,3,1,0,0,0,0,,New,A\r\n"));
        std::vector<std::string> argv;
        for (const QString& a : args)
            argv.push_back(a.toStdString());
        std::ostringstream o, e;
        const WorkFolderChoice here{QDir::currentPath().toStdString(), FolderReason::CurrentFolder};
        const auto rc = RunImportCommand(argv, here, "", o, e);
        QVERIFY(rc.has_value());
        QCOMPARE(*rc, code);
        QCOMPARE(QString::fromStdString(o.str()), out);
        QCOMPARE(e.str().empty(), code == 0);
        QCOMPARE(ReadFile(h.FilePath("towers.dat")) != SavedData(), written);
    }

    void commandLineImportWorksInTheWorkFolder() {
        // Started elsewhere: the file is taken from the start folder, the data
        // file is the work folder's.
        MainHarness start;
        QTemporaryDir home;
        QVERIFY(WriteFile(home.filePath(QStringLiteral("merrowe.ini")), IniText()));
        QVERIFY(WriteFile(home.filePath(QStringLiteral("towers.dat")), SavedData()));
        QVERIFY(WriteFile(start.FilePath("towers.dat"), SavedData()));
        QVERIFY(WriteFile(start.FilePath("apt.dat.gz"), Gzipped(kAptDat)));
        std::ostringstream o, e;
        const WorkFolderChoice there{home.path().toStdString(), FolderReason::TessarinHome};
        const auto rc = RunImportCommand({"--import", "apt.dat.gz"}, there, "", o, e);
        QCOMPARE(rc, std::optional<int>(0));
        QVERIFY(
            ReadFile(home.filePath(QStringLiteral("towers.dat"))).contains(",RJAA,NARITA INTL,"));
        QCOMPARE(ReadFile(start.FilePath("towers.dat")), SavedData());
    }

    void otherCommandLinesAreNoImport() {
        std::ostringstream o, e;
        const WorkFolderChoice here{QDir::currentPath().toStdString(), FolderReason::CurrentFolder};
        QVERIFY(!RunImportCommand({}, here, "", o, e).has_value());
        QVERIFY(!RunImportCommand({"--something", "x"}, here, "", o, e).has_value());
        QVERIFY(o.str().empty() && e.str().empty());
    }

#ifdef TESSARIN_EXE
    // The program itself: the import needs no display and runs while a
    // window holds the single-instance lock.
    void programImportsWithoutDisplayBesideARunningWindow() {
        QTemporaryDir work;
        QTemporaryDir runtime;
        QVERIFY(WriteFile(work.filePath(QStringLiteral("merrowe.ini")), IniText()));
        QVERIFY(WriteFile(work.filePath(QStringLiteral("towers.dat")), SavedData()));
        QVERIFY(WriteFile(work.filePath(QStringLiteral("apt.dat.gz")), Gzipped(kAptDat)));
        const InstanceLock held =
            InstanceLock::Acquire(runtime.filePath(QStringLiteral("tessarin.lock")).toStdString());
        QCOMPARE(held.state(), InstanceLock::State::Acquired);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(work.path());
        p.start(QStringLiteral(TESSARIN_EXE),
                {QStringLiteral("--import"), QStringLiteral("apt.dat.gz")});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()),
                 QString::fromStdString(kDone).replace(QLatin1Char('\r'), QLatin1Char('\n')) +
                     QLatin1Char('\n'));
        QVERIFY(ReadFile(work.filePath(QStringLiteral("towers.dat")))
                    .contains(",RJAA,NARITA INTL,Deck 2\r\n"));
    }

    // The command line speaks the window's language, its details included:
    // the locale decides unless [INTERFACE] LANGUAGE does.
    void programImportSpeaksTheUsersLanguage_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("setting"); // LANGUAGE=, empty: no such key
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("said"); // standard error, %1 the work folder
        const QString cutEn = QStringLiteral(
            "The import failed.\nPlease check the data file.\n"
            "The gzip data is cut off before its end (perhaps a download that stopped).\n"
            "File: %1/cut.dat.gz\n");
        const QString cutJa = QStringLiteral(
            "ｲﾝﾎﾟｰﾄに失敗しました。\nﾃﾞｰﾀﾌｧｲﾙを確認して下さい。\n"
            "gzip ﾃﾞｰﾀが途中で切れています (ﾀﾞｳﾝﾛｰﾄﾞが途中で終わったのかもしれません)。\n"
            "ﾌｧｲﾙ: %1/cut.dat.gz\n");
        const QStringList cut{QStringLiteral("--import"), QStringLiteral("cut.dat.gz")};
        QTest::newRow("English locale") << "en_US.UTF-8"
                                        << "" << cut << 1 << cutEn;
        QTest::newRow("Japanese locale") << "ja_JP.UTF-8"
                                         << "" << cut << 1 << cutJa;
        QTest::newRow("the setting over the locale") << "ja_JP.UTF-8"
                                                     << "en" << cut << 1 << cutEn;
        const QStringList twr{QStringLiteral("--import"), QStringLiteral("RJAA.twr.xml")};
        QTest::newRow("refused twr.xml in English")
            << "en_US.UTF-8"
            << "" << twr << 1
            << QStringLiteral("The import failed.\nPlease check the data file.\n"
                              "Line 6: the value \"inf\" of lon is not a finite number.\n"
                              "File: %1/RJAA.twr.xml\n");
        QTest::newRow("refused twr.xml in Japanese")
            << "ja_JP.UTF-8"
            << "" << twr << 1
            << QStringLiteral("ｲﾝﾎﾟｰﾄに失敗しました。\nﾃﾞｰﾀﾌｧｲﾙを確認して下さい。\n"
                              "6 行目: lon の値「inf」が有限の数ではありません。\n"
                              "ﾌｧｲﾙ: %1/RJAA.twr.xml\n");
        QTest::newRow("usage in English") << "en_US.UTF-8"
                                          << "" << QStringList{QStringLiteral("--import")} << 2
                                          << QStringLiteral("Usage: tessarin --import FILE\n");
    }
    void programImportSpeaksTheUsersLanguage() {
        QFETCH(QString, lang);
        QFETCH(QString, setting);
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, said);
        QTemporaryDir work;
        QByteArray ini = IniText();
        if (!setting.isEmpty())
            ini.replace("[EOF]", "[INTERFACE]\r\nLANGUAGE=" + setting.toLatin1() + "\r\n[EOF]");
        QVERIFY(WriteFile(work.filePath(QStringLiteral("merrowe.ini")), ini));
        QVERIFY(WriteFile(work.filePath(QStringLiteral("towers.dat")), SavedData()));
        QVERIFY(WriteFile(work.filePath(QStringLiteral("cut.dat.gz")), Gzipped(kAptDat).left(5)));
        QVERIFY(WriteFile(work.filePath(QStringLiteral("RJAA.twr.xml")),
                          "<?xml version=\"1.0\"?>\n<PropertyList>\n <tower>\n  <twr>\n"
                          "   <lat>35.76</lat>\n   <lon>inf</lon>\n  </twr>\n </tower>\n"
                          "</PropertyList>\n"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE", "DISPLAY", "WAYLAND_DISPLAY",
                                 "QT_QPA_PLATFORM", "TESSARIN_HOME"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("LANG"), lang);
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(work.path());
        p.start(QStringLiteral(TESSARIN_EXE), args);
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), code);
        QCOMPARE(QString::fromUtf8(p.readAllStandardError()),
                 said.contains(QLatin1String("%1")) ? said.arg(QDir(work.path()).canonicalPath())
                                                    : said);
        QCOMPARE(ReadFile(work.filePath(QStringLiteral("towers.dat"))), SavedData());
    }
#endif
};

QTEST_MAIN(FlightGearImportTest)
#include "FlightGearImportTest.moc"
