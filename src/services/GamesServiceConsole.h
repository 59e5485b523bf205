#pragma once

#include <string>
#include <vector>

#include "engine/assets/Asset.h"

namespace Kestrune {

// What the games service's console holds for the game: each achievement's
// name and description (translation keys) and the steps that unlock it.
// A real service keeps this on its side; the local one is told at start-up
// ("Settings/GamesServiceConsole").
struct GamesServiceAchievement {
    std::string id;              // an Achievements identifier
    std::string nameKey;         // translation key of its name
    std::string descriptionKey;  // translation key of what it asks for
    int totalSteps = 1;          // steps (kills, coins, days ...) to unlock it
};

class GamesServiceConsole : public engine::Asset {
public:
    static constexpr const char* RESOURCE_PATH = "Settings/GamesServiceConsole";

    std::vector<GamesServiceAchievement> achievements;  // in the order the screen lists them
};

}  // namespace Kestrune
