// The import of FlightGear's apt.dat.gz into the sample data file, against
// what a user would run to count its tower viewpoints on the same file:
// zcat apt.dat.gz | grep -c '^14 '. And the longest pause of the event loop
// while the progress dialog runs the same import.
#include "../towers/RatioReporter.h"

#include "textfile/TextFile.h"
#include "towers/FlightGearImport.h"
#include "towers/FlightGearPlaces.h"
#include "uikit/ProgressDialog.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string AptDat() {
    const char* root = std::getenv("FG_ROOT");
    return (fs::path(root && *root ? root : tessarin::kDefaultFlightGearRoot) / "Airports" /
            "apt.dat.gz")
        .string();
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Folder {
    fs::path root = fs::temp_directory_path() / ("tessarin-fg-bench-" + std::to_string(getpid()));
    std::string data = (root / "towers.dat").string();
    std::string sample = ReadAll(TESSARIN_SAMPLE_DATA);
    Folder() { fs::create_directories(root); }
    ~Folder() { fs::remove_all(root); }
    void Reset() const { tessarin::textfile::WriteBytesAtomic(data, sample); }
};

const Folder& BenchFolder() {
    static Folder folder;
    return folder;
}

tessarin::FlightGearImport MakeImport(const std::string& apt, const std::string& data) {
    using namespace tessarin;
    return FlightGearImport(FlightGearFileKind::AptDat, apt, data,
                            FlightGearPlacesFor(FlightGearFileKind::AptDat, apt, [](const char* n) {
                                return static_cast<const char*>(std::getenv(n));
                            }));
}

void ImportWhole(benchmark::State& state) {
    const std::string apt = AptDat();
    const Folder& f = BenchFolder();
    if (!fs::exists(apt)) {
        state.SkipWithError("FlightGear's apt.dat.gz is not installed");
        return;
    }
    int added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.Reset();
        state.ResumeTiming();
        auto job = MakeImport(apt, f.data);
        const auto& outcome = job.RunToEnd();
        if (!outcome.status) {
            state.SkipWithError(outcome.status.message.c_str());
            return;
        }
        added = outcome.added;
    }
    state.counters["spots"] = added;
}

void ZcatGrep(benchmark::State& state) {
    const std::string apt = AptDat();
    if (!fs::exists(apt)) {
        state.SkipWithError("FlightGear's apt.dat.gz is not installed");
        return;
    }
    const std::string command = "zcat '" + apt + "' | grep -c '^14 '";
    for (auto _ : state) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        std::string cmd = command;
        char* argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), cmd.data(), nullptr};
        pid_t pid;
        if (posix_spawnp(&pid, "sh", &actions, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot run sh");
        } else {
            int status = 0;
            waitpid(pid, &status, 0);
        }
        posix_spawn_file_actions_destroy(&actions);
    }
}

// The import as the window runs it, with a 10 ms timer standing for the
// window's own events: the longest time between two of its ticks.
void ImportInDialog(benchmark::State& state) {
    const std::string apt = AptDat();
    const Folder& f = BenchFolder();
    if (!fs::exists(apt)) {
        state.SkipWithError("FlightGear's apt.dat.gz is not installed");
        return;
    }
    double longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.Reset();
        state.ResumeTiming();
        auto job = MakeImport(apt, f.data);
        tessarin::SteppedWork work{[&job] { return job.Step(); }, [&job] { return job.Fraction(); },
                                   [&job] { return std::to_string(job.RecordsRead()); }};
        tessarin::ProgressDialog dialog(std::move(work), "bench", "cancel");
        QElapsedTimer clock;
        QTimer tick;
        tick.setInterval(10);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            longest = std::max(longest, static_cast<double>(clock.restart()));
        });
        clock.start();
        tick.start();
        dialog.exec();
        longest = std::max(longest, static_cast<double>(clock.elapsed()));
    }
    state.counters["max_pause_ms"] = longest;
}

BENCHMARK(ImportWhole)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(ZcatGrep)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(ImportInDialog)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!bench::InitializeWithDefaultFlags(argc, argv))
        return 1;
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const int missed = reporter.PrintRatios(
        "Figure (ratio of medians, real time, same run)",
        {
            {"Import of apt.dat.gz / zcat | grep -c '^14 '", "ImportWhole/", "ZcatGrep/", 1.5},
            {"The same in the progress dialog / zcat | grep", "ImportInDialog/", "ZcatGrep/", 0},
        });
    benchmark::Shutdown();
    return missed == 0 ? 0 : 2;
}
