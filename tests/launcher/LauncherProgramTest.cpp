// The built tessarin-flightgear as a user runs it: the port of the user's
// settings, the argument vector FlightGear gets, and its stage lines against
// a property server that comes up, loads and flies.
#include "tests/sim/LinkTestSupport.h"
#include "tests/support/Files.h"
#include "tests/support/TempFolder.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>

using namespace tessarin::testing;
using tessarin::testsupport::ReadFile;
using tessarin::testsupport::TempFolder;
using tessarin::testsupport::WriteFile;
using namespace std::chrono_literals;

namespace {

// Stands in for fgfs: writes its renderer and its arguments one a line, then
// waits to be ended.
constexpr const char* kFakeFgfs =
    "#!/bin/sh\nprintf '%s\\n' \"GALLIUM_DRIVER=$GALLIUM_DRIVER\" \"$@\" "
    "> \"$FAKE_FGFS_ARGS.part\"\n"
    "mv \"$FAKE_FGFS_ARGS.part\" \"$FAKE_FGFS_ARGS\"\nexec sleep 600\n";

std::string Settings(int port) {
    return "[DATAFILE]\r\nFILENAME=towers.dat\r\n[SIMULATOR]\r\nHOST=127.0.0.1\r\nPORT=" +
           std::to_string(port) + "\r\nTIMEOUT=30000\r\n[EOF]\r\n";
}

class LauncherProgram : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureCoreApplication();
        WriteFile(folder.Path("fgfs"), kFakeFgfs);
        ::chmod(folder.Path("fgfs").c_str(), 0755);
        std::filesystem::create_directories(folder.Path("home"));
        std::filesystem::create_directories(folder.Path("work"));
    }

    void Start(const QStringList& args, const std::string& workFolder) {
        QProcessEnvironment env;
        env.insert("PATH", "/usr/bin:/bin");
        env.insert("HOME", QString::fromStdString(folder.Path("home")));
        env.insert("DISPLAY", ":97");
        // A session bus is there: fgfs runs as it is. Software rendering
        // whatever this machine has.
        env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
        env.insert("LIBGL_ALWAYS_SOFTWARE", "1");
        env.insert("FGFS", QString::fromStdString(folder.Path("fgfs")));
        env.insert("FG_ROOT", QString::fromStdString(folder.Path("nodata")));
        env.insert("FAKE_FGFS_ARGS", QString::fromStdString(folder.Path("args")));
        launcher.setProcessEnvironment(env);
        launcher.setWorkingDirectory(QString::fromStdString(workFolder));
        launcher.setProcessChannelMode(QProcess::SeparateChannels);
        launcher.start(TESSARIN_LAUNCHER, args);
        ASSERT_TRUE(launcher.waitForStarted(5000));
    }

    // The next line of its standard output, by the deadline.
    std::string NextLine() {
        WaitUntil(
            [&] { return launcher.canReadLine() || launcher.state() == QProcess::NotRunning; },
            10000ms);
        return launcher.readLine().trimmed().toStdString();
    }

    std::vector<std::string> FgfsArgs() {
        WaitUntil([&] { return std::filesystem::exists(folder.Path("args")); }, 5000ms);
        std::vector<std::string> out;
        std::string all = ReadFile(folder.Path("args"));
        std::size_t start = 0, lf;
        while ((lf = all.find('\n', start)) != std::string::npos) {
            out.push_back(all.substr(start, lf - start));
            start = lf + 1;
        }
        return out;
    }

    bool Finished() {
        return WaitUntil([&] { return launcher.state() == QProcess::NotRunning; }, 10000ms);
    }

    void TearDown() override {
        if (launcher.state() != QProcess::NotRunning) {
            ::kill(static_cast<pid_t>(launcher.processId()), SIGTERM);
            launcher.waitForFinished(10000);
        }
    }

    TempFolder folder{"launcher-program"};
    QProcess launcher;
};

TEST_F(LauncherProgram, StartsFgfsOnTheSettingsPortAndTellsEachStage) {
    FakePropertyServer fg;
    // Held until the server listens on it, so that nothing else takes it.
    HeldLoopbackPort held;
    ASSERT_NE(held.port(), 0);
    const quint16 port = held.port();
    WriteFile(folder.Path("work/merrowe.ini"), Settings(port));
    // Started in the folder that holds merrowe.ini, as Tessarin's menu does.
    Start({"--airport=BIKF", "--timeofday=dusk", "--prop:/sim/description=a b; $(x)"},
          folder.Path("work"));

    const std::string starting = NextLine();
    EXPECT_EQ(starting.rfind("tessarin-flightgear: starting (0 s): ", 0), 0u) << starting;
    const std::vector<std::string> args = FgfsArgs();
    const std::string addon = std::string(TESSARIN_BUILD_DIR) + "/share/tessarin/flightgear-addon";
    const std::vector<std::string> want = {"GALLIUM_DRIVER=softpipe",
                                           "--timeofday=dusk",
                                           "--prop:/sim/description=a b; $(x)",
                                           "--disable-random-objects",
                                           "--disable-random-vegetation",
                                           "--disable-random-buildings",
                                           "--disable-clouds",
                                           "--disable-clouds3d",
                                           "--fog-fastest",
                                           "--disable-ai-models",
                                           "--disable-ai-traffic",
                                           "--prop:/sim/rendering/shader-effects=false",
                                           "--geometry=640x480",
                                           "--aircraft=ufo",
                                           "--airport=BIKF",
                                           "--addon=" + addon,
                                           "--telnet=socket,bi,30,127.0.0.1," +
                                               std::to_string(port) + ",tcp"};
    EXPECT_EQ(args, want);

    fg.values["/sim/startup/splash-progress-text"] = "loading scenery";
    fg.values["/sim/sceneryloaded"] = "false";
    fg.values["/sim/fdm-initialized"] = "false";
    ASSERT_TRUE(fg.listen(held));
    const std::string loading = NextLine();
    EXPECT_TRUE(loading.starts_with("tessarin-flightgear: loading scenery (")) << loading;
    EXPECT_TRUE(loading.ends_with(" s): loading scenery")) << loading;

    fg.values["/sim/sceneryloaded"] = "true";
    fg.values["/sim/fdm-initialized"] = "true";
    const std::string ready = NextLine();
    EXPECT_TRUE(ready.starts_with("tessarin-flightgear: ready (")) << ready;

    // Ending the launcher ends FlightGear with it, and says so.
    ::kill(static_cast<pid_t>(launcher.processId()), SIGTERM);
    const std::string ended = NextLine();
    EXPECT_TRUE(ended.starts_with("tessarin-flightgear: ended (")) << ended;
    ASSERT_TRUE(Finished());
    EXPECT_NE(launcher.exitCode(), 0);
}

TEST_F(LauncherProgram, WithoutSettingsUsesTheInstalledOnes) {
    // No merrowe.ini anywhere the user has one: the installed default (5401).
    PlainClient probe;
    if (probe.connectTo(5401, 500ms))
        GTEST_SKIP() << "something listens on 5401 here, the default port";
    Start({"--aircraft", "c172p"}, folder.Path("work"));
    NextLine();
    const std::vector<std::string> args = FgfsArgs();
    ASSERT_FALSE(args.empty());
    EXPECT_EQ(args.back(), "--telnet=socket,bi,30,127.0.0.1,5401,tcp");
    EXPECT_NE(std::find(args.begin(), args.end(), "--aircraft=c172p"), args.end());
    // No FlightGear data here: no airport of its own, FlightGear's default.
    for (const std::string& a : args)
        EXPECT_FALSE(a.starts_with("--airport=")) << a;
}

TEST_F(LauncherProgram, RefusesABusyPortAndAWrongCommandLine) {
    FakePropertyServer other;
    ASSERT_TRUE(other.listen());
    WriteFile(folder.Path("work/merrowe.ini"), Settings(other.port()));
    Start({}, folder.Path("work"));
    const std::string line = NextLine();
    EXPECT_TRUE(line.starts_with("tessarin-flightgear: ended (0 s): something already answers at "
                                 "127.0.0.1:" +
                                 std::to_string(other.port())))
        << line;
    ASSERT_TRUE(Finished());
    EXPECT_EQ(launcher.exitCode(), 1);
    EXPECT_FALSE(std::filesystem::exists(folder.Path("args")));

    Start({"--airport"}, folder.Path("work"));
    ASSERT_TRUE(Finished());
    EXPECT_EQ(launcher.exitCode(), 2);
    EXPECT_TRUE(launcher.readAllStandardError().contains("Usage: tessarin-flightgear"));
}

TEST_F(LauncherProgram, HelpSaysWhatItDoes) {
    Start({"--help"}, folder.Path("work"));
    ASSERT_TRUE(Finished());
    EXPECT_EQ(launcher.exitCode(), 0);
    const QByteArray help = launcher.readAllStandardOutput();
    for (const char* part :
         {"--airport=ICAO", "--aircraft=NAME", "ufo", "--addon=", "flightgear-addon",
          "--telnet=socket,bi,30,HOST,PORT,tcp", "merrowe.ini", "softpipe",
          "--disable-random-objects", "loading scenery", "ready", "FG_HOME"})
        EXPECT_TRUE(help.contains(part)) << part;
}

} // namespace
