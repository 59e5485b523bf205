/*
 * Turns a bone towards a target within an angle range and skips the work when nothing it depends
 * on has changed. Solve first settles which rotation to turn from, then compares its inputs with
 * those of the last solve, and only then computes a new rotation. What it wrote and what it read
 * are kept for the next call.
 */
#include "engine/render/LookAtSolver2D.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/BitIdentical.h"
#include "engine/core/Transform.h"
#include "engine/render/TwoBoneIK.h"

namespace engine {

bool LookAtSolver2D::SameOwnPose(const Reading& a, const Reading& b) {
    return BitIdentical(a.pivot, b.pivot) && BitIdentical(a.rest, b.rest) &&
           BitIdentical(a.forwardAngle, b.forwardAngle) && BitIdentical(a.minAngle, b.minAngle) &&
           BitIdentical(a.maxAngle, b.maxAngle) && BitIdentical(a.weight, b.weight);
}

void LookAtSolver2D::Solve() {
    if (!bone || !target || weight <= 0.0f) return;
    Transform* parent = bone->parent();
    const float now = bone->localRotation();
    // A bone still holding our last result has not been posed since, so the old rest stands;
    // taking `now` instead would add a further turn at each solve.
    const float rest = _hasWritten && now == _written ? _rest : now;
    Reading reading{bone->localPosition(), rest, forwardAngle, minAngle, maxAngle, weight};
    // The first solve with a steady pose only records the versions, so the third identical solve
    // is the earliest that can return early.
    if (_hasLast && SameOwnPose(reading, _last)) {
        reading.hasVersions = true;
        reading.parent = parent;
        reading.parentVersion = parent ? parent->version() : 0;
        reading.target = target.Get();
        reading.targetVersion = target->version();
        if (_last.hasVersions && reading.parent == _last.parent &&
            reading.parentVersion == _last.parentVersion && reading.target == _last.target &&
            reading.targetVersion == _last.targetVersion) {
            // The animation may have put the bone back to its rest since, so the known result is
            // written again.
            if (!BitIdentical(now, _written)) bone->SetLocalRotation(_written);
            return;
        }
    }

    const Vec2 goal = parent ? parent->InverseTransformPoint(target->position()) : target->position();
    const float looked = LookAtRotation(reading.pivot, goal, forwardAngle, rest, minAngle, maxAngle);
    _rest = rest;
    // From rest 10 with a full turn to 40, weight 0.5 writes 25.
    _written = rest + (looked - rest) * math::Clamp01(weight);
    _hasWritten = true;
    _last = reading;
    _hasLast = true;
    // A rotation already in place is not written again: the bone keeps its version.
    if (!BitIdentical(now, _written)) bone->SetLocalRotation(_written);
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
