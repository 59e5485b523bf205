#pragma once

#include <array>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include <box2d/box2d.h>

#include "engine/app/EngineSystem.h"
#include "engine/core/CurrentInstance.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/ContactFilter2D.h"
#include "engine/physics/PhysicsCallLog.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RayStart.h"
#include "engine/physics/RaycastHit2D.h"

namespace engine {

class Behaviour;
class Collider2D;
class HingeJoint2D;
class MovingPlatform;
class ResourceStore;
class Rigidbody2D;

// A line for the physics debug view, in world units.
struct DebugSegment {
    Vec2 a{};
    Vec2 b{};
    Color color{};
};

// The 2D physics world: owns the Box2D world, keeps bodies, colliders and
// joints in step with their transforms, answers queries and delivers contacts.
//
// One FixedStep (after every FixedUpdate of that step):
//   1. transforms moved by code since the last step move their bodies; colliders
//      whose shape, layer or scale changed are rebuilt; pending joints are made
//   2. the step's kinematic moves (MovePosition, MoveRotation, moving platforms)
//      become velocities for this step
//   3. one Box2D step of Time::FixedDeltaTime(); the contact listener only records
//   4. kinematic moves land exactly on their targets; bodies write their poses
//      back to their transforms; joints over their break force break
//   5. moving platforms plan the next step's displacement (riders read it in
//      their next FixedUpdate)
//   6. recorded contacts are delivered as OnCollisionEnter2D/Exit2D and
//      OnTriggerEnter2D/Exit2D; those callbacks may destroy, spawn and move freely
class PhysicsSystem : public EngineSystem, public CurrentInstance<PhysicsSystem> {
public:
    // Loads "Settings/PhysicsSettings" from `store` when it has one; the
    // built-in project layers otherwise.
    explicit PhysicsSystem(ResourceStore* store = nullptr);
    explicit PhysicsSystem(std::shared_ptr<PhysicsSettings> settings);
    ~PhysicsSystem() override;

    void FixedStep() override;
    // One full physics update of `dt` seconds (FixedStep uses the fixed step).
    void Step(float dt);
    // A new, empty Box2D world in place of the old one, as at construction, so a
    // level built again steps exactly as in a fresh application. Only while no
    // body, collider or joint is registered; false (and nothing done) otherwise.
    bool ResetWorld();

    b2World& world() { return *_world; }
    const PhysicsSettings& settings() const { return *_settings; }
    // Layer names, matrix and gravity from `settings`; every collider is refiltered.
    void ApplySettings(std::shared_ptr<PhysicsSettings> settings);
    bool LayersCollide(int a, int b) const;
    void SetLayerCollision(int a, int b, bool collide);
    Vec2 gravity() const;
    void SetGravity(Vec2 g);

    // --- queries (results are valid until the end of the frame) ---------------
    static constexpr float MAX_RAY_DISTANCE = 100000.0f;  // world units; longer rays are cut here
    // Every collider the ray meets, nearest first, one hit per collider, at most
    // results.size() of them. Returns how many were written.
    int Raycast(Vec2 origin, Vec2 direction, const ContactFilter2D& filter, std::span<RaycastHit2D> results,
                float distance = std::numeric_limits<float>::infinity(), RayStart start = RayStart::ANYWHERE);
    RaycastHit2D Raycast(Vec2 origin, Vec2 direction, const ContactFilter2D& filter,
                         float distance = std::numeric_limits<float>::infinity());
    // Colliders whose shape overlaps the circle, in the order the broad phase
    // finds them, each once, at most results.size().
    int OverlapCircle(Vec2 center, float radius, const ContactFilter2D& filter,
                      std::span<Collider2D*> results);
    int OverlapPoint(Vec2 point, const ContactFilter2D& filter, std::span<Collider2D*> results);
    // The filter the mask-only query overloads use.
    ContactFilter2D MaskFilter(LayerMask mask) const;

    // --- debug view -----------------------------------------------------------
    // Appends collider outlines and the most recent ray casts as line segments.
    void CollectDebugSegments(std::vector<DebugSegment>& out) const;
    static constexpr int DEBUG_RAY_COUNT = 64;

    // --- for the physics components -------------------------------------------
    b2Body* groundBody() const { return _ground; }
    void Register(Rigidbody2D* body);
    void Unregister(Rigidbody2D* body);
    void Register(Collider2D* collider);
    void Unregister(Collider2D* collider);
    void Register(HingeJoint2D* joint);
    void Unregister(HingeJoint2D* joint);
    void Register(MovingPlatform* platform);
    void Unregister(MovingPlatform* platform);
    // Colliders below `body` that belong to it now come to it (or leave it).
    void ReattachColliders(Rigidbody2D* body);
    // A stamp for "already reported by this query" marks on colliders.
    uint32_t NextQueryStamp() { return ++_queryStamp; }

    // Every Box2D query and move from now on is appended to `log` (null stops).
    void SetCallLog(PhysicsCallLog* log) { _callLog = log; }
    PhysicsCallLog* callLog() const { return _callLog; }

    size_t BodyCount() const { return _bodies.size(); }
    // Whether any dynamic body is still awake (Box2D puts bodies at rest to sleep).
    bool AnyDynamicBodyAwake() const;
    size_t ColliderCount() const { return _colliders.size(); }

private:
    class ContactRecorder;
    class DestructionListener;
    struct ContactEvent;
    struct DebugRay {
        Vec2 from{}, to{}, hit{};
        bool didHit = false;
    };

    void Init();
    template <typename T>
    static void AddIndexed(std::vector<T*>& list, T* item);
    template <typename T>
    static void RemoveIndexed(std::vector<T*>& list, T* item);
    void SyncToBodies();
    void WriteBackBodies();
    void DispatchContacts();
    void Deliver(const ContactEvent& e, bool receiverIsA);
    void RecordRay(Vec2 from, Vec2 to, const RaycastHit2D* nearest);
    void LogQuery(PhysicsCall::Kind kind, Vec2 a, Vec2 b, float value, const ContactFilter2D& filter,
                  int capacity);
    void LogTransform(b2Body* body, b2Vec2 position, float angle);
    void LogVelocity(b2Body* body, b2Vec2 velocity, float angular);
    bool ColliderAccepted(const Collider2D* c, const ContactFilter2D& filter) const;
    // Marks and reports (through `report`) the accepted colliders whose inside holds `point`.
    template <typename F>
    void QueryInteriors(Vec2 point, const ContactFilter2D& filter, uint32_t stamp, F report);

    std::shared_ptr<PhysicsSettings> _settings;
    std::unique_ptr<b2World> _world;
    std::unique_ptr<ContactRecorder> _recorder;
    std::unique_ptr<DestructionListener> _destruction;
    b2Body* _ground = nullptr;

    std::vector<Rigidbody2D*> _bodies;
    std::vector<Collider2D*> _colliders;
    // Colliders with an inside (merged tiles): a point deep inside touches none of their edges' proxies.
    std::vector<Collider2D*> _interiorColliders;
    std::vector<HingeJoint2D*> _joints;
    std::vector<MovingPlatform*> _platforms;
    bool _bodiesNeedSort = false;

    std::vector<ContactEvent> _events;      // filled during the step
    std::vector<ContactEvent> _delivering;  // swapped in for delivery
    std::vector<Ref<Behaviour>> _receivers;
    std::vector<RaycastHit2D> _rayScratch;

    std::array<DebugRay, DEBUG_RAY_COUNT> _debugRays{};
    int _debugRayNext = 0;
    int _debugRayCount = 0;
    uint32_t _queryStamp = 0;
    float _lastDt = 0.02f;
    PhysicsCallLog* _callLog = nullptr;
};

}  // namespace engine
