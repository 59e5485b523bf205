#pragma once

#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

// An orthographic camera looking down the screen axis from its object's
// position (rotation included, scale ignored).
//
// Screen points are layout pixels from the bottom-left corner, y up: on a
// 1080x1920 screen (1080, 1920) is the top-right corner. Pointer positions
// from Input are top-left, y down: convert them with PointerToWorldPoint.
class Camera : public Behaviour {
public:
    Camera() : Behaviour(false) {}

    float orthographicSize = 5.0f;  // half the view's height, world units
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    // Layout pixels of the screen it draws to; RenderSystem keeps it current.
    Vec2 screenSize{1080, 1920};

    // The live camera tagged "MainCamera", else the first live camera, else null.
    static Camera* main();

    float aspect() const { return screenSize.y > 0 ? screenSize.x / screenSize.y : 1.0f; }
    float pixelsPerUnit() const {
        return orthographicSize > 0 ? screenSize.y / (2.0f * orthographicSize) : 1.0f;
    }
    // The world box the camera sees (its bounding box when turned).
    Rect ViewRect() const;

    Vec2 ScreenToWorldPoint(Vec2 screen) const;
    Vec2 WorldToScreenPoint(Vec2 world) const;
    // A pointer position (top-left origin, y down) in the world.
    Vec2 PointerToWorldPoint(Vec2 pointer) const {
        return ScreenToWorldPoint({pointer.x, screenSize.y - pointer.y});
    }

    // World to layout pixels with the top-left origin the devices draw in.
    Affine2 WorldToDeviceMatrix() const;

    void OnEnable() override;
    void OnDisable() override;

    static constexpr std::string_view MAIN_CAMERA_TAG = "MainCamera";
};

}  // namespace engine
