#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "flow/LevelSession.h"

namespace Kestrune {

// Searches aim angles for the fewest shots that win a level. For each shot it
// sweeps the whole circle coarsely, then narrows in on the widest run of
// angles that win (or, when none wins yet, that kill the most zombies, which
// it keeps and builds the next shot on). A found solution is replayed in a
// fresh session, as `play --headless` would, before it is reported.
class LevelSolver {
public:
    struct Options {
        int maxShots = 3;
        float coarseStep = 2.0f;  // degrees
        float fineStep = 0.25f;   // degrees
        uint32_t seed = 0;
        std::vector<std::filesystem::path> resourceRoots;
        std::function<void(const std::string&)> progress;  // a line per finished sweep
    };

    struct Solution {
        std::vector<float> angles;
        int stars = 0;
        int shots = 0;
    };

    explicit LevelSolver(Options options) : _options(std::move(options)) {}

    // Null when nothing within maxShots wins; `error` says why when the level could not even load.
    std::optional<Solution> Solve(const std::string& groupAndLevel, std::string& error);
    int Simulations() const { return _simulations; }
    // Shots fired over all simulations (a simulation replays every shot before its last).
    int ShotsSimulated() const { return _shotsSimulated; }

    // "angles=12.5,40 seed=0", as stored in a map's "solution" property.
    static std::string Format(const Solution& s, uint32_t seed);
    static bool Parse(const std::string& text, std::vector<float>& angles, uint32_t& seed);

private:
    struct Trial {
        bool won = false;
        int stars = 0;
        int zombiesLeft = 0;
    };
    Trial Simulate(LevelSession& session, const std::vector<float>& shots);

    Options _options;
    int _simulations = 0;
    int _shotsSimulated = 0;
};

}  // namespace Kestrune
