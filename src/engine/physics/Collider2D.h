#pragma once

#include <cstdint>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class PhysicsSystem;
class Rigidbody2D;
struct DebugSegment;

// Base of the 2D colliders. A collider belongs to the nearest live
// Rigidbody2D on its object or above it; without one it gets a static body of
// its own. Its shape follows its transform, scale and mirroring included.
// Authored fields are read when the collider is built (OnEnable); fields
// changed later in code apply at the next physics step, or at once with Rebuild().
class Collider2D : public Behaviour {
public:
    bool isTrigger = false;
    Vec2 offset{};         // shape offset in the object's local space, world units before scale
    float density = 1.0f;  // kg per square world unit, used when the body computes its mass
    float friction = 0.4f;
    float bounciness = 0.0f;  // restitution, 0..1

    ~Collider2D() override;

    // The body it is attached to; null for a collider on its own static body.
    Rigidbody2D* attachedRigidbody() const { return _rigidbody; }
    bool IsTrigger() const { return isTrigger; }
    void SetTrigger(bool trigger);
    // Rebuilds the shape from the fields now.
    void Rebuild();

    // Whether the world point lies inside the shape (edges and chains have no inside).
    virtual bool OverlapPoint(Vec2 worldPoint) const;
    // Shapes that enclose an area made of loops (merged tiles) answer through
    // OverlapPoint instead of their fixtures.
    virtual bool HasInterior() const { return false; }

    // World-space bounding box of the fixtures; empty before the collider is built.
    Rect bounds() const;
    b2Body* body() const { return _body; }
    const std::vector<b2Fixture*>& fixtures() const { return _fixtures; }
    void AppendOutline(std::vector<DebugSegment>& out) const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider2D() : Behaviour(false) {}

    // Adds the shapes, in body space: `toBody` maps the collider's local space
    // (before `offset`) into the body's frame.
    virtual void BuildShapes(const Affine2& toBody) = 0;
    // Helpers for BuildShapes; each skips (with a warning) a shape too small to simulate.
    void AddPolygon(const Vec2* bodyPoints, int count);
    void AddCircle(Vec2 bodyCenter, float radius);
    void AddChain(const Vec2* bodyPoints, int count, bool loop);
    // Content of the collider's own source changed (a tile grid, say), or its
    // authored shape fields differ from those it was built with.
    virtual bool SourceChanged() { return false; }
    void WarnOnce(const std::string& message);

private:
    friend class PhysicsSystem;
    friend class Rigidbody2D;

    // Attaches to the right body and creates fixtures.
    void Attach();
    // Destroys fixtures and the own static body.
    void Detach();
    void DestroyFixtures();
    void CreateFixtures();
    Affine2 ComputeToBody() const;
    // Per step: follow transform, scale and layer changes.
    void Sync();
    void ApplyFilter();

    PhysicsSystem* _system = nullptr;
    Rigidbody2D* _rigidbody = nullptr;
    b2Body* _body = nullptr;
    bool _ownsBody = false;
    std::vector<b2Fixture*> _fixtures;
    Affine2 _toBody{};
    uint64_t _syncedVersion = 0;
    int _appliedLayer = -1;
    bool _warned = false;
    // The authored values the fixtures were built with.
    struct Built {
        bool isTrigger;
        Vec2 offset;
        float density, friction, bounciness;
        bool operator==(const Built&) const = default;
    } _built{};
    size_t _systemIndex = static_cast<size_t>(-1);
    uint32_t _queryMark = 0;
};

}  // namespace engine
