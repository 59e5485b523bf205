/*
 * Pays out coins on a hit, then takes the damage off the block's health and destroys the block at
 * zero or below. The coins come first, so the hit that breaks the block pays as well. BulletEnter
 * writes the label after a hit the block survives, and Update covers changes of health made
 * elsewhere.
 */
#include "level/JackpotBlock.h"

#include "audio/SimpleAudioEvent.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Sprite.h"
#include "level/Coin.h"
#include "level/NumberLabel.h"

namespace Kestrune {

// With bounds 2 and 5 a hit spills 2, 3 or 4 coins.
int JackpotBlock::DrawCoinCount() const {
    // Equal (or crossed) bounds give minCoins.
    return maxCoins > minCoins ? engine::Random::Range(minCoins, maxCoins) : minCoins;
}

int JackpotBlock::BulletEnter(engine::GameObject*, engine::Vec2 hitPoint, engine::Vec2, int damage, float,
                              engine::Vec2 normal) {
    if (_spent) return 1;
    if (audioEventHit) audioEventHit->Play(audioSource.Get());
    // A blast tells no normal: its coins drop where they appear.
    Coin::SpawnCoinsCone(DrawCoinCount(), hitPoint, normal, minForce, maxForce, minAngle, maxAngle);
    BlockHit();
    // The damage may overshoot: health 2 hit for 3 becomes -1, which ends the block just as 0
    // would. The label is not written in that case.
    health -= damage;
    if (health <= 0) {
        _spent = true;
        engine::GameObject::Destroy(gameObject());
    } else {
        WriteLabel();
    }
    return 1;
}

void JackpotBlock::Update() {
    UpdateSpecialBlock();
    // Also gives the label its first number, as displayHealth starts at 99 rather than at the
    // block's health.
    if (displayHealth != health) WriteLabel();
}

void JackpotBlock::WriteLabel() {
    displayHealth = health;
    if (textMeshNumber) textMeshNumber->SetNumber(health);
}

KESTRUNE_REGISTER_TYPE(JackpotBlock, SpecialBlock) {
    type.Field("minCoins", &JackpotBlock::minCoins)
        .Field("maxCoins", &JackpotBlock::maxCoins)
        .Field("health", &JackpotBlock::health)
        .Field("textMeshNumber", &JackpotBlock::textMeshNumber)
        .Field("minForce", &JackpotBlock::minForce)
        .Field("maxForce", &JackpotBlock::maxForce)
        .Field("minAngle", &JackpotBlock::minAngle)
        .Field("maxAngle", &JackpotBlock::maxAngle)
        .Field("audioSource", &JackpotBlock::audioSource)
        .Field("audioEventHit", &JackpotBlock::audioEventHit);
}

}  // namespace Kestrune
