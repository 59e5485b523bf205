#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

namespace engine {
class Rigidbody2D;
}

namespace Kestrune {

// Walks its object along a path of nodes one leg at a time: it travels to the
// next node, lands exactly on it, stops and tells OnStopMovement. It travels on
// only after StartMoving() and the node's wait time. The hero walks one leg
// after each shot; zombies start again at once and so patrol.
class BetweenShotMovement : public engine::Behaviour {
public:
    enum MovingPlatformType { BACK_FORTH = 0, LOOP = 1, ONCE = 2 };

    float speed = 1.0f;  // world units per second
    MovingPlatformType platformType = BACK_FORTH;
    bool startMovingOnlyWhenVisible = false;  // the first leg waits for a renderer to be seen
    bool isMovingAtStart = true;              // the first leg starts by itself
    bool forceIsKinematicAtStart = true;
    std::vector<engine::Vec2> localNodes{engine::Vec2{}};  // relative to the object at start
    std::vector<float> waitTimes{0.0f};                    // seconds at each node, indexed like the nodes

    // Each time a leg ends on a node.
    engine::Signal<> OnStopMovement;

    const std::vector<engine::Vec2>& worldNode() const { return m_WorldNode; }
    // This step's displacement, world units.
    engine::Vec2 Velocity() const { return m_Velocity; }
    // A ONCE path has reached its end.
    bool FinishedMoving() const { return m_finishedMoving; }
    // Allowed to travel and with a node to travel to (waiting there included):
    // how a rider learns that a leg began by itself, at start or on sight.
    bool IsTravelling() const { return m_Started && m_Current != m_Next; }
    int CurrentNode() const { return m_Current; }
    int NextNode() const { return m_Next; }

    void StartMoving() { m_Started = true; }
    void PauseMovement(bool pause) { m_Started = !pause; }
    void StopMoving(bool finished);
    // Back on node 0, starting over.
    void ResetPlatform();
    void Init();
    // A renderer of the object was seen for the first time.
    void BecameVisible();

    void Start() override;
    void FixedUpdate() override;

private:
    engine::Vec2 Position() const;
    void MoveTo(engine::Vec2 target);
    float WaitAt(int node) const;

    std::vector<engine::Vec2> m_WorldNode;
    int m_Current = 0;
    int m_Next = 0;
    int m_Dir = 1;             // +1 forwards, -1 backwards
    float m_WaitTime = -1.0f;  // seconds still to wait
    engine::Ref<engine::Rigidbody2D> m_Rigidbody2D;
    engine::Vec2 m_Velocity{};
    bool m_Started = false;
    bool m_VeryFirstStart = false;
    bool m_finishedMoving = false;
};

}  // namespace Kestrune
