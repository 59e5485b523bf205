#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>

// The usual console table, and each benchmark's real time per iteration and
// counters kept by name for the figures printed after the run. With
// --benchmark_repetitions the median stands for the benchmark.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            const std::string name = r.run_name.str();
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.run_type == Run::RT_Aggregate && !median) continue;
            if (!median && _fromMedian.count(name)) continue;
            if (median) _fromMedian[name] = true;
            Recorded& out = _recorded[name];
            out.nanoseconds = r.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(r.time_unit);
            for (const auto& [counter, value] : r.counters) out.counters[counter] = value.value;
        }
    }

    // Real time per iteration in nanoseconds; -1 when the benchmark did not run.
    double Nanoseconds(const std::string& benchmark) const {
        const auto it = _recorded.find(benchmark);
        return it == _recorded.end() ? -1 : it->second.nanoseconds;
    }

    // A counter's reported value; -1 when the benchmark did not run or has no such counter.
    double Counter(const std::string& benchmark, const std::string& counter) const {
        const auto it = _recorded.find(benchmark);
        if (it == _recorded.end()) return -1;
        const auto c = it->second.counters.find(counter);
        return c == it->second.counters.end() ? -1 : c->second;
    }

    // a / b of two benchmarks' times; -1 when either did not run.
    double Ratio(const std::string& a, const std::string& b) const {
        const double na = Nanoseconds(a), nb = Nanoseconds(b);
        return na > 0 && nb > 0 ? na / nb : -1;
    }

private:
    struct Recorded {
        double nanoseconds = -1;
        std::map<std::string, double> counters;
    };
    std::map<std::string, Recorded> _recorded;
    std::map<std::string, bool> _fromMedian;
};
