#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "gameplay/IBulletCollision.h"

namespace engine {
class HingeJoint2D;
}

namespace Kestrune {

class BalloonRope;

// One segment of a string or rope. A bullet parts the string here (the
// segment's hinge lets go) and starts the rope's fade-out; the bullet flies on.
// The segment named "Segment_0" holds the balloon: when the balloon is gone,
// it starts the fade-out itself.
class BalloonString : public engine::Behaviour, public IBulletCollision {
public:
    static constexpr const char* FIRST_SEGMENT_NAME = "Segment_0";

    engine::Ref<engine::HingeJoint2D> theHingeJoint;
    engine::Ref<BalloonRope> rope;
    bool isSegment0 = false;

    int BulletEnter(engine::GameObject* collideObject, engine::Vec2 hitPoint, engine::Vec2 direction,
                    int damage, float bulletSpeed, engine::Vec2 normal) override;
    engine::GameObject* GetCollisionBaseObject() override;

    void Awake() override;
    void Update() override;
};

}  // namespace Kestrune
