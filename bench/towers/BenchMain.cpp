#include "RatioReporter.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    if (!bench::InitializeWithDefaultFlags(argc, argv))
        return 1;
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    using Clock = bench::RatioReporter::Clock;
    const int missed = reporter.PrintRatios(
        "Figure (ratio of medians, same run)",
        {
            {"LoadTowerTable / read + iconv decode, 30001 records", "Load/30001",
             "ReadDecode/30001", 1.5, Clock::Cpu},
            {"SaveTowerFile / iconv encode + write + fsync, 30001 records", "Save/30001",
             "EncodeWrite/30001", 1.3, Clock::Real},
            {"BuildTowerListItems alone (30001 in one category) / load", "BuildList/30001",
             "Load/30001", 0, Clock::Cpu},
            {"Merge growth 30000 -> 60000 lines", "Merge/60000", "Merge/30000", 2.2, Clock::Cpu},
            {"Merge growth 60000 -> 120000 lines", "Merge/120000", "Merge/60000", 2.2, Clock::Cpu},
            {"ImportTowerData / grep -F -f (LC_ALL=C), 30000 lines", "Import/30000", "Grep/30000",
             1},
            {"ImportTowerData / grep -F -f (LC_ALL=C), 60000 lines", "Import/60000", "Grep/60000",
             1},
            {"Import growth 30000 -> 60000 lines and records", "Import/60000", "Import/30000", 0},
            {"grep growth 30000 -> 60000", "Grep/60000", "Grep/30000", 0},
            {"Plain per-line search / fast merge, 300 lines", "MergePlain/300",
             "MergeFastSameLines/300", 0, Clock::Cpu},
        });
    benchmark::Shutdown();
    return missed == 0 ? 0 : 2;
}
