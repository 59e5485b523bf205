#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Kestrune {

class LevelSession;
class TrialWorkers;

// Plays shot sequences on one level in a simulation session (files read once,
// every trial started as in a fresh session, see LevelSession::Options::simulation) and says
// how each ended. A batch can be spread over worker processes, started by the
// first such batch and kept for the later ones: each is a copy of this one
// with the level already loaded, so each has its own world, and a trial's
// result depends only on its shots, never on which worker played it or what it
// played before.
class LevelTrials {
public:
    struct Options {
        uint32_t seed = 0;
        std::vector<std::filesystem::path> resourceRoots;
        int workers = 1;               // processes a batch is spread over; 0: one per core
        float maxGameSeconds = 60.0f;  // per trial
    };

    // How one trial ended. Trials that do not win are compared by what they
    // did: zombies killed, then ammo taken (every later shot fires more
    // bullets), then damage dealt to those still standing, then other level
    // bodies moved, turned or gone (a barrel, a crate, a cut rope).
    struct Result {
        bool won = false;   // won with the last shot of the sequence
        bool lost = false;  // out of shots: no further shot can be fired
        int shotsUsed = 0;
        int stars = 0;
        int zombiesKilled = 0;
        int ammoGained = 0;  // extra bullets per shot the hero picked up
        int damageDealt = 0;
        int objectsChanged = 0;

        // Lexicographic: kills first, then ammo, damage, changed objects.
        friend bool operator<(const Result& a, const Result& b) {
            if (a.won != b.won) return b.won;
            if (a.zombiesKilled != b.zombiesKilled) return a.zombiesKilled < b.zombiesKilled;
            if (a.ammoGained != b.ammoGained) return a.ammoGained < b.ammoGained;
            if (a.damageDealt != b.damageDealt) return a.damageDealt < b.damageDealt;
            return a.objectsChanged < b.objectsChanged;
        }
        friend bool operator==(const Result& a, const Result& b) {
            return a.won == b.won && a.lost == b.lost && a.zombiesKilled == b.zombiesKilled &&
                   a.ammoGained == b.ammoGained && a.damageDealt == b.damageDealt &&
                   a.objectsChanged == b.objectsChanged;
        }
    };

    explicit LevelTrials(Options options);
    ~LevelTrials();
    LevelTrials(const LevelTrials&) = delete;
    LevelTrials& operator=(const LevelTrials&) = delete;

    // "Graveyard/L01". False with `error` naming what is missing.
    bool Load(const std::string& groupAndLevel, std::string& error);

    Result Play(const std::vector<float>& shots);
    // Results in the order of `batch`, the same for any number of workers.
    std::vector<Result> PlayAll(const std::vector<std::vector<float>>& batch);

    int WorkerCount() const { return _workers; }
    // The loaded level's three-star budget.
    int StarsBudget() const { return _starsBudget; }
    long Simulations() const { return _simulations; }
    // Shots fired over all trials (a trial replays every shot before its last).
    long ShotsSimulated() const { return _shotsSimulated; }
    // Processor time the worker processes have spent on trials so far (none
    // counts in this process's own usage while they live).
    double WorkerCpuSeconds() const;

private:
    struct Tracked;
    std::vector<Result> PlayInWorkers(const std::vector<std::vector<float>>& batch);
    // The shots on the session as it stands, which must be a level not yet played.
    Result PlayHere(const std::vector<float>& shots);

    Options _options;
    int _workers = 1;
    int _starsBudget = 0;
    long _simulations = 0;
    long _shotsSimulated = 0;
    std::unique_ptr<LevelSession> _session;
    std::unique_ptr<TrialWorkers> _pool;  // started by the first batch spread over workers
    bool _pristine = false;  // the session holds the level as just built: the next trial needs no restart
};

}  // namespace Kestrune
