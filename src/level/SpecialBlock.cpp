/*
 * Swaps a block's sprite for a short time after a hit. BlockHit starts the countdown in
 * currentHitTime, and UpdateSpecialBlock runs it down each frame until the normal sprite returns.
 */
#include "level/SpecialBlock.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace Kestrune {

void SpecialBlock::Awake() {
    if (!spriteRenderer)
        spriteRenderer = engine::Ref<engine::SpriteRenderer>(
            gameObject()->GetComponentInChildren<engine::SpriteRenderer>());
}

void SpecialBlock::BlockHit() {
    // A second hit during the countdown restarts it at the full time.
    currentHitTime = hitTime;
    Show(hitSprite);
}

bool SpecialBlock::RunOutHitLook() {
    // Below zero means idle. With hitTime 0.1 and frames of 0.04 s the timer goes 0.06, 0.02,
    // -0.02: the third call returns true, later ones false.
    if (currentHitTime < 0.0f) return false;
    currentHitTime -= engine::Time::DeltaTime();
    return currentHitTime <= 0.0f;
}

void SpecialBlock::UpdateSpecialBlock() {
    if (RunOutHitLook()) Show(normalSprite);
}

void SpecialBlock::Show(const std::shared_ptr<engine::Sprite>& sprite) {
    if (spriteRenderer && sprite) spriteRenderer->sprite = sprite;
}

KESTRUNE_REGISTER_TYPE(SpecialBlock, engine::Behaviour) {
    type.Field("normalSprite", &SpecialBlock::normalSprite)
        .Field("hitSprite", &SpecialBlock::hitSprite)
        .Field("hitTime", &SpecialBlock::hitTime)
        .Field("spriteRenderer", &SpecialBlock::spriteRenderer);
}

}  // namespace Kestrune
