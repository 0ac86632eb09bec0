#include "app/InstanceLock.h"
#include "TestIni.h"
#include "tests/support/Xvfb.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tessarin;
using State = InstanceLock::State;

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        qputenv(name, value);
    }
    ~ScopedEnv() {
        if (had_) {
            qputenv(name_, old_);
        } else {
            qunsetenv(name_);
        }
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

#ifdef TESSARIN_EXE
// The top-level window (a child of the root, no window manager runs) whose
// _NET_WM_PID is pid, once it is mapped; 0 when none shows within 90 s (a
// sanitizer build on a busy machine starts slowly).
xcb_window_t WaitForTopLevelOf(xcb_connection_t* c, qint64 pid) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const char name[] = "_NET_WM_PID";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
    if (!atom)
        return 0;
    const xcb_atom_t pidAtom = atom->atom;
    std::free(atom);
    for (int round = 0; round < 900; ++round) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
        xcb_window_t found = 0;
        for (int i = 0; tree && i < xcb_query_tree_children_length(tree) && !found; ++i) {
            const xcb_window_t w = xcb_query_tree_children(tree)[i];
            xcb_get_property_reply_t* p = xcb_get_property_reply(
                c, xcb_get_property(c, 0, w, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
            xcb_get_window_attributes_reply_t* a =
                xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
            if (p && a && xcb_get_property_value_length(p) == 4 &&
                *static_cast<std::uint32_t*>(xcb_get_property_value(p)) == pid &&
                a->map_state == XCB_MAP_STATE_VIEWABLE)
                found = w;
            std::free(p);
            std::free(a);
        }
        std::free(tree);
        if (found)
            return found;
        QTest::qWait(100);
    }
    return 0;
}
#endif

} // namespace

class InstanceLockTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void secondLockOnTheSameFileIsRefused() {
        QTemporaryDir dir;
        const std::string path = dir.filePath(QStringLiteral("tessarin.lock")).toStdString();
        InstanceLock first = InstanceLock::Acquire(path);
        QCOMPARE(first.state(), State::Acquired);
        InstanceLock second = InstanceLock::Acquire(path);
        QCOMPARE(second.state(), State::HeldElsewhere);
        QVERIFY(second.error().empty());
    }

    void lockIsReleasedWithItsOwner() {
        QTemporaryDir dir;
        const std::string path = dir.filePath(QStringLiteral("tessarin.lock")).toStdString();
        {
            InstanceLock first = InstanceLock::Acquire(path);
            QCOMPARE(first.state(), State::Acquired);
            InstanceLock moved = std::move(first);
            QCOMPARE(moved.state(), State::Acquired);
            QCOMPARE(InstanceLock::Acquire(path).state(), State::HeldElsewhere);
        }
        // The file stays behind; it does not block the next start.
        QVERIFY(QFile::exists(QString::fromStdString(path)));
        QCOMPARE(InstanceLock::Acquire(path).state(), State::Acquired);
    }

    void lockOfACrashedProcessIsFree() {
        QTemporaryDir dir;
        const std::string path = dir.filePath(QStringLiteral("tessarin.lock")).toStdString();
        int ready[2];
        QVERIFY(::pipe(ready) == 0);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            InstanceLock held = InstanceLock::Acquire(path);
            const char c = held.state() == State::Acquired ? 'y' : 'n';
            (void)!::write(ready[1], &c, 1);
            ::pause(); // until killed
            ::_exit(0);
        }
        ::close(ready[1]);
        char c = 0;
        QCOMPARE(::read(ready[0], &c, 1), ssize_t(1));
        ::close(ready[0]);
        QCOMPARE(c, 'y');
        QCOMPARE(InstanceLock::Acquire(path).state(), State::HeldElsewhere);
        ::kill(child, SIGKILL);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status));
        QCOMPARE(InstanceLock::Acquire(path).state(), State::Acquired);
    }

    void unusableFileGivesNoLock() {
        QCOMPARE(InstanceLock::Acquire("").state(), State::Unavailable);
        QTemporaryDir dir;
        const InstanceLock lock = InstanceLock::Acquire(
            dir.filePath(QStringLiteral("missing/tessarin.lock")).toStdString());
        QCOMPARE(lock.state(), State::Unavailable);
        QVERIFY(!lock.error().empty());
    }

    void symlinkedLockFileIsNotFollowed() {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("elsewhere"));
        QVERIFY(testing::WriteFile(target, "keep"));
        const QString link = dir.filePath(QStringLiteral("tessarin.lock"));
        QVERIFY(QFile::link(target, link));
        QCOMPARE(InstanceLock::Acquire(link.toStdString()).state(), State::Unavailable);
        QCOMPARE(testing::ReadFile(target), QByteArray("keep"));
    }

    void privateFolder_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("usable");
        QTest::newRow("created fresh") << "missing" << true;
        QTest::newRow("own folder 0700") << "private" << true;
        QTest::newRow("folder open to others") << "open" << false;
        QTest::newRow("a file") << "file" << false;
        QTest::newRow("a symlink to a folder") << "symlink" << false;
    }
    void privateFolder() {
        QFETCH(QString, kind);
        QFETCH(bool, usable);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("tessarin-test"));
        if (kind == "private" || kind == "open") {
            QVERIFY(::mkdir(folder.toLocal8Bit().constData(), 0700) == 0);
            QVERIFY(::chmod(folder.toLocal8Bit().constData(), kind == "open" ? 0777 : 0700) == 0);
        } else if (kind == "file") {
            QVERIFY(testing::WriteFile(folder, "x"));
        } else if (kind == "symlink") {
            QVERIFY(QFile::link(dir.path(), folder));
        }
        QCOMPARE(EnsurePrivateFolder(folder.toStdString(), ::getuid()), usable);
        if (kind == "missing") {
            struct stat st {};
            QVERIFY(::lstat(folder.toLocal8Bit().constData(), &st) == 0);
            QCOMPARE(st.st_mode & 0777, 0700u);
        }
    }

    void foldersOtherUsersOwnAreRefused() {
        QTemporaryDir dir;
        QVERIFY(::chmod(dir.path().toLocal8Bit().constData(), 0700) == 0);
        QVERIFY(!EnsurePrivateFolder(dir.path().toStdString(), ::getuid() + 1));
    }

    void lockPathFollowsTheRuntimeFolder() {
        {
            ScopedEnv env("XDG_RUNTIME_DIR", "/run/user/4242");
            QCOMPARE(InstanceLockPath(), std::string("/run/user/4242/tessarin.lock"));
        }
        {
            // A relative runtime folder is not trusted: the private /tmp folder is used.
            ScopedEnv env("XDG_RUNTIME_DIR", "relative/run");
            const std::string expected = FallbackLockFolder("/tmp", ::getuid()) + "/tessarin.lock";
            QCOMPARE(InstanceLockPath(), expected);
        }
        QCOMPARE(FallbackLockFolder("/tmp", 1000), std::string("/tmp/tessarin-1000"));
    }

#ifdef TESSARIN_EXE
    // The real program: a second start hands over to the first (which says
    // it has shown its window: nothing on standard error) and ends with 0;
    // after the first is killed the next start gets the lock.
    void secondProgramEndsSilently() {
        QTemporaryDir work;
        QTemporaryDir runtime;
        QVERIFY(::chmod(runtime.path().toLocal8Bit().constData(), 0700) == 0);
        QVERIFY(
            testing::WriteFile(work.filePath(QStringLiteral("merrowe.ini")), testing::IniText()));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        const std::string lockPath =
            runtime.filePath(QStringLiteral("tessarin.lock")).toStdString();

        QProcess first;
        first.setProcessEnvironment(env);
        first.setWorkingDirectory(work.path());
        first.start(QStringLiteral(TESSARIN_EXE), {});
        QVERIFY(first.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(InstanceLock::Acquire(lockPath).state() == State::HeldElsewhere,
                                 20000);

        QProcess second;
        second.setProcessEnvironment(env);
        second.setWorkingDirectory(work.path());
        second.start(QStringLiteral(TESSARIN_EXE), {});
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(second.readAllStandardOutput().isEmpty());
        QVERIFY(second.readAllStandardError().isEmpty());
        QCOMPARE(first.state(), QProcess::Running);

        first.kill();
        QVERIFY(first.waitForFinished(20000));
        QCOMPARE(InstanceLock::Acquire(lockPath).state(), State::Acquired);
    }

    // The real program on an X server of its own: its window destroyed from
    // outside (as `xdotool windowclose` does) ends it as the close box would,
    // settings written and the lock given up for the next start.
    void destroyedWindowEndsTheProgram() {
        testsupport::Xvfb server;
        QVERIFY2(!server.display().empty(), "no Xvfb: scripts/setup installs it");
        QTemporaryDir work;
        QTemporaryDir runtime;
        QVERIFY(::chmod(runtime.path().toLocal8Bit().constData(), 0700) == 0);
        const QString ini = work.filePath(QStringLiteral("merrowe.ini"));
        QVERIFY(testing::WriteFile(ini, testing::IniText()));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), QString::fromStdString(server.display()));
        // Under AddressSanitizer: libxkbcommon-x11, which Qt's X11 platform
        // starts with, hands strndup a buffer that is not NUL-terminated,
        // which the strict string checks stop at once.
        if (env.contains(QStringLiteral("ASAN_OPTIONS"))) {
            env.insert(QStringLiteral("ASAN_OPTIONS"),
                       env.value(QStringLiteral("ASAN_OPTIONS")) +
                           QStringLiteral(":strict_string_checks=0"));
        }
        const std::string lockPath =
            runtime.filePath(QStringLiteral("tessarin.lock")).toStdString();
        struct stat before {};
        QVERIFY(::stat(ini.toLocal8Bit().constData(), &before) == 0);

        QProcess program;
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(work.path());
        program.start(QStringLiteral(TESSARIN_EXE), {});
        QVERIFY(program.waitForStarted());
        const std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> c(
            xcb_connect(server.display().c_str(), nullptr), xcb_disconnect);
        QVERIFY(!xcb_connection_has_error(c.get()));
        const xcb_window_t window = WaitForTopLevelOf(c.get(), program.processId());
        if (window == 0)
            program.kill();
        QVERIFY2(window != 0, qPrintable(QStringLiteral("the main window never showed: ") +
                                         QString::fromLocal8Bit(program.readAllStandardError())));
        // Checked, so that the server has done it before this client goes.
        xcb_generic_error_t* refused =
            xcb_request_check(c.get(), xcb_destroy_window_checked(c.get(), window));
        std::free(refused);
        QVERIFY(refused == nullptr);

        const bool ended = program.waitForFinished(60000);
        if (!ended)
            program.kill();
        QVERIFY2(ended, "Tessarin ran on without its window");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        // The settings file was written anew (the writer replaces it by a new file).
        struct stat after {};
        QVERIFY(::stat(ini.toLocal8Bit().constData(), &after) == 0);
        QVERIFY(after.st_ino != before.st_ino);
        QCOMPARE(InstanceLock::Acquire(lockPath).state(), State::Acquired);
    }
#endif
};

QTEST_GUILESS_MAIN(InstanceLockTest)
#include "InstanceLockTest.moc"
