// tessarin-flightgear: starts FlightGear for Tessarin and tells how far its
// start has come.
#include "app/WorkFolder.h"
#include "launcher/FgfsCommand.h"
#include "launcher/LaunchArgs.h"
#include "launcher/LaunchHelp.h"
#include "launcher/MachineProbe.h"
#include "launcher/StartWatch.h"
#include "settings/AppSettings.h"
#include "sim/SimLinkConfig.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSocketNotifier>
#include <QTcpSocket>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace tessarin;
using namespace tessarin::launcher;

// The handler writes to end 1 and the event loop reads from end 0. It is global because a signal
// handler is given nothing but the signal's number.
int gSignalPipe[2] = {-1, -1};

// A handler may call only async-signal-safe functions: write is one, Qt's are not. The real work
// is done by the notifier in main.
void OnSignal(int sig) {
    const char c = static_cast<char>(sig);
    [[maybe_unused]] const auto n = ::write(gSignalPipe[1], &c, 1);
}

// The settings Tessarin would use: its work folder's merrowe.ini, else the
// installed one (a first start copies that).
SimLinkConfig UserSimSettings(const std::string& defaultsFolder) {
    // The file in the work folder is used whole when it exists; the two files are not merged.
    const WorkFolderChoice folder = ChooseWorkFolder(ReadFolderEnvironment());
    const std::filesystem::path own = std::filesystem::path(folder.folder) / kSettingsFileName;
    std::error_code ec;
    if (std::filesystem::exists(own, ec))
        return LoadSimLinkConfig(own.string());
    return LoadSimLinkConfig(defaultsFolder + "/" + kSettingsFileName);
}

// Shown, never run: each argument quoted where a shell would split it.
std::string Shown(const ProgramCall& call) {
    std::string out;
    auto add = [&out](const std::string& a) {
        if (!out.empty())
            out += ' ';
        // An empty argument is quoted too, since it would vanish from the line otherwise.
        if (a.find_first_of(" \t'\"\\$`;&|<>()*?[]#~") == std::string::npos && !a.empty()) {
            out += a;
            return;
        }
        out += '\'';
        // A single quote cannot stand inside single quotes, so it closes them, adds an escaped one
        // and opens them again: it's becomes 'it'\''s'.
        for (char c : a)
            out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        out += '\'';
    };
    // Variables come before the program, as in "GALLIUM_DRIVER=softpipe /usr/games/fgfs ...", the
    // way a shell accepts them.
    for (const auto& [name, value] : call.environment)
        add(name + "=" + value);
    add(call.program);
    for (const std::string& a : call.args)
        add(a);
    return out;
}

// std::endl flushes, so a reader on a pipe gets the line at once. Seconds are cut, not rounded:
// 1999 ms shows as 1.
void Say(StartStage stage, const QElapsedTimer& clock, const std::string& detail) {
    std::cout << StageLine(stage, clock.elapsed() / 1000, detail) << std::endl;
}

// Blocks for up to 2000 ms and needs no running event loop. A refused connection and a timeout
// both count as nobody listening.
bool SomethingListens(const std::string& host, int port) {
    QTcpSocket probe;
    probe.connectToHost(QString::fromStdString(host), static_cast<quint16>(port));
    const bool up = probe.waitForConnected(2000);
    probe.abort();
    return up;
}

} // namespace

int main(int argc, char** argv) {
    // Copied before QCoreApplication gets argv, from which it may remove arguments it knows.
    const std::vector<std::string> args(argv + 1, argv + argc);
    const LaunchArgsResult parsed = ParseLaunchArgs(args);
    const std::string defaults = InstalledDefaultsFolder(RunningProgramPath(argv[0]));
    const std::string addon = defaults + "/flightgear-addon";
    // A wrong command line wins over --help, because a failed parse returns no request at all. It
    // ends with status 2; the checks further down end with 1.
    if (!parsed.request) {
        std::cerr << "tessarin-flightgear: " << parsed.error << "\n" << LaunchUsage();
        return 2;
    }
    if (parsed.request->help) {
        std::cout << LaunchHelpText(addon);
        return 0;
    }

    QCoreApplication app(argc, argv);
    QElapsedTimer clock;
    clock.start();
    // What stops the start is told as its end, so that the window reads it too.
    const LaunchEnvironment env = ReadLaunchEnvironment();
    // Either kind of display is enough.
    if (env.display.empty() && env.waylandDisplay.empty()) {
        Say(StartStage::Ended, clock, "no display (DISPLAY is not set); FlightGear needs one");
        return 1;
    }
    const SimLinkConfig sim = UserSimSettings(defaults);
    // Has to come before the start: StartWatch could not tell another program's answers at this
    // port from those of the new FlightGear.
    if (SomethingListens(sim.host, sim.port)) {
        Say(StartStage::Ended, clock,
            "something already answers at " + sim.host + ":" + std::to_string(sim.port) +
                " (a FlightGear that runs?); end it, or choose another port in Tessarin's options");
        return 1;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(addon, ec))
        std::cerr << "tessarin-flightgear: Tessarin's add-on is not at " << addon
                  << "; FlightGear runs without it\n";
    const LaunchMachine machine = ProbeMachine(env, addon, sim.host, sim.port, "/dev");
    if (env.sessionBus.empty() && machine.sessionBusRunner.empty())
        std::cerr << "tessarin-flightgear: no session bus and no dbus-run-session (package"
                  << " dbus-daemon); FlightGear may not start\n";
    const ProgramCall call = BuildFgfsCall(*parsed.request, machine);

    QProcess fgfs;
    fgfs.setProgram(QString::fromStdString(call.program));
    QStringList list;
    for (const std::string& a : call.args)
        list << QString::fromStdString(a);
    fgfs.setArguments(list);
    // setProcessEnvironment replaces the whole environment, so the additions are laid over a copy
    // of the launcher's own.
    QProcessEnvironment penv = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : call.environment)
        penv.insert(QString::fromStdString(name), QString::fromStdString(value));
    fgfs.setProcessEnvironment(penv);
    // FlightGear's output goes to the standard error, so that the standard
    // output holds only the stage lines; its own session lets one signal end
    // it with its session bus.
    fgfs.setProcessChannelMode(QProcess::ForwardedChannels);
    fgfs.setInputChannelMode(QProcess::ForwardedInputChannel);
    fgfs.setChildProcessModifier([] {
        ::setsid();
        ::dup2(2, 1);
    });

    // Must exist before the handlers are installed below, as they write to it.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, gSignalPipe) != 0) {
        std::perror("tessarin-flightgear: socketpair");
        return 1;
    }
    QSocketNotifier signals(gSignalPipe[0], QSocketNotifier::Read);
    QObject::connect(&signals, &QSocketNotifier::activated, &app, [&fgfs] {
        char c;
        // Taking the byte out keeps the notifier from firing again for the same signal. Its value
        // is not used: SIGINT, SIGTERM and SIGHUP are all passed on as SIGTERM.
        [[maybe_unused]] const auto n = ::read(gSignalPipe[0], &c, 1);
        // processId is 0 while nothing runs, and kill with 0 would hit the launcher's own process
        // group. After setsid the child's pid is also its group's id, so the negative value
        // reaches the session bus runner and fgfs together.
        if (fgfs.processId() > 0)
            ::kill(-static_cast<pid_t>(fgfs.processId()), SIGTERM);
    });
    // With these handlers the launcher outlives the signal; it goes on until the finished handler
    // has told the end and quit the event loop.
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        std::signal(sig, OnSignal);

    Say(StartStage::Starting, clock, Shown(call));
    // A Ready report replaces FlightGear's splash text with a fixed sentence; the other reports
    // carry that text as it came.
    StartWatch watch(sim.host, sim.port, [&clock](StartStage stage, const std::string& detail) {
        if (stage == StartStage::Ready) {
            Say(stage, clock, "FlightGear flies; Tessarin finds it at the port of its settings");
            return;
        }
        Say(stage, clock, detail);
    });
    int status = 0;
    QObject::connect(&fgfs, &QProcess::finished, &app, [&](int code, QProcess::ExitStatus how) {
        // After a crash or a signal the exit code means nothing, so the shell's form is used: 128
        // + 15 = 143 for SIGTERM, whichever signal it was.
        status = how == QProcess::NormalExit ? code : 128 + SIGTERM;
        std::string why = how == QProcess::NormalExit
                              ? "FlightGear ended with status " + std::to_string(code)
                              : std::string("FlightGear was ended by a signal");
        // An end before Ready counts as a failure even when fgfs returned 0: the status becomes 1,
        // while a nonzero one is kept.
        if (!watch.ready()) {
            why += " before it was ready; its log: " + FlightGearHome(env) + "/fgfs.log";
            if (status == 0)
                status = 1;
        }
        Say(StartStage::Ended, clock, why);
        app.quit();
    });
    QObject::connect(&fgfs, &QProcess::errorOccurred, &app, [&](QProcess::ProcessError e) {
        // A program that failed to start emits no finished signal, so this handler has to report
        // and quit itself. Other errors are left alone; a crash, for one, also emits finished and
        // would be told twice.
        if (e != QProcess::FailedToStart)
            return;
        Say(StartStage::Ended, clock,
            "cannot start " + call.program + ": " + fgfs.errorString().toStdString() +
                " (is FlightGear installed? apt-get install flightgear)");
        // The status a shell gives for a command it cannot find.
        status = 127;
        app.quit();
    });
    // Started after the handlers are connected, so that no end or error goes unheard. The watch
    // may find the port closed at first and simply tries again.
    fgfs.start();
    watch.start();
    app.exec();
    // A signal that came as FlightGear ended leaves nothing behind.
    if (fgfs.state() != QProcess::NotRunning) {
        ::kill(-static_cast<pid_t>(fgfs.processId()), SIGTERM);
        // Waits for at most 30000 ms. The finished handler can still run during this wait, and the
        // status it sets is the one returned below.
        fgfs.waitForFinished(30000);
    }
    return status;
}
