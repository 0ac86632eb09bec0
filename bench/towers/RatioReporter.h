#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

// Console output as usual, and the real time of every run kept by name, so
// that ratios against baselines of the same run can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;

    struct Ratio {
        std::string label;
        std::string measured;
        std::string baseline;
        double goal; // 0: no goal, shown only
    };
    // Prints measured / baseline for each ratio whose runs both happened.
    void PrintRatios(const std::vector<Ratio>& ratios) const;

private:
    std::map<std::string, double> realTime_;
};

} // namespace bench
