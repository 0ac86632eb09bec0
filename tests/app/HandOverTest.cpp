// A later start hands over to the running Tessarin, which shows its window.
#include "MainHarness.h"
#include "TestIni.h"
#include "app/InstanceHandOver.h"
#include "app/InstanceLock.h"

#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <chrono>
#include <future>

using namespace tessarin;
using namespace tessarin::testing;

namespace {

// Asks from another thread, as another process would, while this thread's
// event loop lets the running side answer.
bool AskWhileServing(const std::string& path, int timeoutMs) {
    std::future<bool> asked = std::async(std::launch::async, [path, timeoutMs] {
        return AskRunningInstanceToShow(path, timeoutMs);
    });
    while (asked.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QTest::qWait(10);
    return asked.get();
}

} // namespace

class HandOverTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aMinimisedWindowIsShownAgain() {
        QTemporaryDir runtime;
        const std::string path = runtime.filePath(QStringLiteral("tessarin.socket")).toStdString();
        MainHarness h;
        QVERIFY(h.Start());
        h.window->showMinimized();
        QVERIFY(h.window->isMinimized());
        int shown = 0;
        InstanceHandOver handOver(path, [&] {
            ++shown;
            ShowAndRaise(*h.window);
        });
        QVERIFY(handOver.Listening());
        QVERIFY(AskWhileServing(path, 10000));
        QCOMPARE(shown, 1);
        QVERIFY(!h.window->isMinimized());
        QVERIFY(h.window->isVisible());
        // Every later start is answered, not only the first.
        QVERIFY(AskWhileServing(path, 10000));
        QCOMPARE(shown, 2);
    }

    void aCrashedRunsSocketFileIsReplaced() {
        QTemporaryDir runtime;
        const QString file = runtime.filePath(QStringLiteral("tessarin.socket"));
        QVERIFY(WriteFile(file, "left behind"));
        int shown = 0;
        InstanceHandOver handOver(file.toStdString(), [&] { ++shown; });
        QVERIFY2(handOver.Listening(), handOver.Error().c_str());
        QVERIFY(AskWhileServing(file.toStdString(), 10000));
        QCOMPARE(shown, 1);
    }

    void nobodyAnsweringIsNoHandOver() {
        QTemporaryDir runtime;
        const std::string path = runtime.filePath(QStringLiteral("tessarin.socket")).toStdString();
        QVERIFY(!AskRunningInstanceToShow(path, 200));
    }

    void anythingElseOnTheSocketShowsNothing() {
        QTemporaryDir runtime;
        const QString path = runtime.filePath(QStringLiteral("tessarin.socket"));
        int shown = 0;
        InstanceHandOver handOver(path.toStdString(), [&] { ++shown; });
        QLocalSocket other;
        other.connectToServer(path);
        QVERIFY(other.waitForConnected(5000));
        other.write("raise everything\n");
        QVERIFY(other.waitForBytesWritten(5000));
        QTRY_COMPARE_WITH_TIMEOUT(other.state(), QLocalSocket::UnconnectedState, 5000);
        QCOMPARE(shown, 0);
    }

#ifdef TESSARIN_EXE
    // The real program started while the first is still starting: the first
    // holds the lock but does not listen yet. The second keeps asking, is
    // answered once the first listens, shows it once and ends with 0 and
    // nothing on standard error. However late a busy machine lets the first
    // listen, the second's wait covers it.
    void aSecondStartWaitsForAFirstStillStarting() {
        QTemporaryDir work;
        QTemporaryDir runtime;
        QVERIFY(::chmod(runtime.path().toLocal8Bit().constData(), 0700) == 0);
        QVERIFY(WriteFile(work.filePath(QStringLiteral("merrowe.ini")), IniText()));
        const std::string lockPath =
            runtime.filePath(QStringLiteral("tessarin.lock")).toStdString();
        const InstanceLock first = InstanceLock::Acquire(lockPath);
        QCOMPARE(first.state(), InstanceLock::State::Acquired);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess second;
        second.setProcessEnvironment(env);
        second.setWorkingDirectory(work.path());
        second.start(QStringLiteral(TESSARIN_EXE), {});
        QVERIFY(second.waitForStarted());
        QTest::qWait(300);

        int shown = 0;
        InstanceHandOver handOver(HandOverPath(lockPath), [&] { ++shown; });
        QVERIFY2(handOver.Listening(), handOver.Error().c_str());
        QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 60000);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(second.readAllStandardError(), QByteArray());
        QCOMPARE(shown, 1);
    }
#endif

    void theSocketLiesBesideTheLock() {
        QCOMPARE(HandOverPath("/run/user/1000/tessarin.lock"),
                 std::string("/run/user/1000/tessarin.socket"));
        QCOMPARE(HandOverPath("/tmp/tessarin-1000/tessarin.lock"),
                 std::string("/tmp/tessarin-1000/tessarin.socket"));
    }
};

QTEST_MAIN(HandOverTest)
#include "HandOverTest.moc"
