/*
 * Breaks a block after enough bullet damage and keeps its face in step with the health left.
 * BulletEnter lowers the health and starts the hit look; Update waits for that look to run out and
 * only then has SetSprite pick the new number. Start shows the first number the same way.
 */
#include "level/NumberBlock.h"

#include <algorithm>

#include "audio/SimpleAudioEvent.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"

namespace Kestrune {

void NumberBlock::SetSprite() {
    if (normalSprites.empty()) {
        engine::Log::Warning("NumberBlock '" + gameObject()->Name() +
                             "' has no normalSprites; it shows no number");
        return;
    }
    const int last = static_cast<int>(normalSprites.size()) - 1;
    // Entry 0 shows 1, hence health - 1: with 5 sprites, health 3 picks index 2 and health 9 stays
    // at index 4.
    Show(normalSprites[static_cast<size_t>(std::clamp(health - 1, 0, last))]);
}

void NumberBlock::Update() {
    // Back to the number for the new health, not to normalSprite.
    if (RunOutHitLook()) SetSprite();
}

int NumberBlock::BulletEnter(engine::GameObject*, engine::Vec2, engine::Vec2, int damage, float,
                             engine::Vec2) {
    if (_broken) return 1;
    health -= damage;
    BlockHit();
    if (health <= 0) {
        // Set before Destroy, as more hits can arrive in the same frame and each would make
        // another break effect.
        _broken = true;
        if (breakFXPrefab) {
            engine::Transform* parent = transform()->parent();
            engine::Instantiate(*breakFXPrefab, transform()->position(), 0.0f,
                                parent ? parent->gameObject() : nullptr);
        }
        engine::GameObject::Destroy(gameObject());
    } else if (audioEventHit) {
        audioEventHit->Play(audioSource.Get());
    }
    return 1;
}

KESTRUNE_REGISTER_TYPE(NumberBlock, SpecialBlock) {
    type.Field("health", &NumberBlock::health)
        .Field("breakFXPrefab", &NumberBlock::breakFXPrefab)
        .Field("normalSprites", &NumberBlock::normalSprites)
        .Field("audioSource", &NumberBlock::audioSource)
        .Field("audioEventHit", &NumberBlock::audioEventHit)
        .Method("SetSprite", &NumberBlock::SetSprite);
}

}  // namespace Kestrune
