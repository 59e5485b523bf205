#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "gameplay/KeyboardAim.h"

namespace engine {
class Transform;
}

namespace Kestrune {

class Hero;

// Turns the player's single-finger drag into aiming calls on the level's
// hero: down starts aiming, dragging points the weapon at the finger, up
// fires towards it. The arrow keys and Enter do the same for players who
// cannot drag. The hero decides whether a touch may aim or fire; this holds
// no aiming state. Created by the level on an object named "AimManager".
class AimManager : public engine::Behaviour {
public:
    // Taken at start: the level's hero (the one live Hero when not set before).
    engine::Ref<Hero> hero;
    engine::Ref<engine::Transform> heroTransform;

    void TouchStarted();
    void TouchMoved();
    void TouchEnded();
    // A release that was a cancel (the app lost the player mid-drag): no shot.
    void TouchCancelled();

    void Start() override;
    void Update() override;

private:
    static bool PointerOverUI();
    // From the hero to the pointer in the world; false without a camera.
    bool PointerOffset(engine::Vec2& out) const;
    void UpdateKeyboard();

    KeyboardAim _keys;
};

}  // namespace Kestrune
