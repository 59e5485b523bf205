#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace Kestrune {

// Base of the fixed blocks with a rule of their own (ammo, number, jackpot):
// after a hit they show `hitSprite` for `hitTime` seconds.
class SpecialBlock : public engine::Behaviour {
public:
    std::shared_ptr<engine::Sprite> normalSprite;
    std::shared_ptr<engine::Sprite> hitSprite;
    float hitTime = 0.1f;                                // seconds the hit look stays
    float currentHitTime = 0.0f;                         // seconds left of the hit look
    engine::Ref<engine::SpriteRenderer> spriteRenderer;  // found on the block when not set

    void Awake() override;

protected:
    void BlockHit();
    // Runs out the hit look; call every frame.
    void UpdateSpecialBlock();
    // Whether the hit look just ran out this frame.
    bool RunOutHitLook();
    void Show(const std::shared_ptr<engine::Sprite>& sprite);
};

}  // namespace Kestrune
