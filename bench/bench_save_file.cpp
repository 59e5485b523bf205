// Loading and saving a file of 200 records: 75 masked integers (150 records,
// values and masks) and 50 strings.
#include <benchmark/benchmark.h>

#include "Figure.h"
#include "RecordingReporter.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/FileSystem.h"
#include "progression/ObfuscatedSmFile.h"

namespace {

std::string Folder() {
    static std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrune-bench-XXXXXX").string();
        return std::string(::mkdtemp(pattern.data()));
    }();
    return folder;
}

void Fill(Kestrune::ObfuscatedSmFile& f, int round) {
    for (int i = 0; i < 75; ++i) f.SetInt("int" + std::to_string(i), i * 31 + round);  // 150 records
    for (int i = 0; i < 50; ++i)
        f.SetString("text" + std::to_string(i), std::string(40, static_cast<char>('a' + (i + round) % 26)));
}

void BM_Load200Records(benchmark::State& state) {
    {
        Kestrune::ObfuscatedSmFile f("bench", Folder(), engine::FileSystem::Native());
        Fill(f, 0);
        f.Save();
    }
    for (auto _ : state) {
        Kestrune::ObfuscatedSmFile f("bench", Folder(), engine::FileSystem::Native());
        benchmark::DoNotOptimize(f.GetInt("int7", 0));
    }
}
BENCHMARK(BM_Load200Records);

// Every save really writes: a value changes each round. Includes both fsyncs.
void BM_Save200Records(benchmark::State& state) {
    Kestrune::ObfuscatedSmFile f("bench", Folder(), engine::FileSystem::Native());
    Fill(f, 0);
    int round = 0;
    for (auto _ : state) {
        f.SetInt("int0", ++round);
        benchmark::DoNotOptimize(f.Save());
    }
}
BENCHMARK(BM_Save200Records)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::filesystem::remove_all(Folder());
    // A read happens on a screen change: a millisecond is a sixteenth of a 60 Hz frame.
    const double load = reporter.Nanoseconds("BM_Load200Records");
    if (load > 0) PrintFigure("load_200_records_ms", load / 1e6, "<=1");
    // A save is written off the frame, fsyncs and all; it must be done long before the next one.
    const double save = reporter.Nanoseconds("BM_Save200Records");
    if (save > 0) PrintFigure("save_200_records_ms", save / 1e6, "<=50");
    return 0;
}
