/*
 * Drives a Box2D world from registered components and carries the results back to them. Components
 * sit in lists that remember each item's index, and transform versions tell moves made by code
 * from poses written by the simulation. Step pulls changes in, runs Box2D, writes poses out and
 * only then delivers contacts, because callbacks may change the world. During the Box2D step the
 * recorder just appends to _events, which DispatchContacts swaps out and hands to the behaviours
 * on both sides. The settings object supplies gravity, iteration counts and the layer matrix the
 * contact filter reads.
 */
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Box2DConvert.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ResourceStore.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/MovingPlatform.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

using box2d::B;
using box2d::ColliderOf;
using box2d::V;

struct PhysicsSystem::ContactEvent {
    enum Kind : uint8_t { COLLISION_ENTER, COLLISION_EXIT, TRIGGER_ENTER, TRIGGER_EXIT };
    Kind kind = COLLISION_ENTER;
    // Held as Ref because a collider may be destroyed between the recording and the delivery; both
    // are tested before use.
    Ref<Collider2D> a, b;
    Vec2 relativeVelocity{};  // b's velocity minus a's at the contact
    Vec2 normal{};            // from a towards b
    Vec2 points[2]{};
    // Stays 0 for triggers and for exits, which therefore carry no points and a zero normal.
    int pointCount = 0;
};

// Records contacts during the step and decides which layers meet. Nothing
// here calls game code or changes the world: Box2D is mid-step.
class PhysicsSystem::ContactRecorder : public b2ContactListener, public b2ContactFilter {
public:
    explicit ContactRecorder(PhysicsSystem& system) : _system(system) { _pairs.reserve(256); }

    // This replaces Box2D's own category and mask test, so the layer matrix alone decides. A
    // fixture with no collider behind it collides with everything.
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        const Collider2D* a = ColliderOf(fa);
        const Collider2D* b = ColliderOf(fb);
        if (!a || !b) return true;
        return _system.LayersCollide(a->_appliedLayer, b->_appliedLayer);
    }

    void BeginContact(b2Contact* contact) override {
        Collider2D* a = ColliderOf(contact->GetFixtureA());
        Collider2D* b = ColliderOf(contact->GetFixtureB());
        if (!a || !b) return;
        const bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
        // Colliders made of several fixtures (split polygons, tile loops, chain
        // edges) touch through several contacts but meet only once.
        if (++Count(a, b, trigger) != 1) return;
        // The count went from 0 to 1, so this is the first touch of the pair. Trigger and solid
        // contacts of the same two colliders are counted apart and can each raise their own enter.
        ContactEvent& e = _system._events.emplace_back();
        e.kind = trigger ? ContactEvent::TRIGGER_ENTER : ContactEvent::COLLISION_ENTER;
        e.a = a;
        e.b = b;
        b2Body* ba = contact->GetFixtureA()->GetBody();
        b2Body* bb = contact->GetFixtureB()->GetBody();
        // Box2D computes no manifold for sensors, so there are no points or normal to read, and
        // the velocities of the body centres have to do.
        if (trigger) {
            e.relativeVelocity = V(bb->GetLinearVelocity() - ba->GetLinearVelocity());
            return;
        }
        // The velocities here are the ones the bodies arrived with: the solver
        // has not yet run for this step, so this is the impact velocity.
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        // A Box2D manifold holds at most two points, which is also the size of the event's array.
        const int n = std::min(contact->GetManifold()->pointCount, 2);
        e.pointCount = n;
        e.normal = V(wm.normal);
        b2Vec2 rel(0, 0);
        for (int i = 0; i < n; ++i) {
            e.points[i] = V(wm.points[i]);
            // Velocity is taken at the contact point so that spin counts: a wheel turning in place
            // still has speed at its rim.
            rel += bb->GetLinearVelocityFromWorldPoint(wm.points[i]) -
                   ba->GetLinearVelocityFromWorldPoint(wm.points[i]);
        }
        // The sum becomes a mean: relative velocities (0, -4) and (0, -6) at two points give (0,
        // -5). Without points the centre velocities stand in, which also avoids dividing by zero.
        if (n > 0) {
            rel *= 1.0f / static_cast<float>(n);
        } else {
            rel = bb->GetLinearVelocity() - ba->GetLinearVelocity();
        }
        e.relativeVelocity = V(rel);
    }

    // Box2D also calls this outside its step, when a touching fixture or body is destroyed or
    // disabled, so exits can be queued between steps.
    void EndContact(b2Contact* contact) override {
        Collider2D* a = ColliderOf(contact->GetFixtureA());
        Collider2D* b = ColliderOf(contact->GetFixtureB());
        if (!a || !b) return;
        const bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
        // Other fixtures of the two colliders still touch, or the pair was not being counted: no
        // exit is due.
        if (!Release(a, b, trigger)) return;
        ContactEvent& e = _system._events.emplace_back();
        e.kind = trigger ? ContactEvent::TRIGGER_EXIT : ContactEvent::COLLISION_EXIT;
        e.a = a;
        e.b = b;
        e.relativeVelocity = V(contact->GetFixtureB()->GetBody()->GetLinearVelocity() -
                               contact->GetFixtureA()->GetBody()->GetLinearVelocity());
    }

private:
    struct Pair {
        const Collider2D* a;
        const Collider2D* b;
        bool trigger;
        int count;
    };
    int& Count(const Collider2D* a, const Collider2D* b, bool trigger) {
        // Ordering by address gives (a, b) and (b, a) one shared entry, since the end of a contact
        // may name the colliders the other way round.
        if (b < a) std::swap(a, b);
        for (Pair& p : _pairs) {
            if (p.a == a && p.b == b && p.trigger == trigger) return p.count;
        }
        _pairs.push_back({a, b, trigger, 0});
        // The reference holds only until the next push_back, so callers must use it at once.
        return _pairs.back().count;
    }
    // True when the last contact of the pair ended.
    bool Release(const Collider2D* a, const Collider2D* b, bool trigger) {
        if (b < a) std::swap(a, b);
        for (size_t i = 0; i < _pairs.size(); ++i) {
            Pair& p = _pairs[i];
            if (p.a != a || p.b != b || p.trigger != trigger) continue;
            // With three contacts the count falls 3, 2, 1, 0, and only the last of these steps
            // gets past this line.
            if (--p.count > 0) return false;
            // The last entry fills the gap; the order of pairs has no meaning, so nothing needs
            // shifting.
            _pairs[i] = _pairs.back();
            _pairs.pop_back();
            return true;
        }
        return false;
    }

    PhysicsSystem& _system;
    std::vector<Pair> _pairs;
};

// Box2D destroys joints along with their bodies; the components hear of it here.
class PhysicsSystem::DestructionListener : public b2DestructionListener {
public:
    // With the pointer cleared, the next SyncToBodies sees a hinge without a joint and calls
    // TryCreate for it.
    void SayGoodbye(b2Joint* joint) override {
        if (auto* hinge = reinterpret_cast<HingeJoint2D*>(joint->GetUserData().pointer))
            hinge->_joint = nullptr;
    }
    void SayGoodbye(b2Fixture*) override {}
};

PhysicsSystem::PhysicsSystem(ResourceStore* store) {
    std::shared_ptr<PhysicsSettings> settings;
    if (store) {
        // A missing file is normal and leads to the built-in defaults; a file that exists but does
        // not load as PhysicsSettings is reported as a failure.
        if (store->Find("Settings/PhysicsSettings", ".json")) {
            std::string error;
            settings = std::dynamic_pointer_cast<PhysicsSettings>(
                store->Load("Settings/PhysicsSettings", typeid(PhysicsSettings), &error));
            // Played on built-in layers, every collision would be wrong without a word.
            if (!settings) store->FailRequired(error);
        }
    }
    _settings = settings ? settings : std::make_shared<PhysicsSettings>();
    Init();
}

PhysicsSystem::PhysicsSystem(std::shared_ptr<PhysicsSettings> settings)
    : _settings(settings ? std::move(settings) : std::make_shared<PhysicsSettings>()) {
    Init();
}

// Shared by both constructors and ResetWorld, so a reset world is set up in the same way as a new
// one. _settings must be set before this runs.
void PhysicsSystem::Init() {
    _world = std::make_unique<b2World>(B(_settings->gravity));
    _recorder = std::make_unique<ContactRecorder>(*this);
    _destruction = std::make_unique<DestructionListener>();
    // Box2D keeps plain pointers to these objects and does not own them; they must stay alive as
    // long as the world uses them.
    _world->SetContactListener(_recorder.get());
    _world->SetContactFilter(_recorder.get());
    _world->SetDestructionListener(_destruction.get());
    // A default body definition gives a static body at the origin. It is not in _bodies, so the
    // sync and write-back loops never see it.
    b2BodyDef ground;
    _ground = _world->CreateBody(&ground);
    _events.reserve(256);
    _delivering.reserve(256);
    _receivers.reserve(16);
    _rayScratch.reserve(64);
    _settings->PublishLayerNames();
}

PhysicsSystem::~PhysicsSystem() {
    // Components that outlive the world let go of it without touching Box2D.
    for (Rigidbody2D* rb : _bodies) {
        rb->_body = nullptr;
        rb->_system = nullptr;
        rb->_colliders.clear();
        rb->_systemIndex = static_cast<size_t>(-1);
    }
    for (Collider2D* c : _colliders) {
        c->_body = nullptr;
        c->_rigidbody = nullptr;
        c->_fixtures.clear();
        c->_system = nullptr;
        c->_systemIndex = static_cast<size_t>(-1);
    }
    for (HingeJoint2D* j : _joints) {
        j->_joint = nullptr;
        j->_system = nullptr;
        j->_systemIndex = static_cast<size_t>(-1);
    }
    for (MovingPlatform* p : _platforms) p->_systemIndex = static_cast<size_t>(-1);
    _world->SetContactListener(nullptr);
    _world->SetDestructionListener(nullptr);
    // Reset by hand because _recorder and _destruction are declared after _world and would
    // otherwise be destroyed before it.
    _world.reset();
}

bool PhysicsSystem::AnyDynamicBodyAwake() const {
    for (const Rigidbody2D* rb : _bodies) {
        const b2Body* body = rb->body();
        if (body && body->GetType() == b2_dynamicBody && body->IsEnabled() && body->IsAwake()) return true;
    }
    return false;
}

// Registered components hold pointers into the old world, so the reset is refused while any of the
// four lists has an entry. The settings object is kept along with changes made to its matrix, but
// gravity goes back to the settings' value, dropping what SetGravity set.
bool PhysicsSystem::ResetWorld() {
    if (!_bodies.empty() || !_colliders.empty() || !_joints.empty() || !_platforms.empty()) return false;
    _world->SetContactListener(nullptr);
    _world->SetContactFilter(nullptr);
    _world->SetDestructionListener(nullptr);
    _world.reset();
    _events.clear();
    _delivering.clear();
    _receivers.clear();
    _debugRayNext = _debugRayCount = 0;
    _queryStamp = 0;
    _lastDt = 0.02f;
    Init();
    return true;
}

void PhysicsSystem::ApplySettings(std::shared_ptr<PhysicsSettings> settings) {
    if (!settings) return;
    // The object is shared, not copied: a later SetLayerCollision changes it for everyone who
    // holds it.
    _settings = std::move(settings);
    _settings->PublishLayerNames();
    _world->SetGravity(B(_settings->gravity));
    // Box2D asks the contact filter when a contact is created or flagged for filtering, so
    // contacts that already exist would otherwise keep the old answer.
    for (Collider2D* c : _colliders) c->ApplyFilter();
}

bool PhysicsSystem::LayersCollide(int a, int b) const {
    // An out-of-range a yields an empty mask and thus no collision; the & 31 keeps the shift
    // within the 32 bits.
    return (_settings->CollisionMask(a) >> (b & 31)) & 1u;
}

void PhysicsSystem::SetLayerCollision(int a, int b, bool collide) {
    _settings->SetLayerCollision(a, b, collide);
    for (Collider2D* c : _colliders) {
        const int layer = c->_appliedLayer;
        // The change touches only the rows of a and b, so colliders on other layers are left
        // alone.
        if (layer == a || layer == b) c->ApplyFilter();
    }
}

Vec2 PhysicsSystem::gravity() const {
    return V(_world->GetGravity());
}
void PhysicsSystem::SetGravity(Vec2 g) {
    // Changes the world only, not the settings, so it lasts until ApplySettings or ResetWorld.
    _world->SetGravity(B(g));
}

// --- registration --------------------------------------------------------------

template <typename T>
void PhysicsSystem::AddIndexed(std::vector<T*>& list, T* item) {
    // Registering twice does nothing. The slot is compared as well as the index, so a stale index
    // can't pass for membership.
    if (item->_systemIndex < list.size() && list[item->_systemIndex] == item) return;
    item->_systemIndex = list.size();
    list.push_back(item);
}

template <typename T>
void PhysicsSystem::RemoveIndexed(std::vector<T*>& list, T* item) {
    // Removal takes constant time by moving the last item into the gap: taking A out of [A, B, C]
    // leaves [C, B], with C now at index 0. An item that isn't in the list is ignored.
    const size_t index = item->_systemIndex;
    if (index >= list.size() || list[index] != item) return;
    list[index] = list.back();
    list[index]->_systemIndex = index;
    list.pop_back();
    // Must come last: when the item was itself the last one, the lines above have just written its
    // old index back.
    item->_systemIndex = static_cast<size_t>(-1);
}

void PhysicsSystem::Register(Rigidbody2D* body) {
    AddIndexed(_bodies, body);
    _bodiesNeedSort = true;
}
void PhysicsSystem::Unregister(Rigidbody2D* body) {
    RemoveIndexed(_bodies, body);
    // Removal moves the last body forward, which can put a child ahead of its parent.
    _bodiesNeedSort = true;
}
void PhysicsSystem::Register(Collider2D* collider) {
    AddIndexed(_colliders, collider);
    // Interior colliders are kept in a second list without stored indices, hence the search for
    // duplicates here and the erase by value in Unregister.
    if (collider->HasInterior() && std::find(_interiorColliders.begin(), _interiorColliders.end(),
                                             collider) == _interiorColliders.end()) {
        _interiorColliders.push_back(collider);
    }
}
void PhysicsSystem::Unregister(Collider2D* collider) {
    RemoveIndexed(_colliders, collider);
    std::erase(_interiorColliders, collider);
}
void PhysicsSystem::Register(HingeJoint2D* joint) {
    AddIndexed(_joints, joint);
}
void PhysicsSystem::Unregister(HingeJoint2D* joint) {
    RemoveIndexed(_joints, joint);
}
void PhysicsSystem::Register(MovingPlatform* platform) {
    AddIndexed(_platforms, platform);
}
void PhysicsSystem::Unregister(MovingPlatform* platform) {
    RemoveIndexed(_platforms, platform);
}

void PhysicsSystem::ReattachColliders(Rigidbody2D* body) {
    for (Collider2D* c : body->gameObject()->GetComponentsInChildren<Collider2D>()) {
        // Colliders already on this body are skipped, which saves rebuilding them.
        if (!c->IsLive() || c->_rigidbody == body) continue;
        // The nearest body above the collider wins; only move those for which that is `body`.
        Rigidbody2D* nearest = nullptr;
        for (GameObject* g = c->gameObject(); g && !nearest; g = g->parent()) {
            for (const auto& comp : g->Components()) {
                auto* rb = dynamic_cast<Rigidbody2D*>(comp.get());
                // A Rigidbody2D without a Box2D body doesn't count, and the search goes on to the
                // parent.
                if (rb && rb->body()) {
                    nearest = rb;
                    break;
                }
            }
        }
        if (nearest != body) continue;
        c->Detach();
        c->Attach();
    }
}

// --- the step --------------------------------------------------------------------

void PhysicsSystem::FixedStep() {
    Step(Time::FixedDeltaTime());
}

void PhysicsSystem::Step(float dt) {
    // Written this way round so that NaN is refused along with zero and negative steps; the
    // division below relies on it.
    if (!(dt > 0.0f)) return;
    _lastDt = dt;
    SyncToBodies();

    // Platforms ask for their moves before the loop below, so that it turns them into velocities
    // in this same step.
    for (size_t i = 0; i < _platforms.size(); ++i) _platforms[i]->IssueMove();
    const float invDt = 1.0f / dt;
    for (Rigidbody2D* rb : _bodies) {
        // Pending moves of other body types get no velocity here; they are placed at their target
        // after the Box2D step.
        if (!rb->HasPendingMove() || rb->_body->GetType() != b2_kinematicBody) continue;
        b2Body* body = rb->_body;
        rb->_savedVelocity = body->GetLinearVelocity();
        rb->_savedAngular = body->GetAngularVelocity();
        // The velocity that covers the distance in one step: from x = 2 to 2.1 with dt = 0.02 it
        // is 5 units per second. Moving by velocity rather than by teleport lets contacts push and
        // carry other bodies. A move without a turn, or the reverse, holds the other part still
        // for this step.
        body->SetLinearVelocity(rb->_hasMove ? invDt * (B(rb->_moveTarget) - body->GetPosition())
                                             : b2Vec2(0, 0));
        body->SetAngularVelocity(rb->_hasTurn ? (rb->_turnTarget * math::DEG2RAD - body->GetAngle()) * invDt
                                              : 0.0f);
        body->SetAwake(true);
        if (_callLog) LogVelocity(body, body->GetLinearVelocity(), body->GetAngularVelocity());
    }

    if (_callLog) {
        PhysicsCall& call = _callLog->calls.emplace_back();
        call.kind = PhysicsCall::WORLD_STEP;
        call.value = dt;
        call.velocityIterations = _settings->velocityIterations;
        call.positionIterations = _settings->positionIterations;
    }
    _world->Step(dt, _settings->velocityIterations, _settings->positionIterations);

    for (Rigidbody2D* rb : _bodies) {
        if (!rb->HasPendingMove()) continue;
        b2Body* body = rb->_body;
        const b2Vec2 p = rb->_hasMove ? B(rb->_moveTarget) : body->GetPosition();
        const float angle = rb->_hasTurn ? rb->_turnTarget * math::DEG2RAD : body->GetAngle();
        // Integration leaves rounding errors and Box2D caps the travel per step, so the body is
        // put exactly on its target. A part that wasn't requested keeps its simulated value.
        body->SetTransform(p, angle);
        if (_callLog) LogTransform(body, p, angle);
        if (body->GetType() == b2_kinematicBody) {
            // The velocity that served the move is dropped again, or the body would go on drifting
            // in the next step.
            body->SetLinearVelocity(rb->_savedVelocity);
            body->SetAngularVelocity(rb->_savedAngular);
            if (_callLog) LogVelocity(body, rb->_savedVelocity, rb->_savedAngular);
        }
        rb->_hasMove = rb->_hasTurn = false;
    }
    WriteBackBodies();

    // Loops by index, here and for the platforms, stay valid if a call makes the list grow.
    for (size_t i = 0; i < _joints.size(); ++i) _joints[i]->CheckBreak(dt);
    for (size_t i = 0; i < _platforms.size(); ++i) _platforms[i]->PlanNextStep(dt);
    // Last on purpose: no loop over bodies, joints or platforms is running when game code gets
    // control.
    DispatchContacts();
}

// Like LogVelocity, this uses _callLog unchecked, so callers test it for null first.
void PhysicsSystem::LogTransform(b2Body* body, b2Vec2 position, float angle) {
    PhysicsCall& call = _callLog->calls.emplace_back();
    call.kind = PhysicsCall::SET_TRANSFORM;
    call.body = body;
    call.a = position;
    call.value = angle;
}

void PhysicsSystem::LogVelocity(b2Body* body, b2Vec2 velocity, float angular) {
    PhysicsCall& call = _callLog->calls.emplace_back();
    call.kind = PhysicsCall::SET_VELOCITY;
    call.body = body;
    call.a = velocity;
    call.value = angular;
}

void PhysicsSystem::SyncToBodies() {
    if (_bodiesNeedSort) {
        // Parents write their poses before their children.
        std::sort(_bodies.begin(), _bodies.end(), [](const Rigidbody2D* x, const Rigidbody2D* y) {
            // The instance id breaks ties, so the order depends neither on registration order nor
            // on how std::sort treats equal items.
            return x->_depth != y->_depth ? x->_depth < y->_depth : x->InstanceId() < y->InstanceId();
        });
        // Sorting moved the items, and RemoveIndexed would ignore a body whose stored index no
        // longer matched its slot.
        for (size_t i = 0; i < _bodies.size(); ++i) _bodies[i]->_systemIndex = i;
        _bodiesNeedSort = false;
    }
    for (Rigidbody2D* rb : _bodies) {
        rb->ApplyChangedFields();
        Transform* t = rb->transform();
        const uint64_t v = t->version();
        // WriteBackBodies stores the version left by its own writes, so a difference here means
        // the transform was changed since.
        if (v == rb->_syncedVersion) continue;
        rb->_syncedVersion = v;
        const Vec2 p = t->position();
        const float r = t->rotation();
        b2Body* body = rb->_body;
        const b2Vec2 bp = body->GetPosition();
        // A version can change while the pose stays the same, and converting degrees to radians
        // and back loses a little. The tolerance keeps such cases from waking a resting body.
        if (std::fabs(bp.x - p.x) > 1e-5f || std::fabs(bp.y - p.y) > 1e-5f ||
            std::fabs(body->GetAngle() * math::RAD2DEG - r) > 1e-4f) {
            body->SetTransform(B(p), r * math::DEG2RAD);
            body->SetAwake(true);
            if (_callLog) LogTransform(body, B(p), r * math::DEG2RAD);
        }
        rb->_writtenPosition = p;
        rb->_writtenRotation = r;
    }
    // Colliders follow the bodies and joints come last, so each stage works with poses that are
    // already up to date.
    for (size_t i = 0; i < _colliders.size(); ++i) _colliders[i]->Sync();
    for (size_t i = 0; i < _joints.size(); ++i) {
        HingeJoint2D* j = _joints[i];
        // A hinge whose fields changed is released and made again in the same pass. One that can't
        // be made yet is tried again each step.
        if (j->_joint && j->FieldsChanged()) j->Release();
        if (!j->_joint) j->TryCreate();
    }
}

void PhysicsSystem::WriteBackBodies() {
    for (Rigidbody2D* rb : _bodies) {
        b2Body* body = rb->_body;
        // Nothing in the simulation moves a static body, so its transform stays the source of the
        // pose.
        if (body->GetType() == b2_staticBody) continue;
        Transform* t = rb->transform();
        const Vec2 p = V(body->GetPosition());
        const float r = body->GetAngle() * math::RAD2DEG;
        // A parent written just before may have carried this transform along.
        if (p == rb->_writtenPosition && r == rb->_writtenRotation && t->version() == rb->_syncedVersion)
            continue;
        t->SetPosition(p);
        t->SetRotation(r);
        rb->_writtenPosition = p;
        rb->_writtenRotation = r;
    }
    // What we wrote is not a move by code.
    for (Rigidbody2D* rb : _bodies) {
        const uint64_t v = rb->transform()->version();
        rb->_syncedVersion = v;
        for (Collider2D* c : rb->_colliders) {
            // Colliders on child objects have a transform and a version of their own, so the
            // body's version would be wrong for them.
            if (c->gameObject() == rb->gameObject()) c->_syncedVersion = v;
        }
    }
}

// --- contacts --------------------------------------------------------------------

void PhysicsSystem::DispatchContacts() {
    // Callbacks may end contacts (disabling or destroying colliders); those land
    // in _events and go out after the next step.
    _delivering.swap(_events);
    for (size_t i = 0; i < _delivering.size(); ++i) {
        const ContactEvent& e = _delivering[i];
        if (!e.a || !e.b) continue;  // one side is gone: nobody to tell about the other
        // a's side hears first. Its callbacks may destroy either collider, so Deliver tests both
        // again before telling b.
        Deliver(e, true);
        Deliver(e, false);
    }
    // clear keeps the capacity, and the swap passes the buffers back and forth, so later steps
    // seldom allocate.
    _delivering.clear();
}

// Receivers are gathered before any is called, so components added by a callback miss this event
// and the component lists aren't walked while game code changes them.
void PhysicsSystem::Deliver(const ContactEvent& e, bool receiverIsA) {
    Collider2D* self = receiverIsA ? e.a.Get() : e.b.Get();
    Collider2D* other = receiverIsA ? e.b.Get() : e.a.Get();
    if (!self || !other) return;
    GameObject* selfObject = self->gameObject();
    Rigidbody2D* selfBody = self->attachedRigidbody();

    _receivers.clear();
    auto collect = [this](GameObject* g) {
        for (const auto& c : g->Components()) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) _receivers.emplace_back(b);
        }
    };
    collect(selfObject);
    // A collider on a child object also reports to the object that carries its body. The test
    // keeps behaviours from being told twice when both are the same object.
    if (selfBody && selfBody->gameObject() != selfObject) collect(selfBody->gameObject());

    const bool trigger = e.kind == ContactEvent::TRIGGER_ENTER || e.kind == ContactEvent::TRIGGER_EXIT;
    if (trigger) {
        const bool enter = e.kind == ContactEvent::TRIGGER_ENTER;
        for (size_t i = 0; i < _receivers.size(); ++i) {
            Behaviour* b = _receivers[i].Get();
            // An earlier receiver may have destroyed or disabled this one, so the check is made
            // just before each call.
            if (!b || !b->IsLive()) continue;
            if (enter) {
                b->OnTriggerEnter2D(other);
            } else {
                b->OnTriggerExit2D(other);
            }
        }
        return;
    }

    Collision2D collision;
    collision.collider = other;
    collision.otherCollider = self;
    collision.rigidbody = other->attachedRigidbody();
    collision.otherRigidbody = selfBody;
    collision.gameObject = other->gameObject();
    collision.transform = other->transform();
    // The event is stored from a's side; b sees everything mirrored.
    collision.relativeVelocity = receiverIsA ? e.relativeVelocity : -e.relativeVelocity;
    collision.contactCount = e.pointCount;
    // The stored normal runs from a to b, so each side gets one that points towards itself: for a
    // box a resting on a floor b it is stored as (0, -1), and the box receives (0, 1).
    const Vec2 normal = receiverIsA ? -e.normal : e.normal;
    for (int i = 0; i < e.pointCount; ++i) collision.contacts[i] = {e.points[i], normal};

    const bool enter = e.kind == ContactEvent::COLLISION_ENTER;
    for (size_t i = 0; i < _receivers.size(); ++i) {
        Behaviour* b = _receivers[i].Get();
        if (!b || !b->IsLive()) continue;
        if (enter) {
            b->OnCollisionEnter2D(collision);
        } else {
            b->OnCollisionExit2D(collision);
        }
    }
}

}  // namespace engine
