#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace bench {

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& r : runs) {
        if (r.run_type == Run::RT_Iteration && !r.error_occurred) {
            const std::string name = r.run_name.function_name + "/" + r.run_name.args;
            const double toMs = 1e3 / benchmark::GetTimeUnitMultiplier(r.time_unit);
            realTime_[name].push_back(r.GetAdjustedRealTime() * toMs);
            cpuTime_[name].push_back(r.GetAdjustedCPUTime() * toMs);
        }
    }
    ConsoleReporter::ReportRuns(runs);
}

double RatioReporter::Median(const std::string& name, Clock clock) const {
    const auto& times = clock == Clock::Cpu ? cpuTime_ : realTime_;
    auto it = times.find(name);
    if (it == times.end() || it->second.empty())
        return -1;
    std::vector<double> v = it->second;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

int RatioReporter::PrintRatios(const std::string& title, const std::vector<Ratio>& ratios) const {
    int missed = 0;
    std::printf("\n%-64s %8s %8s\n", title.c_str(), "value", "goal");
    std::printf("(cpu: CPU time, real: time on the wall)\n");
    for (const Ratio& r : ratios) {
        const double m = Median(r.measured, r.clock);
        const double b = Median(r.baseline, r.clock);
        const double minus = r.minus.empty() ? 0 : Median(r.minus, r.clock);
        char goal[32] = "";
        if (r.goal > 0)
            std::snprintf(goal, sizeof goal, "<= %.2f", r.goal);
        if (m < 0 || b <= 0 || minus < 0) {
            std::printf("%-64s %8s %8s no run\n", r.label.c_str(), "-", goal);
            if (r.goal > 0)
                ++missed;
            continue;
        }
        const double value = (m - minus) / b;
        const bool ok = r.goal <= 0 || value <= r.goal;
        if (!ok)
            ++missed;
        const std::string label = r.label + (r.clock == Clock::Cpu ? " (cpu)" : " (real)");
        std::printf("%-64s %8.2f %8s %s\n", label.c_str(), value, goal,
                    r.goal > 0 ? (ok ? "ok" : "MISSED") : "");
    }
    std::fflush(stdout);
    return missed;
}

std::vector<char*> WithDefaultFlags(int argc, char** argv) {
    static char repetitions[] = "--benchmark_repetitions=9";
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> args(argv, argv + argc);
    auto given = [&](const char* flag) {
        for (int i = 1; i < argc; ++i) {
            if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0)
                return true;
        }
        return false;
    };
    if (!given("--benchmark_repetitions"))
        args.push_back(repetitions);
    if (!given("--benchmark_enable_random_interleaving"))
        args.push_back(interleave);
    args.push_back(nullptr);
    return args;
}

bool InitializeWithDefaultFlags(int argc, char** argv) {
    std::vector<char*> args = WithDefaultFlags(argc, argv);
    int count = static_cast<int>(args.size()) - 1;
    benchmark::Initialize(&count, args.data());
    return !benchmark::ReportUnrecognizedArguments(count, args.data());
}

} // namespace bench
