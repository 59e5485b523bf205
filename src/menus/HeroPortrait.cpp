/*
 * Loads a hero's portrait for the hero cells; with no current store, an empty path or a failed
 * load it logs a warning and returns null.
 */
#include "menus/HeroPortrait.h"

#include "engine/assets/ResourceStore.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "progression/HeroType.h"

namespace Kestrune {

std::shared_ptr<engine::Sprite> LoadHeroPortrait(const HeroType& hero) {
    engine::ResourceStore* store = engine::ResourceStore::Current();
    auto sprite = store && !hero.portrait.empty() ? store->Load<engine::Sprite>(hero.portrait) : nullptr;
    if (!sprite)
        engine::Log::Warning("Hero '" + hero.heroNameKey + "': no portrait at '" + hero.portrait + "'");
    return sprite;
}

}  // namespace Kestrune
