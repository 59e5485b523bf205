/*
 * Moves a kinematic body by displacements that are worked out one step before they are applied.
 * PlanNextStep stores the coming displacement in _planned, IssueMove hands it to the body, and
 * riders can read it in between. Planning also advances the route state (_next, _dir, _waitLeft,
 * _finished), so it should run once per step, after the body has moved. Enabling, starting and
 * resetting plan straight away so that the next step already has a displacement.
 */
#include "engine/physics/MovingPlatform.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

KESTRUNE_REGISTER_TYPE(MovingPlatform, Behaviour) {
    TypeRegistry::Get().AddEnum(typeid(MovingPlatform::Mode), {{"PING_PONG", MovingPlatform::PING_PONG},
                                                               {"LOOP", MovingPlatform::LOOP},
                                                               {"ONCE", MovingPlatform::ONCE}});
    type.Field("waypoints", &MovingPlatform::waypoints)
        .Field("speed", &MovingPlatform::speed)
        .Field("mode", &MovingPlatform::mode)
        .Field("waitTime", &MovingPlatform::waitTime)
        .Field("velocity", &MovingPlatform::velocity)
        .Field("moving", &MovingPlatform::moving)
        .Method("StartMoving", &MovingPlatform::StartMoving)
        .Method("StopMoving", &MovingPlatform::StopMoving)
        .Method("ResetPlatform", &MovingPlatform::ResetPlatform);
}

void MovingPlatform::Awake() {
    // Waypoints are offsets from this position, and ResetPlatform returns to it.
    _start = transform()->position();
    Rigidbody2D* body = gameObject()->GetComponent<Rigidbody2D>();
    if (!body) body = gameObject()->AddComponent<Rigidbody2D>();
    _body = body;
    // Kinematic bodies in Box2D are not pushed by contacts or gravity, so the platform keeps to
    // its planned path.
    _body->SetBodyType(RigidbodyType2D::Kinematic);
}

void MovingPlatform::OnEnable() {
    if (PhysicsSystem* system = PhysicsSystem::Current()) system->Register(this);
    PlanNextStep(Time::FixedDeltaTime());
}

void MovingPlatform::OnDisable() {
    if (PhysicsSystem* system = PhysicsSystem::Current()) system->Unregister(this);
    _planned = {};
}

Vec2 MovingPlatform::CurrentVelocity() const {
    // PlanNextStep stores dt before its early exits, so a zero dt can arrive here; the test avoids
    // dividing by it.
    return _plannedDt > 0.0f ? _planned / _plannedDt : Vec2{};
}

void MovingPlatform::StartMoving() {
    moving = true;
    // Plans only when nothing is pending. Planning again over a pending move would advance the
    // route twice for one step.
    if (IsLive() && _planned == Vec2{}) PlanNextStep(Time::FixedDeltaTime());
}

void MovingPlatform::StopMoving() {
    moving = false;
    _planned = {};
}

void MovingPlatform::ResetPlatform() {
    if (_body) {
        _body->SetPosition(_start);
    } else {
        transform()->SetPosition(_start);
    }
    // Travel heads for index 1, as index 0 is taken to be where the platform stands at the start.
    _next = 1;
    _dir = 1;
    _waitLeft = 0.0f;
    _finished = false;
    moving = true;
    // Must follow the repositioning, because the plan is measured from the body's current
    // position.
    if (IsLive()) PlanNextStep(Time::FixedDeltaTime());
}

void MovingPlatform::IssueMove() {
    if (!_body || _planned == Vec2{}) return;
    _body->MovePosition(_body->position() + _planned);
}

void MovingPlatform::PlanNextStep(float dt) {
    _plannedDt = dt;
    _planned = {};
    if (!moving || _finished || !_body || !(dt > 0.0f)) return;
    const int count = static_cast<int>(waypoints.size());
    if (count < 2) {
        _planned = velocity * dt;
        return;
    }
    // Also keeps the index below in range when the list was edited during play.
    if (_next >= count) _next = count - 1;  // waypoints were shortened
    // Each resting step uses up dt with no displacement. A wait of 0.05 at dt 0.02 takes three
    // steps: 0.03, 0.01, then -0.01 left.
    if (_waitLeft > 0.0f) {
        _waitLeft -= dt;
        return;
    }
    const Vec2 position = _body->position();
    const Vec2 target = _start + waypoints[_next];
    const Vec2 to = target - position;
    const float reach = speed * dt;
    // Compares squares to avoid a root. At speed 2 and dt 0.02 the reach is 0.04: a target 0.1
    // away gets a full 0.04 step, one 0.03 away is landed on exactly, without overshoot.
    if (to.SqrLength() > reach * reach) {
        _planned = to.Normalized() * reach;
        return;
    }
    // Lands on the waypoint this step, then rests and turns to the next one.
    _planned = to;
    _waitLeft = waitTime;
    int next = _next + _dir;
    // With three waypoints, leaving index 2 forwards gives 3: LOOP goes to 0, ONCE stays on 2, and
    // ping-pong flips the direction and goes to 1.
    if (next >= count || next < 0) {
        switch (mode) {
            case LOOP:
                next = next < 0 ? count - 1 : 0;
                break;
            case ONCE:
                next = _next;
                // Set while the last displacement is still waiting to be issued, so
                // FinishedMoving() turns true one move before the platform rests there.
                _finished = true;
                break;
            default:
                _dir = -_dir;
                next = _next + _dir;
                break;
        }
    }
    _next = next;
}

}  // namespace engine
