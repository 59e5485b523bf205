/*
 * Turns an aim angle into the touch events that fire a shot: a point along the aim is found in
 * world space, converted to a pointer position and used for the whole gesture.
 */
#include "flow/ScriptedShot.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "gameplay/Hero.h"
#include "level/LevelManager.h"

namespace Kestrune {

engine::Vec2 ScriptedShot::AimPointer(float degrees) {
    Hero* hero = LevelManager::GetHero();
    engine::Camera* camera = engine::Camera::main();
    if (!hero || !camera) return {};
    const engine::Vec2 origin = hero->transform()->position();
    const engine::Vec2 dir = engine::math::Direction(degrees);
    // As far along the aim as the view allows, so the finger stays on the playfield.
    const engine::Rect view = camera->ViewRect();
    float reach = 3.0f;
    // Tries 3, 2.4, 1.92 and so on until the point lies 0.1 inside the view. If none down to about
    // 0.32 fits, the next value, about 0.26, is used untested.
    for (; reach > 0.3f; reach *= 0.8f) {
        const engine::Vec2 p = origin + dir * reach;
        if (p.x > view.x + 0.1f && p.x < view.x + view.width - 0.1f && p.y > view.y + 0.1f &&
            p.y < view.y + view.height - 0.1f) {
            break;
        }
    }
    const engine::Vec2 screen = camera->WorldToScreenPoint(origin + dir * reach);
    // Flips the vertical axis: with a screen height of 720, y 200 becomes 520.
    return {screen.x, camera->screenSize.y - screen.y};
}

std::vector<ScriptedShot::TimedEvent> ScriptedShot::Gesture(float degrees) {
    using Type = engine::InputEvent::Type;
    const engine::Vec2 pointer = AimPointer(degrees);
    return {
        {1, engine::InputEvent::Finger(Type::TouchDown, 0, pointer)},
        {2, engine::InputEvent::Finger(Type::TouchMove, 0, pointer)},
        {FRAMES, engine::InputEvent::Finger(Type::TouchUp, 0, pointer)},
    };
}

}  // namespace Kestrune
