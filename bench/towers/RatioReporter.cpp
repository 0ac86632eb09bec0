#include "RatioReporter.h"

#include <cstdio>

namespace bench {

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& r : runs) {
        if (r.run_type == Run::RT_Iteration && !r.error_occurred) {
            realTime_[r.run_name.function_name + "/" + r.run_name.args] =
                r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
        }
    }
    ConsoleReporter::ReportRuns(runs);
}

void RatioReporter::PrintRatios(const std::vector<Ratio>& ratios) const {
    std::printf("\n%-58s %8s %8s\n", "Ratio (real time, same run)", "value", "goal");
    for (const Ratio& r : ratios) {
        auto m = realTime_.find(r.measured);
        auto b = realTime_.find(r.baseline);
        if (m == realTime_.end() || b == realTime_.end() || b->second <= 0)
            continue;
        double value = m->second / b->second;
        if (r.goal > 0) {
            std::printf("%-58s %8.2f %8s %s\n", r.label.c_str(), value,
                        ("<= " + std::to_string(r.goal).substr(0, 3)).c_str(),
                        value <= r.goal ? "ok" : "MISSED");
        } else {
            std::printf("%-58s %8.2f\n", r.label.c_str(), value);
        }
    }
}

} // namespace bench
