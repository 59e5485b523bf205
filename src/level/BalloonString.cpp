/*
 * Links one rope segment to the BalloonRope found above it, so that either a bullet or the loss of
 * the balloon ends the whole rope. Awake caches the rope and hinge, and both later paths test them
 * before use.
 */
#include "level/BalloonString.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/physics/HingeJoint2D.h"
#include "level/BalloonRope.h"

namespace Kestrune {

void BalloonString::Awake() {
    if (engine::GameObject* parent = gameObject()->parent())
        rope = parent->GetComponentInParent<BalloonRope>();
    theHingeJoint = gameObject()->GetComponent<engine::HingeJoint2D>();
    isSegment0 = gameObject()->Name() == FIRST_SEGMENT_NAME;
}

int BalloonString::BulletEnter(engine::GameObject*, engine::Vec2 hitPoint, engine::Vec2, int, float,
                               engine::Vec2) {
    if (theHingeJoint) theHingeJoint->SetEnabled(false);
    if (rope) rope->Snap(hitPoint);
    return 0;
}

engine::GameObject* BalloonString::GetCollisionBaseObject() {
    return gameObject();
}

void BalloonString::Update() {
    // Polled every frame, so RopeCut can be called again while the body stays gone; this relies on
    // repeat calls changing nothing.
    if (isSegment0 && theHingeJoint && theHingeJoint->ConnectedBodyGone() && rope) rope->RopeCut();
}

KESTRUNE_REGISTER_TYPE(BalloonString, engine::Behaviour) {}

}  // namespace Kestrune
