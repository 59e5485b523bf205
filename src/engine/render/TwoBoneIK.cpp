/*
 * Finds bone angles in closed form, in degrees. SolveTwoBone poses a two-bone chain from the
 * triangle formed by the bones and the target distance, while LookAtRotation turns a single bone
 * within limits around its rest rotation. Neither keeps state.
 */
#include "engine/render/TwoBoneIK.h"

#include <algorithm>
#include <cmath>

namespace engine {

TwoBonePose SolveTwoBone(float upperLength, float lowerLength, Vec2 target, bool flip) {
    TwoBonePose pose;
    const float distance = target.Length();
    const float base = distance > 0.0f ? math::AngleOf(target) : 0.0f;
    const float longest = upperLength + lowerLength;
    const float shortest = std::fabs(upperLength - lowerLength);
    // A target at exactly full stretch takes this path too and counts as reached; a bone without
    // length never does.
    if (distance >= longest || upperLength <= 0.0f || lowerLength <= 0.0f) {
        pose.upperAngle = pose.lowerAngle = base;
        pose.reached = distance <= longest && upperLength > 0.0f && lowerLength > 0.0f;
        return pose;
    }
    pose.reached = distance >= shortest;
    const float d = std::max(distance, shortest);
    // Law of cosines: the angle at the root between the target line and the upper bone.
    const float cosRoot =
        (upperLength * upperLength + d * d - lowerLength * lowerLength) / (2.0f * upperLength * d);
    // Bones 3 and 4 at distance 5 give cosRoot = 18 / 30 = 0.6, about 53.13 degrees. Rounding can
    // push the cosine just past 1, where acos would return NaN, hence the clamp.
    const float atRoot = std::acos(math::Clamp(cosRoot, -1.0f, 1.0f)) * math::RAD2DEG;
    pose.upperAngle = flip ? base - atRoot : base + atRoot;
    const Vec2 joint = math::Direction(pose.upperAngle) * upperLength;
    const Vec2 tip = math::Direction(base) * d;
    pose.lowerAngle = math::AngleOf(tip - joint);
    return pose;
}

float LookAtRotation(Vec2 pivot, Vec2 target, float forwardAngle, float restRotation, float minAngle,
                     float maxAngle) {
    const Vec2 toTarget = target - pivot;
    if (toTarget.SqrLength() <= 1e-12f) return restRotation;
    const float wanted = math::AngleOf(toTarget) - forwardAngle;
    // The limits apply to the turn away from rest: rest 10, wanted 100 and limits of -45 to 45
    // give 55.
    const float turn = math::Clamp(math::DeltaAngle(restRotation, wanted), minAngle, maxAngle);
    return restRotation + turn;
}

}  // namespace engine
