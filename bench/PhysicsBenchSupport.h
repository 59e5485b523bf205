#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine::bench {

// Prints the usual table, then "a / b" for each named pair of benchmarks.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::vector<std::pair<std::string, std::string>> pairs)
        : _pairs(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) _ns[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [a, b] : _pairs) {
            if (!_ns.count(a) || !_ns.count(b) || _ns[b] <= 0) continue;
            std::printf("ratio %s / %s = %.2f\n", a.c_str(), b.c_str(), _ns[a] / _ns[b]);
        }
    }

private:
    std::vector<std::pair<std::string, std::string>> _pairs;
    std::map<std::string, double> _ns;
};

inline int RunWithRatios(int argc, char** argv, std::vector<std::pair<std::string, std::string>> pairs) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace engine::bench
