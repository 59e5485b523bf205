#include <cstdio>

#include "engine/assets/Template.h"
#include "flow/LevelOrder.h"
#include "flow/LevelSession.h"
#include "flow/LevelSolver.h"
#include "level/LevelManager.h"
#include "main/Command.h"

namespace {

// Replays one level's stored solution the way `play --headless` does; the
// empty string when it still wins within the three-star budget, else why not.
std::string Verify(const std::string& level) {
    std::vector<float> angles;
    uint32_t seed = 0;
    {
        Kestrune::LevelSession reader({});
        std::string error;
        if (!reader.Load(level, error)) return error;
        auto tmpl = reader.app().resources().Load<engine::Template>("Levels/" + level);
        if (!tmpl || !tmpl->properties.contains("solution") || !tmpl->properties["solution"].is_string()) {
            return "no stored solution (kestrune solve --level " + level + " --store)";
        }
        if (!Kestrune::LevelSolver::Parse(tmpl->properties["solution"].get<std::string>(), angles, seed)) {
            return "the stored solution '" + tmpl->properties["solution"].dump() + "' cannot be read";
        }
    }
    Kestrune::LevelSession::Options options;
    options.seed = seed;
    Kestrune::LevelSession session(options);
    std::string error;
    if (!session.Load(level, error)) return error;
    const int budget = session.level()->stars3;
    session.QueueShots(angles);
    if (session.PlayToEnd() != Kestrune::LevelSession::Outcome::Won)
        return "no longer wins: " + session.ResultLine();
    if (session.ShotsUsed() > budget) {
        return "wins with " + std::to_string(session.ShotsUsed()) + " shots, over the three-star budget of " +
               std::to_string(budget);
    }
    return "";
}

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
            for (const auto& group : order->_levelDataGroup) {
                for (const auto& name : group.levels) levels.push_back(group.name + "/" + name);
            }
        }
    }
    int failed = 0;
    for (const std::string& l : levels) {
        const std::string why = Verify(l);
        std::printf("%s %s%s%s\n", why.empty() ? "ok  " : "FAIL", l.c_str(), why.empty() ? "" : ": ",
                    why.c_str());
        failed += why.empty() ? 0 : 1;
    }
    std::printf("%d passed, %d failed\n", static_cast<int>(levels.size()) - failed, failed);
    return failed == 0 ? 0 : 1;
}

}  // namespace

KESTRUNE_COMMAND(
    {"verify", "verify [--level <group>/<level>]",
     "replays the stored solution of a level (or of every catalogued level) and checks it still wins "
     "within the three-star budget",
     &Run});
