/*
 * Sets a level up, watches it for its end and clears it away. InitLevel replaces the hero marker
 * with a real hero, hands the shot and star limits to the shared LevelPlayState and dresses the
 * level in its sub-group's look. From then on Update asks that state whether the level is won or
 * lost, until each check has reported once. CleanUpLevel removes the hero, coins and bullets.
 */
#include "level/LevelManager.h"

#include "engine/assets/ResourceStore.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/ObjectPool.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"
#include "flow/LevelSubGroupData.h"
#include "gameplay/AimManager.h"
#include "gameplay/Bullet.h"
#include "gameplay/Hero.h"
#include "gameplay/HeroPosition.h"
#include "gameplay/LevelPlayState.h"
#include "gameplay/ZombieController.h"
#include "level/Coin.h"
#include "level/ExplodingBarrel.h"
#include "level/LevelBlockTiles.h"
#include "level/SpriteRendererBackgroundScale.h"
#include "level/TileMapSwapSettings.h"
#include "level/TilemapSwitcher.h"

namespace Kestrune {

// Returns false if there is no marker or no hero can be made, and the level is then not set up:
// the rules are not started and the look is not changed. A missing LevelPlayState is logged but
// still gives true, and a null sub-group just leaves the level as drawn.
bool LevelManager::InitLevel(std::shared_ptr<LevelSubGroupData> levelSubGroupData) {
    engine::World* world = engine::World::Current();
    engine::ResourceStore* store = engine::ResourceStore::Current();

    // 1-2. The hero at its marker; the marker hands over facing, weapon and path, then goes.
    auto markers = gameObject()->GetComponentsInChildren<HeroPosition>();
    // The level's own children come first; the search through the whole world is a fallback for a
    // marker placed outside the level object. If several are found, the first is used and the
    // others are left alone.
    if (markers.empty()) markers = world->FindObjectsOfType<HeroPosition>();
    if (markers.empty()) {
        engine::Log::Error("Level '" + gameObject()->Name() + "' has no hero marker (HeroPosition)");
        return false;
    }
    HeroPosition* marker = markers.front();
    auto heroTemplate = store ? store->Load<engine::Template>(HERO_TEMPLATE) : nullptr;
    engine::GameObject* heroObject =
        heroTemplate ? engine::Instantiate(*heroTemplate, marker->transform()->position(), 0.0f) : nullptr;
    Hero* hero = heroObject ? heroObject->GetComponent<Hero>() : nullptr;
    if (!hero) {
        engine::Log::Error(std::string("Level '") + gameObject()->Name() + "': no hero from '" +
                           HERO_TEMPLATE + "'");
        // The template produced an object without a Hero component. It is removed here so that a
        // failed start leaves no stray object behind.
        if (heroObject) engine::GameObject::Destroy(heroObject);
        return false;
    }
    _hero = engine::Ref<Hero>(hero);
    // The marker must live until its data and position have been read, so it is destroyed last.
    // Init comes after this, when the hero already has its data and its place.
    marker->SetHeroData(hero);
    // The marker is where the hero stands; its path, taken at start, moves along with it.
    hero->StandAt(marker->transform()->position());
    engine::GameObject::Destroy(marker->gameObject());

    // 3-4.
    hero->Init(this);
    engine::GameObject::Create("AimManager", gameObject())->AddComponent<AimManager>();

    // 5-6.
    _checkForWin = true;
    _checkForLose = true;
    if (LevelPlayState* state = LevelPlayState::Instance()) {
        state->InitForLevel(levelSubGroupData, shotCount, stars3, stars2);
    } else {
        engine::Log::Error("No level rules at 'Settings/LevelPlayState': the level cannot be won or lost");
    }

    // 7-11.
    _levelSubGroupData = levelSubGroupData;
    if (levelSubGroupData) DressLevel(*levelSubGroupData);
    return true;
}

// Applies the sub-group's look in three independent steps: background picture, wall tiles, zombie
// skins. A step whose data is missing is skipped and the others still run, so a level may end up
// partly dressed.
void LevelManager::DressLevel(const LevelSubGroupData& subGroup) {
    engine::World* world = engine::World::Current();
    engine::ResourceStore* store = engine::ResourceStore::Current();

    if (engine::GameObject* background = world->FindGameObject(BACKGROUND_OBJECT)) {
        auto* renderer = background->GetComponent<engine::SpriteRenderer>();
        auto image = subGroup.backgroundType.image.empty()
                         ? nullptr
                         : store->Load<engine::Sprite>(subGroup.backgroundType.image);
        if (renderer && image) {
            renderer->sprite = image;
            // Another picture may have another size: cover the view with this one.
            if (auto* cover = background->GetComponent<SpriteRendererBackgroundScale>())
                cover->ResizeSpriteToScreen();
        }
    }

    TileMapSwapSettings* swap = TileMapSwapSettings::Instance();
    // The set the level is assumed to be drawn with. SwapTiles needs it to tell which role a
    // placed tile has before it can put in the tile of the same role from the other set.
    _originalBlockTiles = swap ? swap->defaultTiles : nullptr;
    std::shared_ptr<LevelBlockTiles> blockTiles =
        subGroup.blockType.resourceName.empty()
            ? nullptr
            : store->Load<LevelBlockTiles>(subGroup.blockType.resourceName);
    // Nothing is swapped if either set is missing or the sub-group uses the default set itself, as
    // the tiles are then already right.
    if (blockTiles && _originalBlockTiles && blockTiles != _originalBlockTiles) {
        for (auto* tilemap : gameObject()->GetComponentsInChildren<engine::Tilemap>()) {
            TilemapSwitcher::SwapTiles(tilemap, *_originalBlockTiles, *blockTiles);
        }
    }

    auto zombies = gameObject()->GetComponentsInChildren<ZombieController>();
    // Guards the draw below: the else branch is reached either with at least one type to pick
    // from, or with no zombies, when the loop does nothing.
    if (!zombies.empty() && subGroup.zombieTypes.empty()) {
        engine::Log::Warning("Sub-group '" + subGroup.ResourcePath() +
                             "' lists no zombie types; zombies keep their look");
    } else {
        for (ZombieController* zombie : zombies) {
            // The upper bound is not included: three types give 0, 1 or 2. Each zombie draws for
            // itself, so the same skin may come up several times.
            const int pick = engine::Random::Range(0, static_cast<int>(subGroup.zombieTypes.size()));
            zombie->SetZombieSkin(subGroup.zombieTypes[pick].libraryKey);
        }
    }

    // Nothing is unloaded here: a restart or the next level of the group uses
    // the same templates again. The return to the menus releases what is unused.
}

// Coins and bullets are looked for in the whole world, not among the level's children, so ones
// that were spawned outside the level object are cleared too. It can be called when no hero was
// made; that part is then skipped.
void LevelManager::CleanUpLevel() {
    if (Hero* hero = _hero.Get()) engine::GameObject::Destroy(hero->gameObject());
    _hero.Reset();
    engine::World* world = engine::World::Current();
    // Coins still lying in the level are not credited.
    for (Coin* coin : world->FindObjectsOfType<Coin>()) coin->DeSpawnCoin();
    // Bullets go back to the object pool for reuse instead of being destroyed like the hero.
    for (Bullet* bullet : world->FindObjectsOfType<Bullet>())
        engine::ObjectPool::Release(bullet->gameObject());
}

void LevelManager::Update() {
    LevelPlayState* state = LevelPlayState::Instance();
    if (!state) return;
    // The win first: a last shot that kills the last zombie wins the level.
    if (_checkForWin && state->CheckForWin()) _checkForWin = false;
    Hero* hero = _hero.Get();
    // A lit barrel may still finish the level: no loss while one burns.
    const bool shotStillPlaying = (hero && hero->IsBulletActive()) || ExplodingBarrel::AnyBurning();
    if (_checkForLose && !shotStillPlaying && state->CheckForLose(false)) _checkForLose = false;
}

KESTRUNE_REGISTER_TYPE(LevelManager, engine::Behaviour) {
    type.Field("editorLevelImageName", &LevelManager::editorLevelImageName)
        .Field("shotCount", &LevelManager::shotCount)
        .Range(0, 100)
        .Field("stars3", &LevelManager::stars3)
        .Range(0, 100)
        .Field("stars2", &LevelManager::stars2)
        .Range(0, 100)
        .Field("order", &LevelManager::order)
        .Method("CleanUpLevel", &LevelManager::CleanUpLevel);
}

}  // namespace Kestrune
