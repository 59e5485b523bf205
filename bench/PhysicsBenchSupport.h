#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Figure.h"

namespace engine::bench {

// Two benchmarks compared as a / b, printed as a figure with its target.
struct RatioFigure {
    std::string a, b, figure, target;
};

// Prints the usual table, then "a / b" for each named pair of benchmarks.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::vector<RatioFigure> pairs) : _pairs(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) _ns[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const RatioFigure& r : _pairs) {
            if (Ratio(r) > 0) std::printf("ratio %s / %s = %.2f\n", r.a.c_str(), r.b.c_str(), Ratio(r));
        }
    }

    void PrintFigures() const {
        for (const RatioFigure& r : _pairs) {
            if (Ratio(r) > 0) PrintFigure(r.figure, Ratio(r), r.target);
        }
    }

private:
    // -1 when either benchmark did not run.
    double Ratio(const RatioFigure& r) const {
        const auto a = _ns.find(r.a), b = _ns.find(r.b);
        return a == _ns.end() || b == _ns.end() || b->second <= 0 ? -1 : a->second / b->second;
    }

    std::vector<RatioFigure> _pairs;
    std::map<std::string, double> _ns;
};

inline int RunWithRatios(int argc, char** argv, std::vector<RatioFigure> pairs) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.PrintFigures();
    return 0;
}

}  // namespace engine::bench
