#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

// Console output as usual, and the real time of every repetition kept by
// name, so that figures against baselines of the same run can be printed at
// the end: each figure is the ratio of the medians.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;

    // measured / baseline, or (measured - minus) / baseline when `minus` is
    // given (a part of the measured work); goal 0: shown only. Work that
    // only computes is timed in CPU time, which a machine busy with other
    // processes disturbs far less than the clock on the wall; work that
    // waits for the disk or another process is timed in real time.
    enum class Clock { Real, Cpu };
    struct Ratio {
        std::string label;
        std::string measured;
        std::string baseline;
        double goal;
        Clock clock = Clock::Real;
        std::string minus = {};
    };
    // Prints every figure with its goal, "ok" or "MISSED", and "no run" for
    // figures whose runs did not happen (filtered out or failed). Returns
    // the number of figures that missed their goal.
    int PrintRatios(const std::string& title, const std::vector<Ratio>& ratios) const;

    // Adds a time measured outside Google Benchmark, in milliseconds.
    void Record(const std::string& name, double realMs, double cpuMs) {
        realTime_[name].push_back(realMs);
        cpuTime_[name].push_back(cpuMs);
    }

    // The median time of a run in milliseconds; negative when unknown.
    double Median(const std::string& name, Clock clock) const;

private:
    std::map<std::string, std::vector<double>> realTime_;
    std::map<std::string, std::vector<double>> cpuTime_;
};

// The flags a figure needs unless the caller gives their own: several
// repetitions, baselines and subjects interleaved at random.
std::vector<char*> WithDefaultFlags(int argc, char** argv);

// Google Benchmark set up with those flags; false when an argument is not
// understood (it has been reported).
bool InitializeWithDefaultFlags(int argc, char** argv);

} // namespace bench
