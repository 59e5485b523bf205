/*
 * Ties a Box2D body to the component's enabled time and forwards calls to it. OnEnable builds the
 * body from the fields and the transform, then gathers its colliders; OnDisable and the destructor
 * take it down again. While there is no body, poses go to the transform and velocities to the
 * pending fields, from which CreateBody picks them up. Settings reach a live body either through
 * the setters or through ApplyChangedFields, which compares fields with what the body has. Angles
 * are degrees here and radians in Box2D, so they are converted at each crossing.
 */
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/Box2DConvert.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

using box2d::B;
using box2d::ColliderOf;
using box2d::V;

KESTRUNE_REGISTER_TYPE(Rigidbody2D, Component) {
    TypeRegistry::Get().AddEnum(typeid(RigidbodyType2D), {{"Dynamic", 0}, {"Kinematic", 1}, {"Static", 2}});
    TypeRegistry::Get().AddEnum(typeid(ForceMode2D), {{"Force", 0}, {"Impulse", 1}});
    type.Field("bodyType", &Rigidbody2D::bodyType)
        .Field("mass", &Rigidbody2D::mass)
        .Range(0, 1e6)
        .Field("useAutoMass", &Rigidbody2D::useAutoMass)
        .Field("gravityScale", &Rigidbody2D::gravityScale)
        .Field("linearDrag", &Rigidbody2D::linearDrag)
        .Field("angularDrag", &Rigidbody2D::angularDrag)
        .Field("freezeRotation", &Rigidbody2D::freezeRotation)
        .Field("continuous", &Rigidbody2D::continuous);
}

namespace {
// Dynamic, and any value outside the enum, falls to the default.
b2BodyType ToBox2D(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}
}  // namespace

// The body holds a raw pointer to this component, so it must not outlive it. After OnDisable this
// does nothing.
Rigidbody2D::~Rigidbody2D() {
    DestroyBody();
}

void Rigidbody2D::OnEnable() {
    CreateBody();
}
void Rigidbody2D::OnDisable() {
    DestroyBody();
}

void Rigidbody2D::CreateBody() {
    if (_body) return;
    _system = PhysicsSystem::Current();
    if (!_system) {
        Log::Warning("Rigidbody2D on '" + gameObject()->Name() +
                     "' has no physics world (no PhysicsSystem running)");
        return;
    }
    Transform* t = transform();
    b2BodyDef def;
    def.type = ToBox2D(bodyType);
    const Vec2 p = t->position();
    const float r = t->rotation();
    def.position = B(p);
    def.angle = r * math::DEG2RAD;
    // DestroyBody saves the velocities here, so disabling and enabling again keeps the motion.
    def.linearVelocity = B(_pendingVelocity);
    def.angularVelocity = _pendingAngular * math::DEG2RAD;
    // Lets code that holds only the b2Body get back to this component.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    _body = _system->world().CreateBody(&def);
    ApplySettingsToBody();
    // Body and transform agree at this point; the version and pose are noted as the ones in step.
    _syncedVersion = t->version();
    _writtenPosition = p;
    _writtenRotation = r;
    _depth = 0;
    // Counts the ancestors: 0 for a root object, 2 for a grandchild. It is counted only here, when
    // the body is created.
    for (GameObject* g = gameObject()->parent(); g; g = g->parent()) ++_depth;
    _system->Register(this);
    _system->ReattachColliders(this);
    // Comes last because the mass is worked out from the shapes the colliders have just added.
    RefreshMass();
}

void Rigidbody2D::ApplySettingsToBody() {
    if (!_body) return;
    _body->SetGravityScale(gravityScale);
    _body->SetLinearDamping(linearDrag);
    _body->SetAngularDamping(angularDrag);
    _body->SetFixedRotation(freezeRotation);
    _body->SetBullet(continuous);
}

// Order matters: velocities are read while the body exists, colliders detach before Box2D frees
// the fixtures along with the body, and they look for a new body only once _body is null and this
// component is unregistered.
void Rigidbody2D::DestroyBody() {
    if (!_body) return;
    _pendingVelocity = V(_body->GetLinearVelocity());
    _pendingAngular = _body->GetAngularVelocity() * math::RAD2DEG;
    // Taken into a local list so that detaching cannot disturb the loop, and so the second loop
    // still has the colliders.
    std::vector<Collider2D*> colliders = std::move(_colliders);
    _colliders.clear();
    for (Collider2D* c : colliders) c->Detach();
    PhysicsSystem* system = _system;
    if (system) {
        system->world().DestroyBody(_body);  // joints on it say goodbye through the destruction listener
        system->Unregister(this);
    }
    _body = nullptr;
    // A move requested but not yet carried out is dropped with the body.
    _hasMove = _hasTurn = false;
    // Colliders that stay live find their next body (a parent's, or a static one).
    for (Collider2D* c : colliders) {
        if (c->IsLive()) c->Attach();
    }
}

// Needs a live body; _body is not checked here.
void Rigidbody2D::ApplyChangedFields() {
    if (_body->GetType() != ToBox2D(bodyType)) {
        _body->SetType(ToBox2D(bodyType));
        _body->SetAwake(true);
        RefreshMass();
    }
    if (_body->GetGravityScale() != gravityScale || _body->GetLinearDamping() != linearDrag ||
        _body->GetAngularDamping() != angularDrag || _body->IsFixedRotation() != freezeRotation ||
        _body->IsBullet() != continuous) {
        ApplySettingsToBody();
    }
    // Compared with the last applied fields, not the body's own mass, which may rightly differ: a
    // mass of 0 is applied as 0.0001.
    if (_appliedMass != mass || _appliedAutoMass != useAutoMass) RefreshMass();
}

// Lets Box2D compute mass, centre and inertia from the shapes, then scales them to the wanted
// mass. Shapes giving 2 kg and inertia 0.5 with mass = 10 are scaled by 5, so the inertia becomes
// 2.5 and the centre stays put.
void Rigidbody2D::RefreshMass() {
    _appliedMass = mass;
    _appliedAutoMass = useAutoMass;
    if (!_body || _body->GetType() != b2_dynamicBody) return;
    _body->ResetMassData();
    if (useAutoMass) return;
    b2MassData md;
    _body->GetMassData(&md);
    // Box2D would turn a mass of zero or less into 1 kg, so a tiny positive one is used instead.
    const float kg = mass > 0.0f ? mass : 0.0001f;
    if (md.mass > 0.0f) {
        md.I *= kg / md.mass;
    } else {
        // Without mass from shapes there is nothing to scale; with zero inertia, torques do not
        // turn the body.
        md.I = 0.0f;
        md.center = {0, 0};
    }
    md.mass = kg;
    _body->SetMassData(&md);
}

Vec2 Rigidbody2D::position() const {
    return _body ? V(_body->GetPosition()) : transform()->position();
}

float Rigidbody2D::rotation() const {
    return _body ? _body->GetAngle() * math::RAD2DEG : transform()->rotation();
}

void Rigidbody2D::SetPosition(Vec2 p) {
    if (!_body) {
        transform()->SetPosition(p);
        return;
    }
    _body->SetTransform(B(p), _body->GetAngle());
    _body->SetAwake(true);
    transform()->SetPosition(p);
    _writtenPosition = p;
    // Read after the transform write, so the noted version includes this change.
    _syncedVersion = transform()->version();
}

void Rigidbody2D::SetRotation(float degrees) {
    if (!_body) {
        transform()->SetRotation(degrees);
        return;
    }
    _body->SetTransform(_body->GetPosition(), degrees * math::DEG2RAD);
    _body->SetAwake(true);
    transform()->SetRotation(degrees);
    _writtenRotation = degrees;
    _syncedVersion = transform()->version();
}

// Only records the target; a later call before the move is carried out replaces it. Position and
// rotation targets are kept separately.
void Rigidbody2D::MovePosition(Vec2 target) {
    if (!_body) {
        transform()->SetPosition(target);
        return;
    }
    _moveTarget = target;
    _hasMove = true;
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (!_body) {
        transform()->SetRotation(degrees);
        return;
    }
    _turnTarget = degrees;
    _hasTurn = true;
}

Vec2 Rigidbody2D::velocity() const {
    return _body ? V(_body->GetLinearVelocity()) : _pendingVelocity;
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    if (!_body) {
        _pendingVelocity = v;
        return;
    }
    // Static bodies do not move, so the call is dropped rather than saved.
    if (_body->GetType() == b2_staticBody) return;
    _body->SetLinearVelocity(B(v));
    // Setting zero leaves a sleeping body asleep.
    if (v.SqrLength() > 0.0f) _body->SetAwake(true);
}

float Rigidbody2D::angularVelocity() const {
    return _body ? _body->GetAngularVelocity() * math::RAD2DEG : _pendingAngular;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!_body) {
        _pendingAngular = degreesPerSecond;
        return;
    }
    if (_body->GetType() == b2_staticBody) return;
    _body->SetAngularVelocity(degreesPerSecond * math::DEG2RAD);
    if (degreesPerSecond != 0.0f) _body->SetAwake(true);
}

// Adds the spin's share to the linear velocity: a body turning 90 degrees per second about a
// resting centre moves a point 2 units to its right upwards at about 3.14. Without a body the
// point is ignored.
Vec2 Rigidbody2D::GetPointVelocity(Vec2 worldPoint) const {
    return _body ? V(_body->GetLinearVelocityFromWorldPoint(B(worldPoint))) : _pendingVelocity;
}

// Without a body the call is lost, unlike a velocity. An impulse changes the velocity at once (6
// on 2 kg adds 3 units per second), while a force acts over the next step.
void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (!_body) return;
    if (mode == ForceMode2D::Impulse) {
        _body->ApplyLinearImpulseToCenter(B(force), true);
    } else {
        _body->ApplyForceToCenter(B(force), true);
    }
}

// A push off the centre of mass also turns the body.
void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode) {
    if (!_body) return;
    if (mode == ForceMode2D::Impulse) {
        _body->ApplyLinearImpulse(B(force), B(worldPoint), true);
    } else {
        _body->ApplyForce(B(force), B(worldPoint), true);
    }
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!_body) return;
    if (mode == ForceMode2D::Impulse) {
        _body->ApplyAngularImpulse(torque, true);
    } else {
        _body->ApplyTorque(torque, true);
    }
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    bodyType = type;
    if (!_body || _body->GetType() == ToBox2D(type)) return;
    if (_system && _system->world().IsLocked()) {
        Log::Error("Rigidbody2D on '" + gameObject()->Name() +
                   "': body type changed inside the physics step; ignored");
        return;
    }
    _body->SetType(ToBox2D(type));
    _body->SetAwake(true);
    // Changing the type makes Box2D recompute the mass from the shapes, so the mass field has to
    // be applied again.
    RefreshMass();
}

// With useAutoMass the value is stored but the body keeps the mass of its shapes.
void Rigidbody2D::SetMass(float kg) {
    mass = kg;
    RefreshMass();
}

// Box2D reports 0 for kinematic and static bodies, whatever the field says.
float Rigidbody2D::GetMass() const {
    return _body ? _body->GetMass() : mass;
}

void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale = scale;
    if (_body) _body->SetGravityScale(scale);
}

Vec2 Rigidbody2D::worldCenterOfMass() const {
    return _body ? V(_body->GetWorldCenter()) : transform()->position();
}

void Rigidbody2D::WakeUp() {
    if (_body) _body->SetAwake(true);
}

// Box2D also clears the velocities and gathered forces of a body put to sleep.
void Rigidbody2D::Sleep() {
    if (_body) _body->SetAwake(false);
}

}  // namespace engine
