/*
 * Pins this object's Rigidbody2D to another body, or to the world's ground body, through a Box2D
 * revolute joint, and breaks that joint under load. Enabling registers with the current
 * PhysicsSystem and tries to join at once; when a body is not there yet, TryCreate returns false
 * and can simply be called again. A successful join stores a snapshot of the fields, and
 * FieldsChanged compares later values with it. Disabling, breaking and destruction all go through
 * Release, which leaves _joint null.
 */
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Box2DConvert.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

using box2d::B;
using box2d::ColliderOf;
using box2d::V;

KESTRUNE_REGISTER_TYPE(HingeJoint2D, Behaviour) {
    type.Field("connectedBody", &HingeJoint2D::connectedBody)
        .Field("anchor", &HingeJoint2D::anchor)
        .Field("connectedAnchor", &HingeJoint2D::connectedAnchor)
        .Field("autoConfigureConnectedAnchor", &HingeJoint2D::autoConfigureConnectedAnchor)
        .Field("enableCollision", &HingeJoint2D::enableCollision)
        .Field("useLimits", &HingeJoint2D::useLimits)
        .Field("lowerAngle", &HingeJoint2D::lowerAngle)
        .Field("upperAngle", &HingeJoint2D::upperAngle)
        .Field("useMotor", &HingeJoint2D::useMotor)
        .Field("motorSpeed", &HingeJoint2D::motorSpeed)
        .Field("maxMotorTorque", &HingeJoint2D::maxMotorTorque)
        .Field("breakForce", &HingeJoint2D::breakForce);
}

HingeJoint2D::~HingeJoint2D() {
    Release();
}

void HingeJoint2D::OnEnable() {
    _system = PhysicsSystem::Current();
    if (!_system) {
        Log::Warning("HingeJoint2D on '" + gameObject()->Name() +
                     "' has no physics world (no PhysicsSystem running)");
        return;
    }
    // Noted even before a joint exists, so a body destroyed while we still wait to join counts as
    // gone and not as "no connected body".
    if (connectedBody) _hadConnectedBody = true;
    _system->Register(this);
    TryCreate();
}

void HingeJoint2D::OnDisable() {
    Release();
    if (_system) _system->Unregister(this);
}

// Safe to repeat: an existing joint returns true at once, and the failure paths make nothing in
// Box2D.
bool HingeJoint2D::TryCreate() {
    if (_joint) return true;
    if (!_system || !IsLive()) return false;
    // Without this test a destroyed body would read as null below and the object would be pinned
    // to the ground body instead of being set free.
    if (ConnectedBodyGone()) return false;  // it went with its connected body
    Rigidbody2D* own = gameObject()->GetComponent<Rigidbody2D>();
    if (!own || !own->body()) return false;
    Rigidbody2D* other = connectedBody.Get();
    if (other) _hadConnectedBody = true;
    if (other && !other->body()) return false;  // waits until it has one
    if (other == own) {
        Log::Warning("HingeJoint2D on '" + gameObject()->Name() +
                     "' is connected to its own body; not joined");
        return false;
    }
    b2Body* base = other ? other->body() : _system->groundBody();

    const Vec2 worldAnchor = transform()->TransformPoint(anchor);
    Vec2 worldConnected;
    if (autoConfigureConnectedAnchor) {
        worldConnected = worldAnchor;
        // Writes the derived anchor back into the public field. The snapshot is taken after this,
        // so FieldsChanged does not mistake the write for an edit.
        connectedAnchor = other ? other->transform()->InverseTransformPoint(worldAnchor) : worldAnchor;
    } else {
        worldConnected = other ? other->transform()->TransformPoint(connectedAnchor) : connectedAnchor;
    }

    // Body A is what we hang from, so the joint angle is our turn relative to it.
    b2RevoluteJointDef def;
    def.bodyA = base;
    def.bodyB = own->body();
    def.localAnchorA = base->GetLocalPoint(B(worldConnected));
    def.localAnchorB = own->body()->GetLocalPoint(B(worldAnchor));
    // The pose at the moment of joining becomes angle zero. With the base at 10 degrees and our
    // body at 40, the reference is 30, so jointAngle() starts at 0 and the limits count from
    // there.
    def.referenceAngle = own->body()->GetAngle() - base->GetAngle();
    def.collideConnected = enableCollision;
    def.enableLimit = useLimits;
    // Box2D needs lower <= upper, so the two are sorted: 30 and -30 give the range -30 to 30.
    def.lowerAngle = std::min(lowerAngle, upperAngle) * math::DEG2RAD;
    def.upperAngle = std::max(lowerAngle, upperAngle) * math::DEG2RAD;
    def.enableMotor = useMotor;
    def.motorSpeed = motorSpeed * math::DEG2RAD;
    def.maxMotorTorque = maxMotorTorque;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    _joint = static_cast<b2RevoluteJoint*>(_system->world().CreateJoint(&def));
    _built = Snapshot();
    return true;
}

// breakForce is left out because CheckBreak reads it afresh each time; a new value needs no new
// joint.
HingeJoint2D::Built HingeJoint2D::Snapshot() const {
    return {connectedBody.Get(), anchor,     connectedAnchor, autoConfigureConnectedAnchor,
            enableCollision,     useLimits,  useMotor,        lowerAngle,
            upperAngle,          motorSpeed, maxMotorTorque};
}

bool HingeJoint2D::FieldsChanged() const {
    // A destroyed connected body is not a change: the joint went with it.
    Built now = Snapshot();
    // Puts the old pointer back for the comparison only, so a null body alone gives no difference.
    // Switching to a different non-null body still counts as a change.
    if (!now.connected && _built.connected) now.connected = _built.connected;
    return !(now == _built);
}

void HingeJoint2D::Release() {
    if (_joint && _system) _system->world().DestroyJoint(_joint);
    _joint = nullptr;
}

void HingeJoint2D::CheckBreak(float dt) {
    // Written as a negated less-than so that a NaN limit, like an infinite one, means the joint
    // does not break.
    if (!_joint || !(breakForce < std::numeric_limits<float>::infinity())) return;
    // Box2D keeps the impulse of the last step; the inverse time step turns it into a force. At dt
    // 0.02 an impulse of 2 reads as 100 newtons.
    if (_joint->GetReactionForce(1.0f / dt).Length() <= breakForce) return;
    // The joint is gone and the component disabled before listeners run, so a handler of onBreak
    // sees IsJoined() false and may enable it again.
    Release();
    SetEnabled(false);
    onBreak.Emit(this);
}

float HingeJoint2D::jointAngle() const {
    return _joint ? _joint->GetJointAngle() * math::RAD2DEG : 0.0f;
}

Vec2 HingeJoint2D::reactionForce() const {
    return _joint && _system ? V(_joint->GetReactionForce(1.0f / Time::FixedDeltaTime())) : Vec2{};
}

}  // namespace engine
