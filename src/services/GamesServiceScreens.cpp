/*
 * Gives the local games service its screens. Attach hands the client the achievement definitions
 * from the console asset and two callbacks, and these open the matching screen template through
 * OpenScreen. One reference per screen is shared by all calls, so a repeated request updates the
 * open screen and does not stack a second one.
 */
#include "services/GamesServiceScreens.h"

#include "engine/assets/ResourceStore.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/platform/LocalGamesServiceClient.h"
#include "services/GamesServiceConsole.h"
#include "services/UI_AchievementsScreen.h"
#include "services/UI_LeaderboardScreen.h"

namespace Kestrune {
namespace {

engine::Ref<UI_AchievementsScreen> openAchievements;
engine::Ref<UI_LeaderboardScreen> openLeaderboard;

template <typename Screen>
Screen* OpenScreen(engine::Ref<Screen>& open, const char* path) {
    if (open) return open.Get();
    engine::ResourceStore* store = engine::ResourceStore::Current();
    auto screen = store ? store->Load<engine::Template>(path) : nullptr;
    engine::GameObject* object = screen ? engine::Instantiate(*screen) : nullptr;
    Screen* behaviour = object ? object->GetComponent<Screen>() : nullptr;
    if (!behaviour) {
        engine::Log::Error(std::string("Games service: the screen '") + path + "' cannot be shown");
        // A template without the expected component would otherwise leave an object behind that
        // nothing here could reuse or close.
        if (object) engine::GameObject::Destroy(object);
        return nullptr;
    }
    // Stored only after success, so a failed opening is tried afresh on the next request.
    open = engine::Ref<Screen>(behaviour);
    return behaviour;
}

}  // namespace

void GamesServiceScreens::Attach() {
    auto* local = dynamic_cast<engine::LocalGamesServiceClient*>(&engine::GamesServiceClient::Current());
    // Any other client draws its own screens and is left untouched.
    if (!local) return;
    if (engine::ResourceStore* store = engine::ResourceStore::Current()) {
        // If the store or the asset is not there, only the definitions are skipped; the callbacks
        // below are still set.
        if (auto console = store->Load<GamesServiceConsole>(GamesServiceConsole::RESOURCE_PATH)) {
            std::vector<engine::LocalGamesServiceClient::AchievementDefinition> definitions;
            for (const auto& a : console->achievements)
                definitions.push_back({a.id, a.nameKey, a.descriptionKey, a.totalSteps});
            local->Define(std::move(definitions));
        }
    }
    local->showAchievementsRequested = [] { ShowAchievements(); };
    local->showLeaderboardRequested = [](const std::string& id) { ShowLeaderboard(id); };
}

void GamesServiceScreens::ShowAchievements() {
    if (auto* screen = OpenScreen(openAchievements, ACHIEVEMENTS_SCREEN)) screen->Refresh();
}

void GamesServiceScreens::ShowLeaderboard(const std::string& leaderboardId) {
    if (auto* screen = OpenScreen(openLeaderboard, LEADERBOARD_SCREEN)) screen->Show(leaderboardId);
}

}  // namespace Kestrune
