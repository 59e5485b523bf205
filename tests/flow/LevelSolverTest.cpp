#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/ResourceStore.h"
#include "flow/LevelSolver.h"
#include "flow/LevelTrials.h"
#include "flow/SolutionCheck.h"

namespace {

using namespace Kestrune;

std::vector<std::filesystem::path> Roots() {
    return {KESTRUNE_FIXTURES_DIR, engine::ResourceStore::DefaultRoot()};
}

LevelSolver::Options SolverOptions() {
    LevelSolver::Options options;
    options.resourceRoots = Roots();
    options.workers = 2;
    return options;
}

// Every solution the solver reports wins again, with the same shots, when
// played back the way `play --headless` plays it. In each fixture only the
// zombie and one block stand outside walls that eat bullets, so what a shot
// leaves behind is what the next one can use:
// - TwoHits: a zombie that takes two hits, one per bullet;
// - BlockFirst: the zombie's hut has one window, shut by a block the first
//   shot breaks (its bullet bounces back into a wall) and the second goes through;
// - AmmoFirst: a zombie that takes three hits and two shots to give them, so
//   the first must take the ammo block and the second fires three bullets.
// A search that keeps only the shots that kill, or that does not value the
// block broken or the ammo taken, finds nothing in these.
TEST(LevelSolver, FindsWhatTakesSeveralShotsAndItsReplayAgrees) {
    struct Case {
        const char* level;
        int shots;
    };
    for (const Case c : {Case{"Graveyard/TwoHits", 2}, Case{"Graveyard/BlockFirst", 2},
                         Case{"Graveyard/AmmoFirst", 2}, Case{"Graveyard/L01", 1}}) {
        LevelSolver solver(SolverOptions());
        std::string error;
        const auto solution = solver.Solve(c.level, error);
        ASSERT_EQ(error, "") << c.level;
        ASSERT_TRUE(solution.has_value()) << c.level << ": no solution";
        EXPECT_EQ(solution->shots, c.shots) << c.level;

        SolutionCheck::Options check;
        check.resourceRoots = Roots();
        const SolutionCheck::Replay replay = SolutionCheck::Play(c.level, solution->angles, 0, check);
        EXPECT_EQ(replay.outcome, LevelSession::Outcome::Won) << c.level << ": " << replay.resultLine;
        EXPECT_EQ(replay.shotsUsed, solution->shots) << c.level;
        EXPECT_EQ(replay.stars, solution->stars) << c.level;
    }
}

// The stored angle sits in the middle of the range of angles that win, found
// here independently by walking out from it at a fine step until the shot
// misses on each side.
TEST(LevelSolver, KeepsTheMiddleOfTheWinningRange) {
    LevelSolver solver(SolverOptions());
    std::string error;
    const auto solution = solver.Solve("Graveyard/L01", error);
    ASSERT_TRUE(solution.has_value()) << error;
    const float angle = solution->angles.back();

    LevelTrials::Options options;
    options.resourceRoots = Roots();
    options.workers = 2;
    LevelTrials trials(options);
    ASSERT_TRUE(trials.Load("Graveyard/L01", error)) << error;
    constexpr float STEP = 0.25f;
    std::vector<std::vector<float>> batch;
    for (int k = 1; k <= 120; ++k) {
        batch.push_back({angle - STEP * static_cast<float>(k)});
        batch.push_back({angle + STEP * static_cast<float>(k)});
    }
    const auto results = trials.PlayAll(batch);
    float low = angle, high = angle;
    for (int k = 1; k <= 120 && results[static_cast<size_t>(2 * (k - 1))].won; ++k)
        low = batch[2 * (k - 1)][0];
    for (int k = 1; k <= 120 && results[static_cast<size_t>(2 * k - 1)].won; ++k) high = batch[2 * k - 1][0];
    ASSERT_GT(high - low, 4 * STEP) << "a range too narrow to tell its middle";
    EXPECT_LE(std::fabs(angle - (low + high) / 2), (high - low) / 6 + STEP)
        << "won from " << low << " to " << high << ", kept " << angle;
}

// A batch gives the same results on one worker as on three: each trial is
// built afresh, whatever its worker played before.
TEST(LevelTrials, ResultsDoNotDependOnTheWorkers) {
    std::vector<std::vector<float>> batch;
    for (int i = 0; i < 24; ++i) batch.push_back({-30.0f + 5.0f * static_cast<float>(i)});
    batch.push_back({20.0f, -12.0f});
    std::vector<LevelTrials::Result> byWorkers[2];
    int i = 0;
    for (int workers : {1, 3}) {
        LevelTrials::Options options;
        options.resourceRoots = Roots();
        options.workers = workers;
        LevelTrials trials(options);
        std::string error;
        ASSERT_TRUE(trials.Load("Graveyard/TwoHits", error)) << error;
        byWorkers[i++] = trials.PlayAll(batch);
    }
    int damaged = 0;
    for (size_t k = 0; k < batch.size(); ++k) {
        EXPECT_TRUE(byWorkers[0][k] == byWorkers[1][k]) << "trial " << k;
        EXPECT_EQ(byWorkers[0][k].shotsUsed, byWorkers[1][k].shotsUsed) << "trial " << k;
        damaged += byWorkers[0][k].damageDealt > 0 ? 1 : 0;
    }
    EXPECT_GT(damaged, 0) << "no trial hit the zombie: the batch shows nothing";
}

// A trial plays as it would first in a fresh session, after whatever the
// session played before: the level, the play scene and the pools start over
// as just built (here after trials that hit, broke a block and took ammo).
TEST(LevelTrials, ATrialPlaysAsInAFreshSession) {
    struct Case {
        const char* level;
        std::vector<std::vector<float>> batch;
    };
    std::vector<std::vector<float>> sweep;
    for (int i = 0; i < 36; ++i) sweep.push_back({-180.0f + 10.0f * static_cast<float>(i)});
    for (const Case& c : {Case{"Graveyard/BlockFirst", sweep}, Case{"Graveyard/AmmoFirst", sweep}}) {
        LevelTrials::Options options;
        options.resourceRoots = Roots();
        LevelTrials kept(options);
        std::string error;
        ASSERT_TRUE(kept.Load(c.level, error)) << error;
        const auto results = kept.PlayAll(c.batch);
        // The trials right after one that changed the level, replayed first in a session of their own.
        std::vector<size_t> after;
        for (size_t k = 1; k < results.size() && after.size() < 3; ++k) {
            const auto& r = results[k - 1];
            if (r.objectsChanged > 0 || r.ammoGained > 0 || r.damageDealt > 0 || r.zombiesKilled > 0)
                after.push_back(k);
        }
        EXPECT_FALSE(after.empty()) << c.level << ": no trial changed the level, the batch shows nothing";
        for (size_t k : after) {
            LevelTrials fresh(options);
            ASSERT_TRUE(fresh.Load(c.level, error)) << error;
            const LevelTrials::Result first = fresh.Play(c.batch[k]);
            EXPECT_TRUE(first == results[k]) << c.level << " trial " << k;
            EXPECT_EQ(first.shotsUsed, results[k].shotsUsed) << c.level << " trial " << k;
        }
    }
}

// What `kestrune verify` and the corpus test pass: a win within the
// three-star budget; one shot over it fails; a budget looser than the
// solution is worth a warning.
TEST(SolutionCheck, JudgesTheReplayAgainstTheThreeStarBudget) {
    using Outcome = LevelSession::Outcome;
    struct Case {
        Outcome outcome;
        int shots, budget;
        bool ok, warned;
    };
    for (const Case c : {Case{Outcome::Won, 2, 2, true, false}, Case{Outcome::Won, 3, 2, false, false},
                         Case{Outcome::Won, 1, 2, true, true}, Case{Outcome::Lost, 2, 2, false, false},
                         Case{Outcome::Unfinished, 1, 2, false, false}}) {
        SolutionCheck::Replay replay;
        replay.outcome = c.outcome;
        replay.shotsUsed = c.shots;
        replay.budget = c.budget;
        const SolutionCheck::Verdict v = SolutionCheck::Judge(replay);
        EXPECT_EQ(v.ok(), c.ok) << c.shots << " shots, budget " << c.budget << ": " << v.failure;
        EXPECT_EQ(!v.warning.empty(), c.warned) << c.shots << " shots, budget " << c.budget;
    }
}

// The whole check on a map whose stored solution needs two shots while its
// three-star budget allows one.
TEST(SolutionCheck, FailsAStoredSolutionOneShotOverTheBudget) {
    SolutionCheck::Options options;
    options.resourceRoots = Roots();
    options.simulation = true;
    const SolutionCheck::Verdict over = SolutionCheck::Verify("Graveyard/TwoHitsOverBudget", options);
    EXPECT_FALSE(over.ok());
    EXPECT_EQ(over.shots, 2);
    EXPECT_EQ(over.budget, 1);
    const SolutionCheck::Verdict within = SolutionCheck::Verify("Graveyard/TwoHits", options);
    EXPECT_TRUE(within.ok()) << within.failure;
}

}  // namespace
