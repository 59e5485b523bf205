/*
 * Shows the current hero's portrait in the top bar and raises the event for hero selection.
 * SelectedHeroChanged runs at start and has to be called again when the hero changes, as nothing
 * here watches for that. A portrait that cannot be loaded is replaced by fallbackPortrait, and its
 * path goes into a set shared by all top bars so that it is logged once.
 */
#include "menus/UI_TopBar.h"

#include <set>

#include "engine/assets/ResourceStore.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "foundation/VoidEvent.h"
#include "progression/GameSettings.h"
#include "progression/HeroType.h"

namespace Kestrune {
namespace {

// The set is created on first use and kept for the life of the program, so the record outlasts any
// one top bar.
std::set<std::string>& LoggedMissing() {
    static std::set<std::string> logged;
    return logged;
}

// The portrait at `path`, or null. Missing files are expected while the art
// is being drawn, so they are reported once, as information.
std::shared_ptr<engine::Sprite> LoadPortrait(const std::string& path) {
    engine::ResourceStore* store = engine::ResourceStore::Current();
    // Having no store or no path yields null without a log entry.
    if (!store || path.empty()) return nullptr;
    std::string error;
    auto sprite =
        std::dynamic_pointer_cast<engine::Sprite>(store->Load(path, typeid(engine::Sprite), &error));
    // The insert runs only when the load gave no sprite, and its second value is true only for a
    // path not yet in the set.
    if (!sprite && LoggedMissing().insert(path).second)
        engine::Log::Info("Hero portrait '" + path + "' is not available (" + error +
                          "); showing the stand-in");
    return sprite;
}

}  // namespace

void UI_TopBar::Start() {
    SelectedHeroChanged();
}

void UI_TopBar::SelectedHeroChanged() {
    if (!selectedHero) return;
    GameSettings* settings = GameSettings::Instance();
    HeroType* hero = settings ? settings->CurrentHero() : nullptr;
    auto portrait = hero ? LoadPortrait(hero->portrait) : nullptr;
    // The fallback also covers missing settings and having no current hero.
    selectedHero->sprite = portrait ? portrait : fallbackPortrait;
}

void UI_TopBar::ShowHeroSelect() {
    if (showHeroSelectEvent) showHeroSelectEvent->Raise();
}

void UI_TopBar::ResetLoggedMissing() {
    // Once the set is empty, a portrait that is still missing is logged again on its next load.
    LoggedMissing().clear();
}

KESTRUNE_REGISTER_TYPE(UI_TopBar, engine::Behaviour) {
    type.Field("selectedHero", &UI_TopBar::selectedHero)
        .Field("fallbackPortrait", &UI_TopBar::fallbackPortrait)
        .Field("showHeroSelectEvent", &UI_TopBar::showHeroSelectEvent)
        .Method("SelectedHeroChanged", &UI_TopBar::SelectedHeroChanged)
        .Method("ShowHeroSelect", &UI_TopBar::ShowHeroSelect);
}

}  // namespace Kestrune
