/*
 * Replays stored solutions from the command line and turns the verdicts into one line per level, a
 * total and an exit code. Run takes the one level named by --level, or collects the levels listed
 * in LevelOrder, and passes them in turn to SolutionCheck::Verify. The exit code is 0 when no
 * level failed, 1 when at least one did and 2 for bad arguments; warnings leave it unchanged.
 */
#include <cstdio>

#include "engine/app/Application.h"
#include "flow/LevelOrder.h"
#include "flow/SolutionCheck.h"
#include "main/Command.h"

namespace {

int Run(const std::vector<std::string>& args) {
    kestrune::cli::ArgReader reader(args);
    std::string level;
    const bool one = reader.Value("--level", level);
    if (std::string error = reader.Finish(); !error.empty()) {
        std::fprintf(stderr, "kestrune verify: %s\n", error.c_str());
        return 2;
    }
    std::vector<std::string> levels;
    if (one) {
        levels.push_back(level);
    } else {
        engine::Application catalogue;
        if (auto* order = Kestrune::LevelOrder::instance()) {
            // Full "group/level" strings are built here because the list is used after catalogue
            // is destroyed at the end of this block.
            for (const auto& group : order->_levelDataGroup) {
                for (const auto& name : group.levels) levels.push_back(group.name + "/" + name);
            }
        }
    }
    int failed = 0, warned = 0;
    for (const std::string& l : levels) {
        const Kestrune::SolutionCheck::Verdict v = Kestrune::SolutionCheck::Verify(l, {});
        if (!v.ok()) {
            std::printf("FAIL %s: %s\n", l.c_str(), v.failure.c_str());
            ++failed;
        } else if (!v.warning.empty()) {
            std::printf("warn %s: %s\n", l.c_str(), v.warning.c_str());
            ++warned;
        } else {
            std::printf("ok   %s\n", l.c_str());
        }
    }
    // Levels with a warning count as passed: 10 levels with 2 failures and 3 warnings print "8
    // passed (3 with a warning), 2 failed".
    std::printf("%d passed (%d with a warning), %d failed\n", static_cast<int>(levels.size()) - failed,
                warned, failed);
    return failed == 0 ? 0 : 1;
}

}  // namespace

KESTRUNE_COMMAND(
    {"verify", "verify [--level <group>/<level>]",
     "replays the stored solution of a level (or of every catalogued level) and checks it still wins "
     "within the three-star budget, and warns where that budget is looser than the solution",
     &Run});
