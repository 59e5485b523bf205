#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "gameplay/IBulletCollision.h"

namespace Kestrune {

class ZombieController;

// A body hit area: a hit here is a body shot of the whole zombie.
class ZombieBody : public engine::Behaviour, public IBulletCollision {
public:
    engine::Ref<ZombieController> zombie;

    ZombieBody() : engine::Behaviour(false) {}

    int BulletEnter(engine::GameObject* collideObject, engine::Vec2 hitPoint, engine::Vec2 direction,
                    int damage, float bulletSpeed, engine::Vec2 normal) override;
    engine::GameObject* GetCollisionBaseObject() override;
};

}  // namespace Kestrune
