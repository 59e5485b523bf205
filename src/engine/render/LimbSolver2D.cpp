#include "engine/render/LimbSolver2D.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Transform.h"
#include "engine/render/TwoBoneIK.h"

namespace engine {

namespace {

// `to` rotated by `fraction` of the way from `from`, the short way round.
float Blend(float from, float to, float fraction) {
    return from + math::DeltaAngle(from, to) * math::Clamp01(fraction);
}

}  // namespace

bool LimbSolver2D::Solve() {
    if (!upperBone || !lowerBone || !effector || !target || weight <= 0.0f) return false;
    Transform* parent = upperBone->parent();
    auto toParent = [parent](Vec2 world) { return parent ? parent->InverseTransformPoint(world) : world; };
    // Everything in the upper bone's parent space, its pivot at the origin.
    const Vec2 root = upperBone->localPosition();
    const Vec2 joint = toParent(lowerBone->position()) - root;
    const Vec2 tip = toParent(effector->position()) - root;
    const Vec2 goal = toParent(target->position()) - root;
    const float upperLength = joint.Length();
    const float lowerLength = (tip - joint).Length();
    const TwoBonePose pose = SolveTwoBone(upperLength, lowerLength, goal, flip);

    // Turn each bone by the difference between where its segment points now and where it should.
    const float upperNow = math::AngleOf(joint);
    const float lowerNow = math::AngleOf(tip - joint);
    const float upperTurn = math::DeltaAngle(upperNow, pose.upperAngle);
    const float lowerTurn = math::DeltaAngle(lowerNow, pose.lowerAngle) - upperTurn;
    const float upperRest = upperBone->localRotation();
    const float lowerRest = lowerBone->localRotation();
    upperBone->SetLocalRotation(Blend(upperRest, upperRest + upperTurn, weight));
    lowerBone->SetLocalRotation(Blend(lowerRest, lowerRest + lowerTurn, weight));
    return pose.reached;
}

KESTRUNE_REGISTER_TYPE(LimbSolver2D, Behaviour) {
    type.Field("upperBone", &LimbSolver2D::upperBone)
        .Field("lowerBone", &LimbSolver2D::lowerBone)
        .Field("effector", &LimbSolver2D::effector)
        .Field("target", &LimbSolver2D::target)
        .Field("flip", &LimbSolver2D::flip)
        .Field("weight", &LimbSolver2D::weight);
}

}  // namespace engine
