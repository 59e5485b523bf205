/*
 * Turns the first hit on the block into extra ammo for the level's hero, then destroys the block.
 */
#include "level/AmmoBlock.h"

#include "audio/SimpleAudioEvent.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "gameplay/Hero.h"
#include "level/LevelManager.h"

namespace Kestrune {

// Damage, speed and hit position play no part: one hit of any strength takes the block. It is used
// up even when the level has no hero.
int AmmoBlock::BulletEnter(engine::GameObject*, engine::Vec2, engine::Vec2, int, float, engine::Vec2) {
    // Later hits return the same 1 as the first, but skip the ammo, the sound and BlockHit.
    if (_taken) return 1;
    _taken = true;
    BlockHit();
    if (Hero* hero = LevelManager::GetHero()) {
        hero->AddAmmo(ammoCount);
        // The block goes this frame: the hero who takes the ammo plays its sound.
        if (audioEventHit) hero->PlayWeaponSound(audioEventHit);
    } else {
        engine::Log::Warning("AmmoBlock '" + gameObject()->Name() +
                             "': no hero in the level to give the ammo to");
    }
    engine::GameObject::Destroy(gameObject());
    return 1;
}

KESTRUNE_REGISTER_TYPE(AmmoBlock, SpecialBlock) {
    type.Field("ammoCount", &AmmoBlock::ammoCount)
        .Field("audioSource", &AmmoBlock::audioSource)
        .Field("audioEventHit", &AmmoBlock::audioEventHit);
}

}  // namespace Kestrune
