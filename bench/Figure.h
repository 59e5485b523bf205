#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// The last lines of a benchmark's output, one per figure it measures, for the
// dashboard to read: "figure: NAME VALUE target TARGET". NAME has no spaces;
// TARGET is the goal with its direction, "<=1.15" (at most) or ">=500" (at least).
inline void PrintFigure(std::string_view name, double value, std::string_view target) {
    // The console table may leave a colour reset at the start of the next line: the
    // first figure starts on a line of its own so every figure line begins "figure:".
    static bool first = true;
    if (first) std::printf("\n");
    first = false;
    std::string label(name);
    for (char& c : label) {
        if (c == ' ') c = '_';
    }
    std::printf("figure: %s %.6g target %.*s\n", label.c_str(), value, static_cast<int>(target.size()),
                target.data());
    std::fflush(stdout);
}
