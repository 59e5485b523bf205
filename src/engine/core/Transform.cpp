/*
 * Computes world poses lazily from local ones. Setters change a local value and mark the subtree
 * stale; getters work out a world value when its stale bit is set, reading the parent first, then
 * clear the bit. Reparenting goes through the same setters, so the caches need no separate
 * handling there.
 */
#include "engine/core/Transform.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {
namespace {
// One counter serves all transforms, so a later change has a higher number than any earlier one,
// whichever object it was made on. The maximum taken in version() relies on this.
uint64_t NextVersion() {
    static uint64_t counter = 0;
    return ++counter;
}
}  // namespace

void Transform::SetLocalPosition(Vec2 p) {
    _localPosition = p;
    Touch();
}

void Transform::SetLocalRotation(float degrees) {
    _localRotation = degrees;
    Touch();
}

void Transform::SetLocalScale(Vec2 s) {
    _localScale = s;
    Touch();
}

void Transform::Touch() {
    _localVersion = NextVersion();
    _localStale = true;
    MarkStale();
}

void Transform::MarkStale() {
    // The shortcut holds because clearing a bit here first clears the same bit in the parent. A
    // new cached value must read its parent's in the same way, or a child could stay fresh under a
    // fully stale parent and be missed here.
    if (_stale == EVERYTHING) return;  // so is everything below
    _stale = EVERYTHING;
    if (!gameObject()) return;
    for (const auto& child : gameObject()->_children) child->_transform->MarkStale();
}

Transform* Transform::parent() const {
    GameObject* p = gameObject() ? gameObject()->parent() : nullptr;
    return p ? p->transform() : nullptr;
}

const Affine2& Transform::RefreshWorld() const {
    // The local matrix has its own flag: a parent's move makes the world matrix stale but leaves
    // this one valid.
    if (_localStale) {
        _local = Affine2::TRS(_localPosition, _localRotation, _localScale);
        _localStale = false;
    }
    if (Transform* p = parent()) {
        _world = p->World() * _local;
    } else {
        _world = _local;
    }
    _stale &= ~WORLD;
    return _world;
}

const Affine2& Transform::RefreshWorldInverse() const {
    _worldInverse = World().Inverse();
    _stale &= ~INVERSE;
    return _worldInverse;
}

Vec2 Transform::position() const {
    // The local position is already a point in the parent's space, so this transform's own matrix
    // isn't needed.
    if (Transform* p = parent()) return p->TransformPoint(_localPosition);
    return _localPosition;
}

void Transform::SetPosition(Vec2 worldPosition) {
    if (Transform* p = parent()) {
        SetLocalPosition(p->InverseTransformPoint(worldPosition));
    } else {
        SetLocalPosition(worldPosition);
    }
}

bool Transform::IsMirrored() const {
    if (_stale & MIRRORED) {
        // Mirroring both axes cancels out: scale (-1, 1) is mirrored, (-1, -1) is not. The
        // parent's state flips the result the same way.
        bool mirrored = (_localScale.x < 0) != (_localScale.y < 0);
        if (Transform* p = parent()) mirrored = mirrored != p->IsMirrored();
        _mirrored = mirrored;
        _stale &= ~MIRRORED;
    }
    return _mirrored;
}

float Transform::rotation() const {
    if (_stale & ROTATION) {
        Transform* p = parent();
        // Under a mirrored parent at 30 degrees, a local 20 gives 10; unmirrored it gives 50. The
        // sum isn't wrapped to a single turn.
        _rotation = p ? p->rotation() + (p->IsMirrored() ? -_localRotation : _localRotation) : _localRotation;
        _stale &= ~ROTATION;
    }
    return _rotation;
}

void Transform::SetRotation(float worldDegrees) {
    Transform* p = parent();
    if (!p) {
        SetLocalRotation(worldDegrees);
        return;
    }
    // Inverse of rotation(): for world 10 under a mirrored parent at 30, delta is -20 and the
    // local rotation becomes 20.
    float delta = worldDegrees - p->rotation();
    SetLocalRotation(p->IsMirrored() ? -delta : delta);
}

Vec2 Transform::lossyScale() const {
    Vec2 s = _localScale;
    for (Transform* p = parent(); p; p = p->parent()) s = Vec2::Scale(s, p->_localScale);
    return s;
}

Vec2 Transform::right() const {
    return TransformDirection({1, 0}).Normalized();
}
Vec2 Transform::up() const {
    return TransformDirection({0, 1}).Normalized();
}

Vec2 Transform::TransformDirection(Vec2 local) const {
    return LocalToWorldMatrix().TransformVector(local);
}
Vec2 Transform::InverseTransformDirection(Vec2 world) const {
    return WorldToLocalMatrix().TransformVector(world);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* self = gameObject();
    GameObject* target = newParent ? newParent->gameObject() : nullptr;
    if (self->parent() == target) return;
    for (GameObject* g = target; g; g = g->parent()) {
        if (g == self) return;  // would make a cycle
    }
    // The world pose, active state and scene are read before detaching, while the old parent chain
    // still defines them.
    Vec2 pos = position();
    float rot = rotation();
    Vec2 scale = lossyScale();
    const bool wasActive = self->activeInHierarchy();
    Scene* home = self->scene();

    // The object is held by this pointer alone until the new parent or scene takes it over.
    std::unique_ptr<GameObject> owned = self->DetachFromOwner();
    if (target) {
        target->AdoptChild(std::move(owned));
    } else {
        (home ? *home : World::Current()->scenes().ActiveScene()).AddRoot(std::move(owned));
    }

    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        // The world scale is divided by the new parent's, axis by axis: 3 under a parent of 2
        // becomes 1.5. An axis where the parent is 0 can't be divided and takes the old world
        // scale as its local one.
        Vec2 parentScale = newParent ? newParent->lossyScale() : Vec2{1, 1};
        SetLocalScale({parentScale.x != 0 ? scale.x / parentScale.x : scale.x,
                       parentScale.y != 0 ? scale.y / parentScale.y : scale.y});
    }
    // Needed when the local pose is kept, since no setter ran although the world pose may have
    // changed with the parent. The fresh version also keeps version() rising after a move to a
    // parent with a lower one.
    Touch();

    // Activation changes are delivered last, once the hierarchy and pose are final.
    const bool nowActive = self->activeInHierarchy();
    if (wasActive != nowActive) {
        if (nowActive) {
            self->Activate();
        } else {
            self->Deactivate();
        }
    }
}

int Transform::childCount() const {
    return gameObject()->ChildCount();
}

Transform* Transform::GetChild(int index) const {
    return gameObject()->Child(index)->transform();
}

Transform* Transform::Find(std::string_view path) const {
    GameObject* g = gameObject()->Find(path);
    return g ? g->transform() : nullptr;
}

uint64_t Transform::version() const {
    if (_stale & VERSION) {
        Transform* p = parent();
        _version = p ? std::max(_localVersion, p->version()) : _localVersion;
        _stale &= ~VERSION;
    }
    return _version;
}

}  // namespace engine
