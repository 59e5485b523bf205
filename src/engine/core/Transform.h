#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Position, rotation and scale of a game object relative to its parent.
// Rotation is about the screen axis in degrees, counter-clockwise positive.
// A negative scale mirrors; a mirrored parent turns its children's rotations
// the other way, as a mirror would.
class Transform : public Component {
public:
    Vec2 localPosition() const { return _localPosition; }
    void SetLocalPosition(Vec2 p);
    float localRotation() const { return _localRotation; }
    void SetLocalRotation(float degrees);
    Vec2 localScale() const { return _localScale; }
    void SetLocalScale(Vec2 s);

    Vec2 position() const;
    void SetPosition(Vec2 worldPosition);
    float rotation() const;
    void SetRotation(float worldDegrees);
    // Product of the scales up the hierarchy (exact without rotated, non-uniform parents).
    Vec2 lossyScale() const;

    void SetPositionAndRotation(Vec2 worldPosition, float worldDegrees) {
        SetPosition(worldPosition);
        SetRotation(worldDegrees);
    }
    void Translate(Vec2 worldDelta) { SetPosition(position() + worldDelta); }

    // Directions of the local axes in world space (unit length, mirroring included).
    Vec2 right() const;
    Vec2 up() const;

    Affine2 LocalToWorldMatrix() const { return World(); }
    Affine2 WorldToLocalMatrix() const { return WorldInverse(); }
    Vec2 TransformPoint(Vec2 local) const { return World().TransformPoint(local); }
    Vec2 InverseTransformPoint(Vec2 world) const { return WorldInverse().TransformPoint(world); }
    Vec2 TransformDirection(Vec2 local) const;
    Vec2 InverseTransformDirection(Vec2 world) const;

    // True when an odd number of axes is mirrored up the hierarchy.
    bool IsMirrored() const;

    Transform* parent() const;
    // Moves the object under `parent` (null: to the scene root). With
    // worldPositionStays the world pose is kept; otherwise the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    int childCount() const;
    Transform* GetChild(int index) const;
    Transform* Find(std::string_view path) const;

    // Bumped on every change here or above; physics and rendering use it to skip work.
    uint64_t version() const;

private:
    friend class GameObject;

    // What is read of the world pose is kept until this transform or one
    // above it moves or changes parent. A stale bit here means stale below
    // too, so marking a subtree stops at the first fully stale child.
    enum Stale : uint8_t {
        WORLD = 1 << 0,
        INVERSE = 1 << 1,
        ROTATION = 1 << 2,
        MIRRORED = 1 << 3,
        VERSION = 1 << 4,
        EVERYTHING = WORLD | INVERSE | ROTATION | MIRRORED | VERSION,
    };

    const Affine2& World() const { return (_stale & WORLD) ? RefreshWorld() : _world; }
    const Affine2& WorldInverse() const { return (_stale & INVERSE) ? RefreshWorldInverse() : _worldInverse; }
    const Affine2& RefreshWorld() const;
    const Affine2& RefreshWorldInverse() const;
    // The local values changed: a new version, and nothing cached here or below holds.
    void Touch();
    // The world pose of this transform and all below it must be worked out again.
    void MarkStale();

    Vec2 _localPosition{};
    float _localRotation = 0.0f;
    Vec2 _localScale{1, 1};
    uint64_t _localVersion = 0;

    mutable Affine2 _local;
    mutable Affine2 _world;
    mutable Affine2 _worldInverse;
    mutable uint64_t _version = 0;
    mutable float _rotation = 0.0f;
    mutable bool _mirrored = false;
    mutable bool _localStale = true;
    mutable uint8_t _stale = EVERYTHING;
};

}  // namespace engine
