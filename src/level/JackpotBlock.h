#pragma once

#include <memory>

#include "gameplay/IBulletCollision.h"
#include "level/SpecialBlock.h"

namespace engine {
class AudioSource;
}

namespace Kestrune {

class NumberLabel;
class SimpleAudioEvent;

// A block that spills coins out of the face that was hit, on every hit, until
// its health runs out. Its label shows the health left.
class JackpotBlock : public SpecialBlock, public IBulletCollision {
public:
    int minCoins = 1;  // coins per hit, from minCoins up to but not including maxCoins
    int maxCoins = 1;
    int health = 1;  // damage it takes before it goes
    engine::Ref<NumberLabel> textMeshNumber;
    int displayHealth = 99;  // the value last written to the label
    float minForce = 2.0f;   // push of each coin, an impulse
    float maxForce = 6.0f;
    float minAngle = -15.0f;  // spread of the coins about the hit normal, degrees
    float maxAngle = 15.0f;
    engine::Ref<engine::AudioSource> audioSource;
    std::shared_ptr<SimpleAudioEvent> audioEventHit;

    int BulletEnter(engine::GameObject* collideObject, engine::Vec2 hitPoint, engine::Vec2 direction,
                    int damage, float bulletSpeed, engine::Vec2 normal) override;
    engine::GameObject* GetCollisionBaseObject() override { return gameObject(); }

    // Coins one hit spills.
    int DrawCoinCount() const;

    void Update() override;

private:
    void WriteLabel();

    bool _spent = false;  // hits after the last one in the same frame spill nothing
};

}  // namespace Kestrune
