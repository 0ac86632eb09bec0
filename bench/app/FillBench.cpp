// The main window's real fill of its tower list: FillTowerList on a shown
// window (offscreen platform), 30001 records in one category with names in
// shuffled order, against the load of the same file in the same run. The
// first fill of the process, which builds the code page and sort tables,
// is timed once on its own.
#include "bench/towers/BenchData.h"
#include "bench/towers/RatioReporter.h"
#include "tests/app/MainHarness.h"
#include "towers/TowerFile.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

constexpr int kRecords = 30001;

tessarin::testing::MainHarness* window = nullptr;

void Settle() {
    // The list lays out and paints in the event loop.
    QApplication::processEvents();
}

void Load(benchmark::State& state) {
    const std::string& path = bench::DataFile(static_cast<int>(state.range(0)));
    tessarin::TowerTable table;
    for (auto _ : state) {
        if (!tessarin::LoadTowerTable(path, table).complete)
            state.SkipWithError("load incomplete");
        benchmark::DoNotOptimize(table);
    }
}

void Fill(benchmark::State& state) {
    const std::string& path = bench::DataFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        window->window->FillTowerList(path);
        Settle();
        if (window->window->LstAp->count() != static_cast<int>(state.range(0)))
            state.SkipWithError("the list does not hold every record");
    }
}

BENCHMARK(Load)->Arg(kRecords)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.2);
BENCHMARK(Fill)->Arg(kRecords)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.2);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<char*> args = bench::WithDefaultFlags(argc, argv);
    int count = static_cast<int>(args.size()) - 1;
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;

    // The window as the program starts it, "空港名" stored as the category.
    const std::string& path = bench::DataFile(kRecords);
    tessarin::testing::MainHarness harness(
        {{"STTSELECT", "2"}, {"FILENAME", QString::fromStdString(path)}});
    window = &harness;
    if (!harness.window->Form_Load())
        return 1;
    harness.window->show();
    const auto start = std::chrono::steady_clock::now();
    harness.window->Form_Activate();
    Settle();
    const double firstFill =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count();
    if (harness.window->LstAp->count() != kRecords)
        return 1;

    bench::RatioReporter reporter;
    reporter.Record("FirstFill", firstFill);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nFirst activation's fill, code page and sort tables built then: %.1f ms\n",
                firstFill);
    const std::string n = std::to_string(kRecords);
    const int missed = reporter.PrintRatios(
        "Figure (ratio of medians, real time, same run)",
        {
            {"FillTowerList on the window / load, 30001 records", "Fill/" + n, "Load/" + n, 2},
            {"the list part (fill - load) / load", "Fill/" + n, "Load/" + n, 1, "Load/" + n},
            {"first fill of the process (tables built once) / load", "FirstFill", "Load/" + n,
             2},
        });
    window = nullptr;
    benchmark::Shutdown();
    return missed == 0 ? 0 : 2;
}
