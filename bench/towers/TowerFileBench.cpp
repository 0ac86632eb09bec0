// The data file and the main window's list on generated files of up to
// 30001 records with Japanese names, against reading, decoding, encoding and
// writing the same bytes.
#include "BenchData.h"

#include "textfile/Cp932.h"
#include "textfile/TextFile.h"
#include "towers/TowerFile.h"
#include "towers/TowerList.h"

#include <benchmark/benchmark.h>

#include <map>

namespace {

const std::string kDate = "2024/01/02";

// The saved data file of n records, made once per size.
const std::string& DataFile(int n) {
    static std::map<int, std::string> files;
    auto it = files.find(n);
    if (it != files.end())
        return it->second;
    std::string path = bench::BenchFolder() + "/towers" + std::to_string(n) + ".dat";
    tessarin::TowerTable t = bench::MakeTable(n);
    if (!tessarin::SaveTowerFile(path, t, t.TowerLastIndex, kDate))
        std::abort();
    return files.emplace(n, path).first->second;
}

void ReadDecode(benchmark::State& state) {
    const std::string& path = DataFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto text = tessarin::textfile::ReadText(path);
        benchmark::DoNotOptimize(text);
    }
}

void Load(benchmark::State& state) {
    const std::string& path = DataFile(static_cast<int>(state.range(0)));
    tessarin::TowerTable table;
    for (auto _ : state) {
        tessarin::TowerLoadResult r = tessarin::LoadTowerTable(path, table);
        if (!r.complete)
            state.SkipWithError("load incomplete");
        benchmark::DoNotOptimize(table);
    }
}

void EncodeWrite(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    tessarin::TowerTable t = bench::MakeTable(n);
    const std::string text = tessarin::TowerFileText(t, t.TowerLastIndex, kDate);
    const std::string path = bench::BenchFolder() + "/plain" + std::to_string(n) + ".dat";
    for (auto _ : state) {
        auto bytes = tessarin::cp932::Encode(text);
        if (!tessarin::textfile::WriteBytesAtomic(path, *bytes))
            state.SkipWithError("write");
    }
}

void Save(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    tessarin::TowerTable t = bench::MakeTable(n);
    const std::string path = bench::BenchFolder() + "/saved" + std::to_string(n) + ".dat";
    for (auto _ : state) {
        if (!tessarin::SaveTowerFile(path, t, t.TowerLastIndex, kDate))
            state.SkipWithError("save");
    }
}

void BuildList(benchmark::State& state) {
    tessarin::TowerTable t = bench::MakeTable(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto items = tessarin::BuildTowerListItems(t, tessarin::kCategoryAirportName);
        benchmark::DoNotOptimize(items);
    }
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(15000)->Arg(30000)->Arg(30001)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(ReadDecode)->Apply(Sizes);
BENCHMARK(Load)->Apply(Sizes);
BENCHMARK(EncodeWrite)->Apply(Sizes);
BENCHMARK(Save)->Apply(Sizes);
BENCHMARK(BuildList)->Apply(Sizes);

} // namespace
