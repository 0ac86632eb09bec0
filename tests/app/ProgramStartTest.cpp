#include "TestIni.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// The built program as a user starts it: its command line on a terminal
// without a display, and the working folder of a fresh home.
namespace {

using tessarin::testing::ReadFile;
using tessarin::testing::WriteFile;

const QString kProgram = QStringLiteral(TESSARIN_EXE);
const QString kDist = QStringLiteral(TESSARIN_DIST_DIR);

// A user with an empty home, started in an empty folder: no XDG_DATA_HOME, no
// TESSARIN_HOME, a runtime folder of its own for the single-instance lock.
struct FreshUser {
    QTemporaryDir root;
    QString home = root.filePath(QStringLiteral("home"));
    QString start = root.filePath(QStringLiteral("start"));
    QString runtime = root.filePath(QStringLiteral("run"));
    QString work = home + QStringLiteral("/.local/share/tessarin");

    FreshUser() {
        QDir().mkpath(home);
        QDir().mkpath(start);
        QDir().mkpath(runtime);
        ::chmod(runtime.toLocal8Bit().constData(), 0700);
    }

    // The desktop's language is `lang` alone, whatever the test runs under.
    QProcessEnvironment Environment(bool display, const QString& lang = QStringLiteral("C")) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_DATA_HOME",
                                 "TESSARIN_HOME", "LC_ALL", "LC_MESSAGES", "LANGUAGE"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("LANG"), lang);
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        if (display)
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }
};

// True once the running process works in folder (which it enters only
// after filling it).
bool WorksIn(const QProcess& process, const QString& folder) {
    const QString wanted = QFileInfo(folder).canonicalFilePath();
    const QString cwd =
        QFileInfo(QStringLiteral("/proc/%1/cwd").arg(process.processId())).symLinkTarget();
    return !wanted.isEmpty() && cwd == wanted;
}

} // namespace

class ProgramStartTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The command line answers on the terminal in the interface's language
    // and makes no window: there is no display, and Qt is told to use X, so
    // a start that made one would abort with Qt's own complaint.
    void commandLineAnswers_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("setting"); // LANGUAGE= of a merrowe.ini in the start folder
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("toError"); // else the standard output
        QTest::addColumn<QString>("said"); // %1 the work folder, %2 the start folder
        QTest::addColumn<bool>("touchesNothing");

        const QString usageJa = QStringLiteral("使い方: tessarin [--help | --version]\n"
                                               "        tessarin --import ｲﾝﾎﾟｰﾄするﾌｧｲﾙ\n");
        const QString usageEn = QStringLiteral("Usage: tessarin [--help | --version]\n"
                                               "       tessarin --import FILE\n");
        const QString moreJa = QStringLiteral("詳しくは tessarin --help を見てください。\n");
        const QString moreEn = QStringLiteral("Try \"tessarin --help\" for more.\n");
        const auto wrongJa = [&](const char* first) {
            return QString::fromUtf8(first) + usageJa + moreJa;
        };
        const auto wrongEn = [&](const char* first) {
            return QString::fromUtf8(first) + usageEn + moreEn;
        };
        const QStringList bogus{QStringLiteral("--bogus")};
        const QString ja = QStringLiteral("ja_JP.UTF-8");
        const QString en = QStringLiteral("en_US.UTF-8");
        const QString none = QStringLiteral("C");

        QTest::newRow("unknown option, Japanese")
            << ja << "" << bogus << 2 << true
            << wrongJa("tessarin: --bogus というｵﾌﾟｼｮﾝはありません\n") << true;
        QTest::newRow("unknown option, English")
            << en << "" << bogus << 2 << true << wrongEn("tessarin: unknown option --bogus\n")
            << true;
        QTest::newRow("unknown option, no language set: Japanese")
            << none << "" << bogus << 2 << true
            << wrongJa("tessarin: --bogus というｵﾌﾟｼｮﾝはありません\n") << true;
        QTest::newRow("the setting over the locale")
            << en << "ja" << bogus << 2 << true
            << wrongJa("tessarin: --bogus というｵﾌﾟｼｮﾝはありません\n") << true;
        QTest::newRow("Qt's option without its value, Japanese")
            << ja << "" << QStringList{QStringLiteral("-platform")} << 2 << true
            << wrongJa("tessarin: -platform の後に値がありません\n") << true;
        QTest::newRow("Qt's option without its value, English")
            << en << "" << QStringList{QStringLiteral("-style")} << 2 << true
            << wrongEn("tessarin: -style needs a value\n") << true;
        QTest::newRow("a stray word, Japanese")
            << ja << "" << QStringList{QStringLiteral("towers.dat")} << 2 << true
            << wrongJa("tessarin: 余分な引数です: towers.dat\n") << true;
        QTest::newRow("a stray word, English")
            << en << "" << QStringList{QStringLiteral("towers.dat")} << 2 << true
            << wrongEn("tessarin: unexpected argument towers.dat\n") << true;
        const QStringList late{QStringLiteral("-platform"), QStringLiteral("offscreen"),
                               QStringLiteral("--import"), QStringLiteral("a.dat")};
        QTest::newRow("import not first, Japanese")
            << ja << "" << late << 2 << true
            << wrongJa("tessarin: --import は最初の引数にしてください\n") << true;
        QTest::newRow("import not first, English")
            << en << "" << late << 2 << true
            << wrongEn("tessarin: --import must be the first argument\n") << true;
        // The import's own usage; it enters the work folder first.
        QTest::newRow("import without its file, Japanese")
            << ja << "" << QStringList{QStringLiteral("--import")} << 2 << true
            << QStringLiteral("使い方: tessarin --import ｲﾝﾎﾟｰﾄするﾌｧｲﾙ\n") << false;
        QTest::newRow("import without its file, English")
            << en << "" << QStringList{QStringLiteral("--import")} << 2 << true
            << QStringLiteral("Usage: tessarin --import FILE\n") << false;

        QTest::newRow("version, Japanese") << ja << "" << QStringList{QStringLiteral("--version")}
                                           << 0 << false << "Tessarin 1.01.0004\n"
                                           << true;
        QTest::newRow("version, English") << en << "" << QStringList{QStringLiteral("--version")}
                                          << 0 << false << "Tessarin 1.01.0004\n"
                                          << true;

        const QString helpJa =
            usageJa +
            QStringLiteral(
                "\n"
                "Tessarin はﾀﾜｰﾋﾞｭｰの地点のﾃﾞｰﾀﾍﾞｰｽを持ち、FlightGear のﾌﾟﾛﾊﾟﾃｨ ﾌﾟﾛﾄｺﾙを話す\n"
                "ﾌﾗｲﾄｼﾐｭﾚｰﾀ (FlightGear、または tessarin-demosim) のﾀﾜｰﾋﾞｭｰを動かします。\n"
                "\n"
                "ｵﾌﾟｼｮﾝ:\n"
                "  -h, --help     この説明を表示して終わります\n"
                "  --version      ﾊﾞｰｼﾞｮﾝを表示して終わります\n"
                "  --import ﾌｧｲﾙ  ﾌｧｲﾙをﾀﾜｰﾃﾞｰﾀﾌｧｲﾙにｲﾝﾎﾟｰﾄして終わります: ﾀﾜｰ ｲﾝﾎﾟｰﾄ ﾌｧｲﾙ、\n"
                "                 FlightGear の apt.dat(.gz)、または TerraSync の Airports\n"
                "                 ﾌｫﾙﾀﾞの twr.xml (そのﾌｫﾙﾀﾞのすべての twr.xml)\n"
                "Qt のｵﾌﾟｼｮﾝ (-platform 名前、-style 名前 など) は Qt に渡します。\n"
                "\n"
                "Tessarin は 1 つのﾌｫﾙﾀﾞで動き、そこで merrowe.ini (設定) と merrowe.ini が\n"
                "指すﾀﾜｰﾃﾞｰﾀﾌｧｲﾙを読み書きします:\n"
                "  1. 現在のﾌｫﾙﾀﾞ (merrowe.ini があるとき。持ち運べるｺﾋﾟｰ)\n"
                "  2. なければ $TESSARIN_HOME (設定されているとき)\n"
                "  3. なければ $XDG_DATA_HOME/tessarin (既定は ~/.local/share/tessarin)\n"
                "merrowe.ini のないﾌｫﾙﾀﾞには、最初の起動のときにｲﾝｽﾄｰﾙされた merrowe.ini と\n"
                "towers.dat をｺﾋﾟｰします。すでにあるﾌｧｲﾙを置き換えることはありません。\n"
                "\n"
                "いま起動すると Tessarin が使うﾌｫﾙﾀﾞ:\n");
        const QString helpEn =
            usageEn +
            QStringLiteral(
                "\n"
                "Tessarin keeps a database of tower-view spots and moves the tower view of a\n"
                "flight simulator that speaks FlightGear's property protocol (FlightGear, or\n"
                "tessarin-demosim).\n"
                "\n"
                "Options:\n"
                "  -h, --help     show this help and end\n"
                "  --version      show the version and end\n"
                "  --import FILE  import FILE into the tower data file and end: a tower\n"
                "                 import file, FlightGear's apt.dat(.gz), or a twr.xml of a\n"
                "                 TerraSync Airports folder (all the folder's twr.xml files)\n"
                "Qt's own options (such as -platform NAME or -style NAME) are passed to Qt.\n"
                "\n"
                "Tessarin works in one folder, where it reads and writes merrowe.ini (the\n"
                "settings) and the tower data file merrowe.ini names:\n"
                "  1. the current folder, when it holds merrowe.ini (a portable copy);\n"
                "  2. else $TESSARIN_HOME, when it is set;\n"
                "  3. else $XDG_DATA_HOME/tessarin (by default ~/.local/share/tessarin).\n"
                "A folder without merrowe.ini gets copies of the installed merrowe.ini and\n"
                "towers.dat at the first start; files already there are never replaced.\n"
                "\n"
                "Started now, Tessarin would work in:\n");
        const QStringList help{QStringLiteral("--help")};
        QTest::newRow("help, Japanese")
            << ja << "" << help << 0 << false
            << helpJa + QStringLiteral("  %1\n  (現在のﾌｫﾙﾀﾞに merrowe.ini がありません。既定の "
                                       "~/.local/share/tessarin)\n")
            << true;
        QTest::newRow("help, no language set: Japanese")
            << none << "" << help << 0 << false
            << helpJa + QStringLiteral("  %1\n  (現在のﾌｫﾙﾀﾞに merrowe.ini がありません。既定の "
                                       "~/.local/share/tessarin)\n")
            << true;
        QTest::newRow("help, English")
            << en << "" << help << 0 << false
            << helpEn + QStringLiteral("  %1\n  (the current folder holds no merrowe.ini; the "
                                       "default ~/.local/share/tessarin)\n")
            << true;
        // The start folder's settings make it the work folder and choose the language.
        QTest::newRow("help, English by the setting")
            << ja << "en" << help << 0 << false
            << helpEn + QStringLiteral("  %2\n  (the current folder holds merrowe.ini)\n") << true;
    }
    void commandLineAnswers() {
        QFETCH(QString, lang);
        QFETCH(QString, setting);
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(bool, toError);
        QFETCH(QString, said);
        QFETCH(bool, touchesNothing);
        FreshUser user;
        if (!setting.isEmpty()) {
            QByteArray ini = tessarin::testing::IniText();
            ini.replace("[EOF]", "[INTERFACE]\r\nLANGUAGE=" + setting.toLatin1() + "\r\n[EOF]");
            QVERIFY(WriteFile(user.start + QStringLiteral("/merrowe.ini"), ini));
        }
        QProcessEnvironment env = user.Environment(false);
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("LANG"), lang);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(user.start);
        p.start(kProgram, args);
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), status);
        const QString expected =
            QString(said)
                .replace(QLatin1String("%1"), user.work)
                .replace(QLatin1String("%2"), QDir(user.start).canonicalPath());
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(toError ? err : out, expected);
        QCOMPARE(toError ? out : err, QString());
        // Only an answer: nothing is created.
        if (touchesNothing)
            QVERIFY(!QFileInfo::exists(user.work));
    }

    void helpNamesAStartFolderWithSettings() {
        FreshUser user;
        QVERIFY(
            WriteFile(user.start + QStringLiteral("/merrowe.ini"), tessarin::testing::IniText()));
        QProcess p;
        p.setProcessEnvironment(user.Environment(false));
        p.setWorkingDirectory(user.start);
        p.start(kProgram, {QStringLiteral("--help")});
        QVERIFY(p.waitForFinished(20000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(out.contains(QStringLiteral("\n  ") + QDir(user.start).canonicalPath() +
                              QStringLiteral("\n")),
                 qPrintable(out));
    }

    void freshHomeGetsItsFolderAndKeepsEdits_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("defaults"); // below dist/
        QTest::newRow("Japanese desktop") << "ja_JP.UTF-8"
                                          << "";
        QTest::newRow("no language set") << "C"
                                         << "";
        QTest::newRow("English desktop") << "en_US.UTF-8"
                                         << "/en";
        QTest::newRow("German desktop, English interface") << "de_DE.UTF-8"
                                                           << "/en";
    }
    // The first start fills ~/.local/share/tessarin with the installed
    // defaults, in English (comments, sample spots) when the interface is
    // English; the second finds the user's edited files and keeps them.
    void freshHomeGetsItsFolderAndKeepsEdits() {
        QFETCH(QString, lang);
        QFETCH(QString, defaults);
        FreshUser user;
        const QProcessEnvironment env = user.Environment(true, lang);
        const QString ini = user.work + QStringLiteral("/merrowe.ini");
        const QString towers = user.work + QStringLiteral("/towers.dat");

        QProcess first;
        first.setProcessEnvironment(env);
        first.setWorkingDirectory(user.start);
        first.start(kProgram, {});
        QVERIFY(first.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(WorksIn(first, user.work), 20000);
        QCOMPARE(ReadFile(ini), ReadFile(kDist + defaults + QStringLiteral("/merrowe.ini")));
        QCOMPARE(ReadFile(towers), ReadFile(kDist + defaults + QStringLiteral("/towers.dat")));
        QCOMPARE(QFileInfo(user.work).permissions() & 0x0077, QFileDevice::Permissions());
        QCOMPARE(QDir(user.start).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList());
        first.kill();
        QVERIFY(first.waitForFinished(20000));

        const QByteArray editedTowers = ReadFile(towers).left(200);
        QVERIFY(WriteFile(towers, editedTowers));
        const QByteArray keptIni = ReadFile(ini) + "; mine\r\n";
        QVERIFY(WriteFile(ini, keptIni));

        QProcess second;
        second.setProcessEnvironment(env);
        second.setWorkingDirectory(user.start);
        second.start(kProgram, {});
        QVERIFY(second.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(WorksIn(second, user.work), 20000);
        QCOMPARE(second.state(), QProcess::Running);
        QCOMPARE(ReadFile(towers), editedTowers);
        QCOMPARE(ReadFile(ini), keptIni);
        QCOMPARE(QDir(user.work).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
                 QStringList({QStringLiteral("merrowe.ini"), QStringLiteral("towers.dat")}));
        second.kill();
        QVERIFY(second.waitForFinished(20000));
    }
};

QTEST_GUILESS_MAIN(ProgramStartTest)
#include "ProgramStartTest.moc"
