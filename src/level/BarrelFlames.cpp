/*
 * Lights a barrel's flames in list order from a routine that pauses for a random time between
 * them.
 */
#include "level/BarrelFlames.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "level/FlameEffect.h"

namespace Kestrune {

void BarrelFlames::Play() {
    StartRoutine(PlayFlames());
}

engine::Routine BarrelFlames::PlayFlames() {
    for (const auto& flame : flameEffects) {
        if (flame) {
            flame->gameObject()->SetActive(true);
            flame->Play();
        }
        // The wait also follows an empty entry and the last flame, so three entries draw waits of
        // at most 0.6 seconds in all.
        co_await engine::WaitForSeconds(engine::Random::Range(0.0f, MAX_FLAME_GAP));
    }
}

KESTRUNE_REGISTER_TYPE(BarrelFlames, engine::Behaviour) {
    type.Field("flameEffects", &BarrelFlames::flameEffects).Method("Play", &BarrelFlames::Play);
}

}  // namespace Kestrune
