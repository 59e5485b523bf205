#pragma once

#include <cstdint>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class PhysicsSystem;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };

// A Box2D body for its object. Fields changed in code reach the body at the
// next physics step; the Set... methods apply at once. Colliders on the object and below it (down to
// the next Rigidbody2D) are its shapes.
//
// Moving the transform from code teleports the body at the next physics step;
// after every step the body writes its pose back to the transform. A kinematic
// body should be moved with MovePosition/MoveRotation: the move is carried out
// by the physics update that follows, sweeping the body there during the step
// (so it pushes what it meets) and landing it exactly on the target.
class Rigidbody2D : public Component {
public:
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float mass = 1.0f;         // kg; ignored with useAutoMass
    bool useAutoMass = false;  // mass from the colliders' density and area
    float gravityScale = 1.0f;
    float linearDrag = 0.0f;    // per second
    float angularDrag = 0.05f;  // per second
    bool freezeRotation = false;
    bool continuous = false;  // swept collision against other dynamic bodies (fast, small objects)

    ~Rigidbody2D() override;

    b2Body* body() const { return _body; }

    Vec2 position() const;
    float rotation() const;  // degrees, counter-clockwise
    // Teleports at once (no sweep); prefer MovePosition for kinematic bodies.
    void SetPosition(Vec2 p);
    void SetRotation(float degrees);
    void MovePosition(Vec2 target);
    void MoveRotation(float degrees);
    bool HasPendingMove() const { return _hasMove || _hasTurn; }

    Vec2 velocity() const;  // world units per second
    void SetVelocity(Vec2 v);
    float angularVelocity() const;  // degrees per second
    void SetAngularVelocity(float degreesPerSecond);
    // Velocity of the body's material at a world point.
    Vec2 GetPointVelocity(Vec2 worldPoint) const;

    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    RigidbodyType2D GetBodyType() const { return bodyType; }
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return bodyType == RigidbodyType2D::Kinematic; }
    void SetKinematic(bool kinematic) {
        SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
    }
    void SetMass(float kg);
    float GetMass() const;
    void SetGravityScale(float scale);
    Vec2 worldCenterOfMass() const;
    bool IsAwake() const { return _body && _body->IsAwake(); }
    void WakeUp();
    void Sleep();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;
    friend class Collider2D;

    void CreateBody();
    void DestroyBody();
    // After colliders change: mass from the field unless useAutoMass.
    void RefreshMass();
    void ApplySettingsToBody();
    // Fields changed in code since the last step reach the body.
    void ApplyChangedFields();

    PhysicsSystem* _system = nullptr;
    b2Body* _body = nullptr;
    std::vector<Collider2D*> _colliders;
    Vec2 _moveTarget{};
    float _turnTarget = 0.0f;  // degrees
    bool _hasMove = false;
    bool _hasTurn = false;
    // Velocity the body had before a kinematic move borrowed it for the step.
    b2Vec2 _savedVelocity{0, 0};
    float _savedAngular = 0.0f;
    Vec2 _pendingVelocity{};  // set before the body exists
    float _pendingAngular = 0.0f;
    uint64_t _syncedVersion = 0;
    Vec2 _writtenPosition{};
    float _writtenRotation = 0.0f;
    float _appliedMass = 0.0f;
    bool _appliedAutoMass = false;
    int _depth = 0;
    size_t _systemIndex = static_cast<size_t>(-1);
};

}  // namespace engine
