#pragma once

#include <limits>

#include <box2d/box2d.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

namespace engine {

class PhysicsSystem;
class Rigidbody2D;

// Pins the Rigidbody2D on this object to `connectedBody` (or to a point in
// the world when there is none) so that the two turn about one point.
//
// When the connected body is destroyed, Box2D's joint goes with it and is not
// remade: ConnectedBodyGone() turns true and the object is free. Turning the
// joint off (SetEnabled(false)) releases it; turning it on again rejoins.
// Fields changed in code remake the joint at the next physics step.
class HingeJoint2D : public Behaviour {
public:
    Ref<Rigidbody2D> connectedBody;
    Vec2 anchor{};           // in this object's local space
    Vec2 connectedAnchor{};  // in the connected object's local space, or world space without a body
    // Connected anchor placed where `anchor` is when the joint is made.
    bool autoConfigureConnectedAnchor = true;
    bool enableCollision = false;  // whether the two joined bodies still collide
    bool useLimits = false;
    float lowerAngle = 0.0f;  // degrees, this body relative to the connected one
    float upperAngle = 0.0f;  // degrees
    bool useMotor = false;
    float motorSpeed = 0.0f;          // degrees per second
    float maxMotorTorque = 10000.0f;  // newton-metres
    // Reaction force above which the joint breaks and turns itself off (newtons).
    float breakForce = std::numeric_limits<float>::infinity();

    HingeJoint2D() : Behaviour(false) {}
    ~HingeJoint2D() override;

    // True while Box2D holds the joint.
    bool IsJoined() const { return _joint != nullptr; }
    // The joint had a connected body and that body has been destroyed.
    bool ConnectedBodyGone() const { return _hadConnectedBody && !connectedBody; }
    float jointAngle() const;    // degrees
    Vec2 reactionForce() const;  // newtons, over the last step
    // Emitted once when the joint breaks under breakForce.
    Signal<HingeJoint2D*> onBreak;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;

    // Makes the Box2D joint when both bodies exist; true once joined.
    bool TryCreate();
    void Release();
    void CheckBreak(float dt);
    bool FieldsChanged() const;

    // The authored values the Box2D joint was made from.
    struct Built {
        Rigidbody2D* connected;
        Vec2 anchor, connectedAnchor;
        bool autoConfigure, collide, limits, motor;
        float lower, upper, speed, torque;
        bool operator==(const Built&) const = default;
    };
    Built Snapshot() const;
    Built _built{};

    PhysicsSystem* _system = nullptr;
    b2RevoluteJoint* _joint = nullptr;
    bool _hadConnectedBody = false;
    size_t _systemIndex = static_cast<size_t>(-1);
};

}  // namespace engine
