/*
 * Replays a level's stored solution and judges whether it still wins within the three-star budget.
 * Verify reads the angles and seed from the level's properties, Play runs them in a new session,
 * and Judge turns the replay into a failure, a warning or neither.
 */
#include "flow/SolutionCheck.h"

#include "engine/assets/Template.h"
#include "flow/LevelSolver.h"
#include "level/LevelManager.h"

namespace Kestrune {

SolutionCheck::Replay SolutionCheck::Play(const std::string& groupAndLevel, const std::vector<float>& angles,
                                          uint32_t seed, const Options& options) {
    Replay replay;
    LevelSession::Options sessionOptions;
    sessionOptions.seed = seed;
    sessionOptions.resourceRoots = options.resourceRoots;
    sessionOptions.withInterface = !options.simulation;
    sessionOptions.simulation = options.simulation;
    LevelSession session(sessionOptions);
    // On a failed load the replay carries only the error; its outcome stays Unfinished.
    if (!session.Load(groupAndLevel, replay.error)) return replay;
    replay.budget = session.level() ? session.level()->stars3 : 0;
    session.QueueShots(angles);
    replay.outcome = session.PlayToEnd();
    replay.shotsUsed = session.ShotsUsed();
    replay.stars = session.Stars();
    replay.resultLine = session.ResultLine();
    return replay;
}

SolutionCheck::Verdict SolutionCheck::Judge(const Replay& replay) {
    Verdict v;
    v.shots = replay.shotsUsed;
    v.budget = replay.budget;
    // The load error is tested first, because such a replay would otherwise be reported as no
    // longer winning, with an empty result line. With a budget of 2, a win in 3 shots fails, one
    // in 1 shot warns and one in 2 gives no message.
    if (!replay.error.empty()) {
        v.failure = replay.error;
    } else if (replay.outcome != LevelSession::Outcome::Won) {
        v.failure = "no longer wins: " + replay.resultLine;
    } else if (replay.shotsUsed > replay.budget) {
        v.failure = "wins with " + std::to_string(replay.shotsUsed) +
                    " shots, over the three-star budget of " + std::to_string(replay.budget);
    } else if (replay.shotsUsed < replay.budget) {
        v.warning = "the three-star budget of " + std::to_string(replay.budget) +
                    " is looser than the stored solution's " + std::to_string(replay.shotsUsed) + " shots";
    }
    return v;
}

SolutionCheck::Verdict SolutionCheck::Verify(const std::string& groupAndLevel, const Options& options) {
    std::vector<float> angles;
    uint32_t seed = 0;
    {
        // This block ends the reader session before Play creates its own; angles and seed are
        // declared outside so they outlive it. Returns from inside it leave shots and budget at 0.
        LevelSession::Options readerOptions;
        readerOptions.resourceRoots = options.resourceRoots;
        LevelSession reader(readerOptions);
        Verdict v;
        if (!reader.Load(groupAndLevel, v.failure)) return v;
        auto tmpl = reader.app().resources().Load<engine::Template>("Levels/" + groupAndLevel);
        // The order matters: the key must exist before it is indexed, and the value must be a
        // string before it is read as one below.
        if (!tmpl || !tmpl->properties.contains("solution") || !tmpl->properties["solution"].is_string()) {
            v.failure = "no stored solution (kestrune solve --level " + groupAndLevel + " --store)";
            return v;
        }
        if (!LevelSolver::Parse(tmpl->properties["solution"].get<std::string>(), angles, seed)) {
            v.failure = "the stored solution " + tmpl->properties["solution"].dump() + " cannot be read";
            return v;
        }
    }
    return Judge(Play(groupAndLevel, angles, seed, options));
}

}  // namespace Kestrune
