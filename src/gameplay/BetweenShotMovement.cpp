/*
 * Moves an object in fixed steps between nodes that are converted to world space once, at start.
 * Start builds the nodes and Init sets up the first leg; after that each FixedUpdate counts down
 * the wait, advances one step or handles an arrival. An arrival picks the next leg, clears
 * `m_Started` and emits OnStopMovement, so travel goes on only once that flag is set again.
 */
#include "gameplay/BetweenShotMovement.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"

namespace Kestrune {

using engine::Vec2;

namespace {
// The initialiser runs during static initialisation and registers the enum's names; the bool
// exists only to give it something to initialise.
[[maybe_unused]] const bool platformTypeNames = [] {
    engine::TypeRegistry::Get().AddEnum(typeid(BetweenShotMovement::MovingPlatformType),
                                        {{"BACK_FORTH", 0}, {"LOOP", 1}, {"ONCE", 2}});
    return true;
}();
}  // namespace

void BetweenShotMovement::Start() {
    m_Rigidbody2D = engine::Ref<engine::Rigidbody2D>(gameObject()->GetComponent<engine::Rigidbody2D>());
    if (m_Rigidbody2D && forceIsKinematicAtStart) m_Rigidbody2D->SetKinematic(true);
    // Converted once, so the nodes stay put while the object moves. This must come before Init,
    // which reads the number of nodes.
    const engine::Affine2 toWorld = transform()->LocalToWorldMatrix();
    m_WorldNode.clear();
    m_WorldNode.reserve(localNodes.size());
    for (Vec2 node : localNodes) m_WorldNode.push_back(toWorld.TransformPoint(node));
    Init();

    // Any renderer below the object coming into view starts the first leg.
    bool seenAlready = false;
    for (engine::Renderer* renderer : gameObject()->GetComponentsInChildren<engine::Renderer>(true)) {
        renderer->onBecameVisible.Connect([self = engine::Ref<BetweenShotMovement>(this)](engine::Renderer*) {
            if (self) self->BecameVisible();
        });
        seenAlready = seenAlready || renderer->isVisible();
    }
    // A renderer that is already in view may not signal again, so the leg is started by hand. It
    // has to follow Init, which sets the flag BecameVisible tests.
    if (seenAlready) BecameVisible();
}

void BetweenShotMovement::Init() {
    m_Dir = 1;
    m_Current = 0;
    // With fewer than two nodes, next equals current. FixedUpdate takes that as nowhere to go,
    // which also keeps it from indexing an empty list.
    m_Next = m_WorldNode.size() > 1 ? 1 : 0;
    m_WaitTime = WaitAt(0);
    m_finishedMoving = false;
    if (isMovingAtStart) {
        m_VeryFirstStart = true;
        m_Started = !startMovingOnlyWhenVisible;
    } else {
        // With this false, coming into view does not start a leg; StartMoving or
        // PauseMovement(false) has to.
        m_VeryFirstStart = false;
        m_Started = false;
    }
}

void BetweenShotMovement::StopMoving(bool finished) {
    m_Started = false;
    m_finishedMoving = finished;
    OnStopMovement.Emit();
}

void BetweenShotMovement::ResetPlatform() {
    if (!m_WorldNode.empty()) {
        if (m_Rigidbody2D) {
            // Placed directly instead of through MoveTo, whose body branch waits for the physics
            // update.
            m_Rigidbody2D->SetPosition(m_WorldNode[0]);
        } else {
            transform()->SetPosition(m_WorldNode[0]);
        }
    }
    Init();
}

void BetweenShotMovement::BecameVisible() {
    if (!m_VeryFirstStart) return;
    m_Started = true;
    m_VeryFirstStart = false;
}

void BetweenShotMovement::FixedUpdate() {
    if (!m_Started || m_Current == m_Next) return;
    const float dt = engine::Time::FixedDeltaTime();
    if (m_WaitTime > 0.0f) {
        // The step that uses up the wait does not move yet. With a step of 0.02, a wait of 0.05
        // takes three steps and travel begins on the fourth.
        m_WaitTime -= dt;
        return;
    }

    const float d = speed * dt;
    const Vec2 target = m_WorldNode[m_Next];
    const Vec2 to = target - Position();
    // At least a full step away, so a whole step cannot overshoot. With d = 0.02, a gap of 0.05
    // shrinks to 0.03, then 0.01, and the next step counts as arrival.
    if (to.SqrLength() >= d * d) {
        m_Velocity = to.Normalized() * d;
        MoveTo(Position() + m_Velocity);
        return;
    }

    // Arrived: choose the leg after this one, stop and land on the node.
    const int last = static_cast<int>(m_WorldNode.size()) - 1;
    bool finished = false;
    m_Current = m_Next;
    m_WaitTime = WaitAt(m_Current);
    // With three nodes, BACK_FORTH visits 0, 1, 2, 1, 0: at node 2 the next index 3 is past the
    // last, so it becomes 1 and the direction flips. LOOP goes from 2 to 0.
    if (m_Dir > 0) {
        m_Next = m_Current + 1;
        if (m_Next > last) {
            if (platformType == ONCE) {
                // Next equal to current marks the end of the path: StartMoving then has no effect
                // until Init or ResetPlatform picks a new leg.
                m_Next = m_Current;
                finished = true;
            } else if (platformType == LOOP) {
                m_Next = 0;
            } else {
                m_Next = last - 1;
                m_Dir = -1;
            }
        }
    } else {
        m_Next = m_Current - 1;
        if (m_Next < 0) {
            if (platformType == ONCE) {
                m_Next = m_Current;
                finished = true;
            } else if (platformType == LOOP) {
                m_Next = last;
            } else {
                m_Next = 1;
                m_Dir = 1;
            }
        }
    }
    // Cleared before the signal so that a listener can call StartMoving from its handler; clearing
    // it afterwards would undo that call. The next leg and its wait are already chosen by then.
    m_Started = false;
    m_finishedMoving = finished;
    OnStopMovement.Emit();
    // `target` is a copy of the node just reached, so this lands there even though `m_Next`
    // already names the following one.
    MoveTo(target);
}

Vec2 BetweenShotMovement::Position() const {
    // Reads from the same place MoveTo writes to, the body when there is one, so distances are
    // measured on what is actually being moved.
    return m_Rigidbody2D ? m_Rigidbody2D->position() : transform()->position();
}

void BetweenShotMovement::MoveTo(Vec2 target) {
    // Kinematic move: carried out by the physics update that follows this step.
    if (m_Rigidbody2D) {
        m_Rigidbody2D->MovePosition(target);
    } else {
        transform()->SetPosition(target);
    }
}

// A path with fewer wait times than nodes waits nowhere past the last one given.
float BetweenShotMovement::WaitAt(int node) const {
    return node >= 0 && node < static_cast<int>(waitTimes.size()) ? waitTimes[node] : 0.0f;
}

KESTRUNE_REGISTER_TYPE(BetweenShotMovement, engine::Behaviour) {
    type.Field("speed", &BetweenShotMovement::speed)
        .Field("platformType", &BetweenShotMovement::platformType)
        .Field("startMovingOnlyWhenVisible", &BetweenShotMovement::startMovingOnlyWhenVisible)
        .Field("isMovingAtStart", &BetweenShotMovement::isMovingAtStart)
        .Field("forceIsKinematicAtStart", &BetweenShotMovement::forceIsKinematicAtStart)
        .Field("localNodes", &BetweenShotMovement::localNodes)
        .Field("waitTimes", &BetweenShotMovement::waitTimes)
        .Method("StartMoving", &BetweenShotMovement::StartMoving)
        .Method("PauseMovement", &BetweenShotMovement::PauseMovement)
        .Method("StopMoving", &BetweenShotMovement::StopMoving)
        .Method("ResetPlatform", &BetweenShotMovement::ResetPlatform)
        .Method("BecameVisible", &BetweenShotMovement::BecameVisible);
}

}  // namespace Kestrune
