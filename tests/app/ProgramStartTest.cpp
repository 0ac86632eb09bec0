#include "TestIni.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// The built program as a user starts it: --version and --help on a terminal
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
    void infoOptionsNeedNoDisplay_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("expected");
        QTest::newRow("version") << "--version"
                                 << "Tessarin 1.01.0004\n";
        QTest::newRow("help") << "--help"
                              << "Usage: tessarin";
    }
    void infoOptionsNeedNoDisplay() {
        QFETCH(QString, option);
        QFETCH(QString, expected);
        FreshUser user;
        QProcess p;
        p.setProcessEnvironment(user.Environment(false));
        p.setWorkingDirectory(user.start);
        p.start(kProgram, {option});
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(out.startsWith(expected), qPrintable(out));
        QCOMPARE(p.readAllStandardError(), QByteArray());
        if (option == QLatin1String("--help"))
            QVERIFY2(out.contains(user.work), qPrintable(out));
        // Only an answer: nothing is created.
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
