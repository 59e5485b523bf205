#include "engine/core/Transform.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {
namespace {
uint64_t NextVersion() {
    static uint64_t counter = 0;
    return ++counter;
}
}  // namespace

void Transform::SetLocalPosition(Vec2 p) {
    _localPosition = p;
    _localVersion = NextVersion();
}

void Transform::SetLocalRotation(float degrees) {
    _localRotation = degrees;
    _localVersion = NextVersion();
}

void Transform::SetLocalScale(Vec2 s) {
    _localScale = s;
    _localVersion = NextVersion();
}

Transform* Transform::parent() const {
    GameObject* p = gameObject() ? gameObject()->parent() : nullptr;
    return p ? p->transform() : nullptr;
}

Affine2 Transform::LocalToWorldMatrix() const {
    Affine2 local = Affine2::TRS(_localPosition, _localRotation, _localScale);
    if (Transform* p = parent()) return p->LocalToWorldMatrix() * local;
    return local;
}

Vec2 Transform::position() const {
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
    bool mirrored = (_localScale.x < 0) != (_localScale.y < 0);
    if (Transform* p = parent()) return mirrored != p->IsMirrored();
    return mirrored;
}

float Transform::rotation() const {
    Transform* p = parent();
    if (!p) return _localRotation;
    return p->rotation() + (p->IsMirrored() ? -_localRotation : _localRotation);
}

void Transform::SetRotation(float worldDegrees) {
    Transform* p = parent();
    if (!p) {
        SetLocalRotation(worldDegrees);
        return;
    }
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
    Vec2 pos = position();
    float rot = rotation();
    Vec2 scale = lossyScale();
    const bool wasActive = self->activeInHierarchy();
    Scene* home = self->scene();

    std::unique_ptr<GameObject> owned = self->DetachFromOwner();
    if (target) {
        target->AdoptChild(std::move(owned));
    } else {
        (home ? *home : World::Current()->scenes().ActiveScene()).AddRoot(std::move(owned));
    }

    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        Vec2 parentScale = newParent ? newParent->lossyScale() : Vec2{1, 1};
        SetLocalScale({parentScale.x != 0 ? scale.x / parentScale.x : scale.x,
                       parentScale.y != 0 ? scale.y / parentScale.y : scale.y});
    }
    _localVersion = NextVersion();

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
    uint64_t v = _localVersion;
    for (Transform* p = parent(); p; p = p->parent()) v = std::max(v, p->_localVersion);
    return v;
}

}  // namespace engine
