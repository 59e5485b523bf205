/*
 * Prints the application's frame statistics, or nothing at all when --stats was not given.
 */
#include "main/StatsOption.h"

#include <cstdio>

namespace kestrune::cli {

void StatsOption::Print(const engine::Application& app) const {
    if (!_wanted) return;
    std::printf("%s", app.frameStats().Report().c_str());
    std::fflush(stdout);
}

}  // namespace kestrune::cli
