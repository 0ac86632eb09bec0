// The main window's real fill of its tower list: FillTowerList on a shown
// window (offscreen platform), 30001 records in one category with names in
// shuffled order, against the load of the same file in the same run. The
// first fill of the process, which builds the code page and sort tables,
// is timed once on its own.
#include "bench/towers/BenchData.h"
#include "bench/towers/RatioReporter.h"
#include "tests/app/MainHarness.h"
#include "towers/TowerFile.h"
#include "towers/TowerList.h"

#include <QApplication>
#include <QRadioButton>

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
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
    if (!bench::InitializeWithDefaultFlags(argc, argv))
        return 1;

    // A shown window with "空港名" chosen; its first fill is the first use
    // of the code page converter and the sort in the process.
    const std::string& path = bench::DataFile(kRecords);
    tessarin::testing::MainHarness harness(
        {{"STTSELECT", "0"}, {"FILENAME", QString::fromStdString(path)}});
    window = &harness;
    if (!harness.window->Form_Load())
        return 1;
    harness.window->show();
    Settle();
    harness.window->OptInpType[tessarin::kCategoryAirportName]->setChecked(true);
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t startCpu = std::clock();
    harness.window->FillTowerList(path);
    Settle();
    const double firstFill =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const double firstFillCpu = 1e3 * static_cast<double>(std::clock() - startCpu) / CLOCKS_PER_SEC;
    if (harness.window->LstAp->count() != kRecords)
        return 1;

    bench::RatioReporter reporter;
    reporter.Record("FirstFill", firstFill, firstFillCpu);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nFirst fill of the process, code page and sort tables built then: %.1f ms "
                "(%.1f ms CPU)\n",
                firstFill, firstFillCpu);
    const std::string n = std::to_string(kRecords);
    using Clock = bench::RatioReporter::Clock;
    const int missed =
        reporter.PrintRatios("Figure (ratio of medians, same run)",
                             {
                                 {"FillTowerList on the window / load, 30001 records", "Fill/" + n,
                                  "Load/" + n, 2, Clock::Cpu},
                                 {"the list part (fill - load) / load", "Fill/" + n, "Load/" + n, 1,
                                  Clock::Cpu, "Load/" + n},
                                 {"first fill of the process (tables built once) / load",
                                  "FirstFill", "Load/" + n, 0, Clock::Cpu},
                             });
    window = nullptr;
    benchmark::Shutdown();
    return missed == 0 ? 0 : 2;
}
