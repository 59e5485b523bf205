#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "gameplay/IBulletCollision.h"

namespace Kestrune {

class ZombieController;

// The head hit area: a hit here is a headshot of the whole zombie.
class ZombieHead : public engine::Behaviour, public IBulletCollision {
public:
    engine::Ref<ZombieController> zombie;

    ZombieHead() : engine::Behaviour(false) {}

    int BulletEnter(engine::GameObject* collideObject, engine::Vec2 hitPoint, engine::Vec2 direction,
                    int damage, float bulletSpeed, engine::Vec2 normal) override;
    engine::GameObject* GetCollisionBaseObject() override;
};

}  // namespace Kestrune
