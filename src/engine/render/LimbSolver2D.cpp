#include "engine/render/LimbSolver2D.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/BitIdentical.h"
#include "engine/core/Transform.h"
#include "engine/render/TwoBoneIK.h"

namespace engine {

namespace {

// `to` rotated by `fraction` of the way from `from`, the short way round.
float Blend(float from, float to, float fraction) {
    return from + math::DeltaAngle(from, to) * math::Clamp01(fraction);
}

// A rotation already in place is not written again: the bone keeps its version.
void Write(Transform& bone, float rotation) {
    if (!BitIdentical(bone.localRotation(), rotation)) bone.SetLocalRotation(rotation);
}

}  // namespace

LimbSolver2D::LocalPose LimbSolver2D::PoseOf(const Transform& t) {
    return {t.localPosition(), t.localRotation(), t.localScale()};
}

bool LimbSolver2D::SameChainPose(const Reading& a, const Reading& b) {
    auto same = [](const LocalPose& x, const LocalPose& y) {
        return BitIdentical(x.position, y.position) && BitIdentical(x.rotation, y.rotation) &&
               BitIdentical(x.scale, y.scale);
    };
    return same(a.upper, b.upper) && same(a.lower, b.lower) && same(a.effector, b.effector) &&
           BitIdentical(a.weight, b.weight) && a.flip == b.flip;
}

bool LimbSolver2D::Solve() {
    if (!upperBone || !lowerBone || !effector || !target || weight <= 0.0f) return false;
    Transform* parent = upperBone->parent();

    // The bones' world positions follow from their local poses only when they form a chain.
    const bool chain = lowerBone->parent() == upperBone.Get() && effector->parent() == lowerBone.Get();
    Reading now{PoseOf(*upperBone), PoseOf(*lowerBone), PoseOf(*effector), weight, flip};
    if (chain && _hasLast && SameChainPose(now, _last)) {
        now.hasVersions = true;
        now.parent = parent;
        now.parentVersion = parent ? parent->version() : 0;
        now.target = target.Get();
        now.targetVersion = target->version();
        if (_last.hasVersions && now.parent == _last.parent && now.parentVersion == _last.parentVersion &&
            now.target == _last.target && now.targetVersion == _last.targetVersion) {
            Write(*upperBone, _upperWritten);
            Write(*lowerBone, _lowerWritten);
            return _reached;
        }
    }

    const Affine2 worldToParent = parent ? parent->WorldToLocalMatrix() : Affine2{};
    auto toParent = [&](Vec2 world) { return parent ? worldToParent.TransformPoint(world) : world; };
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
    _upperWritten = Blend(upperRest, upperRest + upperTurn, weight);
    _lowerWritten = Blend(lowerRest, lowerRest + lowerTurn, weight);
    _reached = pose.reached;
    _last = now;
    _hasLast = chain;
    Write(*upperBone, _upperWritten);
    Write(*lowerBone, _lowerWritten);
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
