// The small scene behaviours of levels and the play scene.
#include "level/LevelMarkers.h"
#include "level/MatchPosition.h"
#include "level/ScreenEdgeWall.h"
#include "level/SpriteRendererBackgroundScale.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "level/GameCamera.h"

namespace Kestrune {

// Works out the view's half extents, widens them for shake and for the distance between camera and
// sprite, and sets one scale that covers the result. It measures once per call, so a later change
// of view needs another call.
void SpriteRendererBackgroundScale::ResizeSpriteToScreen() {
    auto* renderer = gameObject()->GetComponent<engine::SpriteRenderer>();
    engine::Camera* camera = engine::Camera::main();
    if (!renderer || !camera) return;
    const engine::Vec2 size = renderer->DrawnSize();
    // An empty size would be a divisor of 0 further down.
    if (size.x <= 0 || size.y <= 0) return;
    const float halfHeight = camera->orthographicSize;
    // orthographicSize is half the view's height, so the width follows from the screen's shape:
    // half height 5 on a 2000 x 1000 screen gives half width 10.
    const float halfWidth = halfHeight * camera->screenSize.x / camera->screenSize.y;
    // A shaking camera shows a view turned and moved off its place: cover the
    // view at the farthest of both, or the screen's edge shows the clear colour.
    const GameCamera* rig = GameCamera::instance();
    const engine::CameraNoise::Offset shake = rig ? rig->LargestShake() : engine::CameraNoise::Offset{};
    const float turn = shake.rotation * engine::math::DEG2RAD;
    const float c = std::cos(turn), s = std::abs(std::sin(turn));
    const engine::Vec2 apart = camera->transform()->position() - transform()->position();
    // The upright box around a turned view is wider by the sine part of its height. Shift and
    // distance count on one side only, but doubling the sum covers both sides: half width 10, no
    // turn, shift 0.5 and distance 1 need 2 * 11.5 = 23.
    const float needWidth = 2.0f * (halfWidth * c + halfHeight * s + shake.position.x + std::abs(apart.x));
    const float needHeight = 2.0f * (halfWidth * s + halfHeight * c + shake.position.y + std::abs(apart.y));
    // The larger ratio covers both directions without distorting the sprite: a need of 20 x 10
    // over a 10 x 10 sprite gives 2, and the spare height hangs over the edge.
    const float scale = std::max(needWidth / size.x, needHeight / size.y);
    transform()->SetLocalScale({scale, scale});
}

// Moves the wall along one axis only and keeps its other coordinate. The centre goes half a
// thickness beyond the edge, so the inner face lies on it: with the right edge at 10 and
// wallHalfThickness 1, the centre is at x = 11.
void ScreenEdgeWall::Start() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    // The camera is taken to sit at the origin, so left and bottom mirror right and top.
    const engine::Vec2 corner = camera->ScreenToWorldPoint(camera->screenSize);
    engine::Vec2 p = transform()->position();
    switch (wall) {
        case LEFT:
            p.x = -corner.x - wallHalfThickness;
            break;
        case RIGHT:
            p.x = corner.x + wallHalfThickness;
            break;
        case TOP:
            p.y = corner.y + wallHalfThickness;
            break;
        case BOTTOM:
            p.y = -corner.y - wallHalfThickness;
            break;
        // A value outside the four edges leaves the wall where it was placed.
        default:
            return;
    }
    transform()->SetPosition(p);
}

const bool screenEdgeNames = [] {
    // These numbers must match the enumerators of SCREEN_EDGE_DIRECTION, which the wall field
    // holds.
    engine::TypeRegistry::Get().AddEnum(typeid(ScreenEdgeWall::SCREEN_EDGE_DIRECTION),
                                        {{"LEFT", 0}, {"RIGHT", 1}, {"TOP", 2}, {"BOTTOM", 3}});
    return true;
}();

KESTRUNE_REGISTER_TYPE(SpriteRendererBackgroundScale, engine::Behaviour) {
    type.Method("ResizeSpriteToScreen", &SpriteRendererBackgroundScale::ResizeSpriteToScreen);
}
KESTRUNE_REGISTER_TYPE(ScreenEdgeWall, engine::Behaviour) {
    type.Field("wall", &ScreenEdgeWall::wall).Field("wallHalfThickness", &ScreenEdgeWall::wallHalfThickness);
}
KESTRUNE_REGISTER_TYPE(MatchPosition, engine::Behaviour) {
    type.Field("matchToTransform", &MatchPosition::matchToTransform);
}
KESTRUNE_REGISTER_TYPE(BackgroundCables, engine::Behaviour) {}
KESTRUNE_REGISTER_TYPE(LevelDesigner, engine::Behaviour) {}

}  // namespace Kestrune
