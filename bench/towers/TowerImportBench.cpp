// The import of 30000 lines (half of them new) into a data file of 30001
// records, and twice and four times both, against grep -F -f over the same
// files (LC_ALL=C, so that grep reads the code page 932 file as text, and
// its output to a file, so that it reads to the end).
#include "BenchData.h"

#include "textfile/Cp932.h"
#include "towers/TowerFile.h"
#include "towers/TowerImport.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <fcntl.h>
#include <map>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct ImportFiles {
    std::string data, import, positions, grepOutput;
    std::string dataBytes; // the data file before any import
    std::string dataText, importText;
};

// Files for `lines` import lines against a data file of lines + 1 records.
const ImportFiles& Files(int lines) {
    static std::map<int, ImportFiles> files;
    auto it = files.find(lines);
    if (it != files.end())
        return it->second;
    ImportFiles f;
    const std::string base = bench::BenchFolder() + "/import" + std::to_string(lines);
    f.data = base + ".dat";
    f.import = base + ".twr";
    f.positions = base + ".positions.txt";
    f.grepOutput = base + ".grep.txt";
    const int records = lines + 1;
    tessarin::TowerTable t = bench::MakeTable(records);
    f.dataText = tessarin::TowerFileText(t, static_cast<std::int16_t>(0), "2024/01/02");
    for (int i = 0; i < records; ++i) {
        // TowerLastIndex is 16-bit; the import's data text is not limited.
        const auto& r = t.slots[static_cast<std::size_t>(i)];
        f.dataText += r.Reserved1 + ",," + r.Latitude + "," + r.Longitude + "," + r.Altitude +
                      ",0,1,0,0,0," + r.AirportId + "," + r.AirportName + "," + r.Place + "\r\n";
    }
    f.dataBytes = *tessarin::cp932::Encode(f.dataText);
    std::string positions;
    f.importText = bench::MakeImportText(lines, records, positions);
    bench::WriteFile(f.data, f.dataBytes);
    bench::WriteFile(f.import, *tessarin::cp932::Encode(f.importText));
    bench::WriteFile(f.positions, positions);
    return files.emplace(lines, std::move(f)).first->second;
}

void Import(benchmark::State& state) {
    const ImportFiles& f = Files(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        bench::WriteFile(f.data, f.dataBytes);
        state.ResumeTiming();
        if (!tessarin::ImportTowerData(f.import, f.data).status)
            state.SkipWithError("import failed");
    }
}

void Merge(benchmark::State& state) {
    const ImportFiles& f = Files(static_cast<int>(state.range(0)));
    // Repetitions of other sizes run in between: one untimed merge first, so
    // that no size pays more than another for what they left in the caches.
    benchmark::DoNotOptimize(tessarin::MergeNewTowerLines(f.dataText, f.importText));
    for (auto _ : state) {
        auto lines = tessarin::MergeNewTowerLines(f.dataText, f.importText);
        benchmark::DoNotOptimize(lines);
    }
}

// The first `lines` lines of the 30000-line import text.
std::string FirstImportLines(long lines) {
    const std::string& text = Files(30000).importText;
    std::size_t end = 0;
    for (long i = 0; i <= lines && end != std::string::npos; ++i)
        end = text.find("\r\n", end + 2);
    return text.substr(0, end);
}

// The plain per-line search against the fast one, on the first `range(0)`
// import lines only (the plain one is too slow for all of them).
template <std::string (*MergeFn)(std::string_view, std::string_view)>
void MergeFirstLines(benchmark::State& state) {
    const std::string& data = Files(30000).dataText;
    const std::string part = FirstImportLines(state.range(0));
    for (auto _ : state) {
        auto lines = MergeFn(data, part);
        benchmark::DoNotOptimize(lines);
    }
}

void MergePlain(benchmark::State& state) {
    MergeFirstLines<&tessarin::MergeNewTowerLinesPlain>(state);
}

void MergeFastSameLines(benchmark::State& state) {
    MergeFirstLines<&tessarin::MergeNewTowerLines>(state);
}

// The environment with LC_ALL=C in place of any locale setting of its own.
std::vector<char*> CLocaleEnvironment() {
    static std::vector<std::string> entries;
    entries.clear();
    for (char** e = environ; *e != nullptr; ++e) {
        if (std::strncmp(*e, "LC_ALL=", 7) != 0)
            entries.emplace_back(*e);
    }
    entries.emplace_back("LC_ALL=C");
    std::vector<char*> env;
    for (std::string& e : entries)
        env.push_back(e.data());
    env.push_back(nullptr);
    return env;
}

void Grep(benchmark::State& state) {
    const ImportFiles& f = Files(static_cast<int>(state.range(0)));
    std::vector<char*> env = CLocaleEnvironment();
    for (auto _ : state) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, f.grepOutput.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::string patterns = f.positions;
        std::string data = f.data;
        char* argv[] = {const_cast<char*>("grep"),
                        const_cast<char*>("-F"),
                        const_cast<char*>("-f"),
                        patterns.data(),
                        data.data(),
                        nullptr};
        pid_t pid;
        if (posix_spawnp(&pid, "grep", &actions, nullptr, argv, env.data()) != 0) {
            state.SkipWithError("cannot run grep");
        } else {
            int status = 0;
            waitpid(pid, &status, 0);
            // 0: lines found, as the data file holds half the positions.
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                state.SkipWithError("grep failed");
        }
        posix_spawn_file_actions_destroy(&actions);
    }
}

void Timed(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.2);
}

BENCHMARK(Import)->Arg(30000)->Arg(60000)->Apply(Timed);
BENCHMARK(Grep)->Arg(30000)->Arg(60000)->Apply(Timed);
BENCHMARK(Merge)->Arg(30000)->Arg(60000)->Arg(120000)->Apply(Timed)->MinTime(0.5);
BENCHMARK(MergePlain)->Arg(300)->Apply(Timed);
BENCHMARK(MergeFastSameLines)->Arg(300)->Apply(Timed);

} // namespace
