#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/assets/ResourceStore.h"
#include "engine/assets/Template.h"
#include "flow/LevelSession.h"
#include "flow/LevelSolver.h"
#include "level/LevelManager.h"

namespace {

using namespace Kestrune;

struct CatalogueLevel {
    std::string path;  // "Graveyard/L01"
};

// Every level the catalogue lists, read straight from its file.
std::vector<CatalogueLevel> CatalogueLevels() {
    std::vector<CatalogueLevel> out;
    std::ifstream in(engine::ResourceStore::DefaultRoot() / "Levels" / "_LevelOrder.json");
    const nlohmann::json order = nlohmann::json::parse(in);
    for (const auto& group : order.at("_levelDataGroup")) {
        for (const auto& level : group.at("levels")) {
            out.push_back({group.at("name").get<std::string>() + "/" + level.get<std::string>()});
        }
    }
    return out;
}

class LevelCorpus : public ::testing::TestWithParam<CatalogueLevel> {};

// The stored solution of every level still wins within the level's three-star
// budget: a physics or tuning change that breaks a hand-built level fails here.
TEST_P(LevelCorpus, StoredSolutionWinsWithinTheThreeStarBudget) {
    const std::string& level = GetParam().path;
    LevelSession session({});
    std::string error;
    ASSERT_TRUE(session.Load(level, error)) << error;

    auto tmpl = session.app().resources().Load<engine::Template>("Levels/" + level);
    ASSERT_TRUE(tmpl);
    ASSERT_TRUE(tmpl->properties.contains("solution"))
        << level << " has no stored solution (kestrune solve --store)";
    std::vector<float> angles;
    uint32_t seed = 0;
    ASSERT_TRUE(LevelSolver::Parse(tmpl->properties["solution"].get<std::string>(), angles, seed)) << level;

    LevelSession::Options options;
    options.seed = seed;
    LevelSession replay(options);
    ASSERT_TRUE(replay.Load(level, error)) << error;
    const int budget = replay.level()->stars3;
    replay.QueueShots(angles);
    ASSERT_EQ(replay.PlayToEnd(), LevelSession::Outcome::Won) << level << ": " << replay.ResultLine();
    EXPECT_LE(replay.ShotsUsed(), budget) << level;
    EXPECT_EQ(replay.Stars(), 3) << level;
}

INSTANTIATE_TEST_SUITE_P(Catalogue, LevelCorpus, ::testing::ValuesIn(CatalogueLevels()),
                         [](const auto& info) {
                             std::string name = info.param.path;
                             for (char& c : name) c = c == '/' ? '_' : c;
                             return name;
                         });

}  // namespace
