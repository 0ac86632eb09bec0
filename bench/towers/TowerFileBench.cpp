// The data file on a generated file of 30001 records with Japanese names,
// against reading and decoding, and encoding and writing, the same bytes
// with plain C library calls and iconv.
#include "Baselines.h"
#include "BenchData.h"

#include "towers/TowerFile.h"
#include "towers/TowerList.h"

#include <benchmark/benchmark.h>

namespace {

const std::string kDate = "2024/01/02";

void ReadDecode(benchmark::State& state) {
    const std::string& path = bench::DataFile(static_cast<int>(state.range(0)));
    std::string text;
    for (auto _ : state) {
        if (!bench::ReadAndDecode(path, text))
            state.SkipWithError("read or decode failed");
        benchmark::DoNotOptimize(text);
    }
}

void Load(benchmark::State& state) {
    const std::string& path = bench::DataFile(static_cast<int>(state.range(0)));
    tessarin::TowerTable table;
    for (auto _ : state) {
        tessarin::TowerLoadResult r = tessarin::LoadTowerTable(path, table);
        if (!r.complete)
            state.SkipWithError("load incomplete");
        benchmark::DoNotOptimize(table);
    }
}

// The same text the save writes, made once: the baseline has no table to
// turn into text.
void EncodeWrite(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const tessarin::TowerTable t = bench::MakeTable(n);
    const std::string text = tessarin::TowerFileText(t, t.TowerLastIndex, kDate);
    const std::string path = bench::BenchFolder() + "/plain" + std::to_string(n) + ".dat";
    for (auto _ : state) {
        if (!bench::EncodeAndWrite(path, text))
            state.SkipWithError("write failed");
    }
}

void Save(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const tessarin::TowerTable t = bench::MakeTable(n);
    const std::string path = bench::BenchFolder() + "/saved" + std::to_string(n) + ".dat";
    for (auto _ : state) {
        if (!tessarin::SaveTowerFile(path, t, t.TowerLastIndex, kDate))
            state.SkipWithError("save failed");
    }
}

// The list's items alone, without a window (the real fill is in app_bench).
void BuildList(benchmark::State& state) {
    const tessarin::TowerTable t = bench::MakeTable(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto items = tessarin::BuildTowerListItems(t, tessarin::kCategoryAirportName);
        benchmark::DoNotOptimize(items);
    }
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(30001)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.2);
}

BENCHMARK(ReadDecode)->Apply(Sizes);
BENCHMARK(Load)->Apply(Sizes);
BENCHMARK(EncodeWrite)->Apply(Sizes);
BENCHMARK(Save)->Apply(Sizes);
BENCHMARK(BuildList)->Apply(Sizes);

} // namespace
