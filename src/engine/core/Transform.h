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

    Affine2 LocalToWorldMatrix() const;
    Affine2 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
    Vec2 TransformPoint(Vec2 local) const { return LocalToWorldMatrix().TransformPoint(local); }
    Vec2 InverseTransformPoint(Vec2 world) const { return WorldToLocalMatrix().TransformPoint(world); }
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
    Vec2 _localPosition{};
    float _localRotation = 0.0f;
    Vec2 _localScale{1, 1};
    uint64_t _localVersion = 0;
};

}  // namespace engine
