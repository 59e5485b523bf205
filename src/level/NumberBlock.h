#pragma once

#include <memory>
#include <vector>

#include "gameplay/IBulletCollision.h"
#include "level/SpecialBlock.h"

namespace engine {
class AudioSource;
class Template;
}  // namespace engine

namespace Kestrune {

class SimpleAudioEvent;

// A block that takes `health` damage before it breaks; its face shows the
// hits left, and after a hit it flashes, then shows the new number.
class NumberBlock : public SpecialBlock, public IBulletCollision {
public:
    int health = 1;                                              // damage it takes before it breaks
    std::shared_ptr<engine::Template> breakFXPrefab;             // made where the block stood
    std::vector<std::shared_ptr<engine::Sprite>> normalSprites;  // entry k shows the number k + 1
    engine::Ref<engine::AudioSource> audioSource;
    std::shared_ptr<SimpleAudioEvent> audioEventHit;

    int BulletEnter(engine::GameObject* collideObject, engine::Vec2 hitPoint, engine::Vec2 direction,
                    int damage, float bulletSpeed, engine::Vec2 normal) override;
    engine::GameObject* GetCollisionBaseObject() override { return gameObject(); }

    // Shows the number for the current health: the last sprite above their
    // count, the first at 0 or below.
    void SetSprite();

    void Start() override { SetSprite(); }
    void Update() override;

private:
    bool _broken = false;  // hits after the break in the same frame do nothing
};

}  // namespace Kestrune
