#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <unistd.h>

namespace {

// Port the demo simulator listens on when scripts/run starts it.
constexpr quint16 kDemoPort = 5401;

} // namespace

class RunScriptTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void takenPortStopsBeforeTessarinStarts() {
        // Taken by us, or already by another program: either way taken.
        QTcpServer squatter;
        squatter.listen(QHostAddress::LocalHost, kDemoPort);

        QTemporaryDir home;
        QVERIFY(home.isValid());
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("TESSARIN_HOME"), home.filePath(QStringLiteral("work")));
        env.insert(QStringLiteral("TESSARIN_BUILD_DIR"), QStringLiteral(TESSARIN_BUILD_DIR));
        // A display is all the script asks for; the programs draw offscreen.
        env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":none"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("TESSARIN_NO_DEMOSIM"));
        run.setProcessEnvironment(env);
        // Its own process group, so that whatever it started can be stopped.
        run.setChildProcessModifier([] { ::setsid(); });
        run.start(QStringLiteral("/bin/sh"), {QStringLiteral(TESSARIN_SOURCE_DIR "/scripts/run")});
        QVERIFY(run.waitForStarted());
        const bool ended = run.waitForFinished(120000);
        if (!ended) {
            ::kill(-static_cast<pid_t>(run.processId()), SIGKILL);
            run.waitForFinished();
        }
        const QString err = QString::fromLocal8Bit(run.readAllStandardError());
        QVERIFY2(ended,
                 qPrintable(QStringLiteral("scripts/run went on (Tessarin was started): ") + err));
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        QVERIFY(run.exitCode() != 0);
        QVERIFY2(err.contains(QStringLiteral("tessarin-demosim: cannot listen on 127.0.0.1:5401: "
                                             "The bound address is already in use")),
                 qPrintable(err));
        QVERIFY2(err.contains(QStringLiteral(
                     "scripts/run: the demo simulator did not start, so Tessarin is not "
                     "started either.")),
                 qPrintable(err));
    }
};

QTEST_GUILESS_MAIN(RunScriptTest)
#include "RunScriptTest.moc"
