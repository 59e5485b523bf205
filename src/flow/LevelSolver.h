#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "flow/LevelTrials.h"

namespace Kestrune {

// Searches aim angles for the fewest shots that win a level, as a player
// would find them: a beam over shot sequences. Every shot is swept round the
// whole circle from each of the best few states the shots before it left
// (ranked by zombies killed, damage dealt, level bodies changed), so a zombie
// that needs two hits or a first shot that only sets something up (a barrel,
// a falling crate, a cut rope) is found. Of a winning range of angles the
// solver keeps the middle, narrowed to the fine step at both edges, so the
// stored answer survives small changes. A solution is reported only once a
// fresh replay as `play --headless` makes it has won with the same shots.
class LevelSolver {
public:
    struct Options {
        int maxShots = 3;
        float coarseStep = 2.0f;  // degrees
        float fineStep = 0.25f;   // degrees
        int beamWidth = 4;        // states kept after each shot that does not win
        uint32_t seed = 0;
        int workers = 0;  // processes the sweeps are spread over; 0: one per core
        std::vector<std::filesystem::path> resourceRoots;
        // Also measure how hard the level is (see Difficulty); costs a sweep per budget shot.
        bool measureDifficulty = false;
        float difficultyStep = 6.0f;                       // degrees between the first-shot angles tried
        std::function<void(const std::string&)> progress;  // a line per finished sweep
    };

    struct Solution {
        std::vector<float> angles;
        int stars = 0;
        int shots = 0;
        float rangeDegrees = 0;  // width of the winning range the last angle is the middle of
    };

    explicit LevelSolver(Options options) : _options(std::move(options)) {}

    // Null when nothing within maxShots wins; `error` says why when the level could not even load.
    std::optional<Solution> Solve(const std::string& groupAndLevel, std::string& error);
    // After Solve found a solution and measureDifficulty was set: the share
    // (0 to 1) of first-shot angles from which the search still wins within
    // the level's three-star budget (or the solution's shots when that is
    // less). Negative when not measured.
    float Difficulty() const { return _difficulty; }
    long Simulations() const { return _simulations; }
    // Shots fired over all simulations (a simulation replays every shot before its last).
    long ShotsSimulated() const { return _shotsSimulated; }
    int Workers() const { return _workers; }

    // "angles=12.5,40 seed=0", as stored in a map's "solution" property.
    static std::string Format(const Solution& s, uint32_t seed);
    static bool Parse(const std::string& text, std::vector<float>& angles, uint32_t& seed);

    // A run of neighbouring angles of one sweep, as indices into the sweep.
    struct Run {
        size_t first = 0;
        size_t length = 0;  // the whole sweep when every angle is in it
    };
    // Runs of consecutive entries for which `in` holds, wrapping round the
    // circle, longest first (ties: the one that starts first).
    static std::vector<Run> Runs(size_t count, const std::function<bool(size_t)>& in);

private:
    struct Node {
        std::vector<float> shots;
        LevelTrials::Result result;
        size_t width = 0;  // angles in the run this node's last shot stands for
    };
    std::vector<float> Sweep(float step) const;
    std::optional<Solution> PickWinner(LevelTrials& trials, const std::string& level,
                                       const std::vector<Node>& beam, const std::vector<float>& angles,
                                       const std::vector<LevelTrials::Result>& results);
    float MeasureDifficulty(LevelTrials& trials, int budget);
    void Report(const std::string& line) const;

    Options _options;
    float _difficulty = -1.0f;
    long _simulations = 0;
    long _shotsSimulated = 0;
    int _workers = 1;
};

}  // namespace Kestrune
