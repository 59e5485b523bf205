#pragma once

#include "engine/app/Application.h"
#include "main/Command.h"

namespace kestrune::cli {

// --stats: at exit, the frames played, their median, p99 and longest times
// split into logic, physics and drawing, and the heap allocations per frame.
constexpr const char* STATS_HELP =
    "--stats prints at exit the frames, the median, p99 and longest frame times split into logic, physics "
    "and "
    "drawing (ms), and the heap allocations per frame";

class StatsOption {
public:
    void Read(ArgReader& reader) { _wanted = reader.Flag("--stats"); }
    // Prints the report when --stats was given.
    void Print(const engine::Application& app) const;

private:
    bool _wanted = false;
};

}  // namespace kestrune::cli
