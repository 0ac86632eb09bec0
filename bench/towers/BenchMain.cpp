#include "RatioReporter.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios({
        {"LoadTowerTable / read+decode, 30001 records", "Load/30001", "ReadDecode/30001", 3},
        {"SaveTowerFile / encode+write, 30001 records", "Save/30001", "EncodeWrite/30001", 3},
        {"BuildTowerListItems (30001 in one category) / load", "BuildList/30001", "Load/30001", 1},
        {"Load growth 15000 -> 30000 records", "Load/30000", "Load/15000", 0},
        {"Save growth 15000 -> 30000 records", "Save/30000", "Save/15000", 0},
        {"BuildList growth 15000 -> 30000 records", "BuildList/30000", "BuildList/15000", 0},
        {"ImportTowerData / grep -F -f, 30000 lines", "Import/30000", "Grep/30000", 1},
        {"ImportTowerData / grep -F -f, 60000 lines", "Import/60000", "Grep/60000", 1},
        {"Import growth 30000 -> 60000 lines and records", "Import/60000", "Import/30000", 0},
        {"Merge growth 30000 -> 60000", "Merge/60000", "Merge/30000", 0},
        {"grep growth 30000 -> 60000", "Grep/60000", "Grep/30000", 0},
        {"Plain per-line search / fast merge, 300 lines", "MergePlain/300",
         "MergeFastSameLines/300", 0},
    });
    benchmark::Shutdown();
    return 0;
}
