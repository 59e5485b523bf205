#include "engine/render/LookAtSolver2D.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Transform.h"
#include "engine/render/TwoBoneIK.h"

namespace engine {

void LookAtSolver2D::Solve() {
    if (!bone || !target || weight <= 0.0f) return;
    Transform* parent = bone->parent();
    const Vec2 goal = parent ? parent->InverseTransformPoint(target->position()) : target->position();
    const float now = bone->localRotation();
    const float rest = _hasWritten && now == _written ? _rest : now;
    const float looked = LookAtRotation(bone->localPosition(), goal, forwardAngle, rest, minAngle, maxAngle);
    _rest = rest;
    _written = rest + (looked - rest) * math::Clamp01(weight);
    _hasWritten = true;
    bone->SetLocalRotation(_written);
}

KESTRUNE_REGISTER_TYPE(LookAtSolver2D, Behaviour) {
    type.Field("bone", &LookAtSolver2D::bone)
        .Field("target", &LookAtSolver2D::target)
        .Field("forwardAngle", &LookAtSolver2D::forwardAngle)
        .Field("minAngle", &LookAtSolver2D::minAngle)
        .Field("maxAngle", &LookAtSolver2D::maxAngle)
        .Field("weight", &LookAtSolver2D::weight);
}

}  // namespace engine
