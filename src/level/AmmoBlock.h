#pragma once

#include <memory>

#include "gameplay/IBulletCollision.h"
#include "level/SpecialBlock.h"

namespace engine {
class AudioSource;
}

namespace Kestrune {

class SimpleAudioEvent;

// Gives the level's hero `ammoCount` more bullets on every later shot, then
// is gone. A blast that reaches it gives the ammo too.
class AmmoBlock : public SpecialBlock, public IBulletCollision {
public:
    int ammoCount = 1;  // bullets added to every later shot
    engine::Ref<engine::AudioSource>
        audioSource;  // unused: the block is gone before a sound of its own could play
    std::shared_ptr<SimpleAudioEvent> audioEventHit;  // played on the hero's source

    int BulletEnter(engine::GameObject* collideObject, engine::Vec2 hitPoint, engine::Vec2 direction,
                    int damage, float bulletSpeed, engine::Vec2 normal) override;
    engine::GameObject* GetCollisionBaseObject() override { return gameObject(); }

    bool IsTaken() const { return _taken; }

    void Update() override { UpdateSpecialBlock(); }

private:
    bool _taken = false;  // a second hit before the block is gone gives nothing
};

}  // namespace Kestrune
