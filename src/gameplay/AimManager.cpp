/*
 * Polls the pointer every frame and turns press, hold and release into aiming calls on the hero,
 * with the keyboard taking over while no pointer is held or released. Start has to find the hero
 * first: the touch handlers do nothing without one, and PointerOffset needs its transform. Both
 * input paths end in the same hero calls, and pointer angles are also passed on to the keyboard
 * aim.
 */
#include "gameplay/AimManager.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "gameplay/AimMath.h"
#include "gameplay/Hero.h"
#include "level/LevelManager.h"

namespace Kestrune {

using engine::Input;
using engine::Vec2;

KESTRUNE_REGISTER_TYPE(AimManager, engine::Behaviour) {
    type.Method("TouchStarted", &AimManager::TouchStarted)
        .Method("TouchMoved", &AimManager::TouchMoved)
        .Method("TouchEnded", &AimManager::TouchEnded)
        .Method("TouchCancelled", &AimManager::TouchCancelled);
}

namespace {
// Below this a release or drag has no direction: it sits on the hero itself.
constexpr float MIN_AIM_DISTANCE = 1e-4f;  // world units
}  // namespace

void AimManager::Start() {
    Input::SetMultiTouchEnabled(false);
    if (!hero) hero = engine::Ref<Hero>(LevelManager::GetHero());
    if (!hero) {
        // Outside a level (a test scene): the one hero there is.
        engine::World* world = engine::World::Current();
        hero = engine::Ref<Hero>(world ? world->FindObjectOfType<Hero>() : nullptr);
    }
    if (!hero) {
        engine::Log::Warning("AimManager: the level has no hero; touches do nothing");
        return;
    }
    heroTransform = engine::Ref<engine::Transform>(hero->transform());
}

void AimManager::Update() {
    // The order matters when one frame reports several of these: the hero must hear of the start
    // before the angle, and of the angle before the release.
    if (Input::GetMouseButtonDown(0)) TouchStarted();
    if (Input::GetMouseButton(0)) TouchMoved();
    if (Input::GetMouseButtonUp(0)) {
        if (Input::GetMouseButtonCancelled(0)) {
            TouchCancelled();
        } else {
            TouchEnded();
        }
    }
    // A finger on the glass owns the aim; the keys wait.
    if (!Input::GetMouseButton(0) && !Input::GetMouseButtonUp(0)) UpdateKeyboard();
}

void AimManager::UpdateKeyboard() {
    // Stepped before the hero is checked, so the key state advances even while the hero cannot
    // aim.
    const KeyboardAim::Action action = _keys.Update(engine::Time::DeltaTime());
    if (action == KeyboardAim::Action::None || !hero) return;
    if (!hero->IsAiming()) {
        // A hero that is not ready drops the whole action, a Fire included; nothing is queued for
        // later.
        if (!hero->IsReadyToAim()) return;
        hero->AimTouchStarted();
    }
    // Set before firing, so a Fire that also begins the aim still has its angle applied first.
    hero->SetAngleSprite(_keys.aimAngle(), KeyboardAim::AIM_DISTANCE, _keys.direction());
    if (action == KeyboardAim::Action::Fire) hero->AimTouchEnded(_keys.direction());
}

bool AimManager::PointerOverUI() {
    return Input::IsPointerOverUI(-1) || Input::IsPointerOverUI(0);
}

bool AimManager::PointerOffset(Vec2& out) const {
    engine::Camera* camera = engine::Camera::main();
    if (!camera || !heroTransform) return false;
    out = camera->PointerToWorldPoint(Input::mousePosition()) - heroTransform->position();
    return true;
}

void AimManager::TouchStarted() {
    if (PointerOverUI() || !hero) return;
    hero->AimTouchStarted();
}

// There is no interface check here: a drag that crosses a button keeps turning the aim, while a
// press or release over one is ignored.
void AimManager::TouchMoved() {
    Vec2 v;
    if (!hero || !PointerOffset(v)) return;
    const float aimDistance = v.Length();
    if (aimDistance < MIN_AIM_DISTANCE) return;
    const float aimAngle = AimMath::AimAngle(v);
    // The distance is known to be above zero here, so the division gives a unit vector. An offset
    // of (3, 4) gives distance 5, direction (0.6, 0.8) and an angle of about 53 degrees.
    hero->SetAngleSprite(aimAngle, aimDistance, v / aimDistance);
    _keys.Follow(aimAngle);
}

void AimManager::TouchEnded() {
    if (PointerOverUI()) return;
    Vec2 v;
    if (!hero || !PointerOffset(v)) return;
    const float length = v.Length();
    // No direction to fire in: like a release over a button, the aim stays.
    if (length < MIN_AIM_DISTANCE) return;
    hero->AimTouchEnded(v / length);
}

void AimManager::TouchCancelled() {
    // Neither the interface nor the distance is checked, so a cancel reaches the hero wherever the
    // pointer is.
    if (hero) hero->AimTouchCancelled();
}

}  // namespace Kestrune
