#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "flow/LevelSession.h"

namespace Kestrune {

// A level's stored solution played back, and the check `kestrune verify` and
// the level-corpus test make of it.
class SolutionCheck {
public:
    struct Options {
        std::vector<std::filesystem::path> resourceRoots;  // empty: the project's resources/
        // Replay in a simulation session (no interface, see LevelSession) instead
        // of as `play --headless` does.
        bool simulation = false;
    };

    struct Replay {
        LevelSession::Outcome outcome = LevelSession::Outcome::Unfinished;
        int shotsUsed = 0;
        int stars = 0;
        int budget = 0;  // the level's three-star budget
        std::string resultLine;
        std::string error;  // the level could not be loaded
    };
    // `angles` from the level's start with `seed`, in a fresh session.
    static Replay Play(const std::string& groupAndLevel, const std::vector<float>& angles, uint32_t seed,
                       const Options& options);

    struct Verdict {
        std::string failure;  // empty: the stored solution still wins within the three-star budget
        std::string warning;  // the budget is looser than the stored solution
        int shots = 0;
        int budget = 0;
        bool ok() const { return failure.empty(); }
    };
    static Verdict Verify(const std::string& groupAndLevel, const Options& options);
    // The rule of the verdict on its own: a win within the budget passes, a
    // budget above the shots the solution needs is worth a warning.
    static Verdict Judge(const Replay& replay);
};

}  // namespace Kestrune
