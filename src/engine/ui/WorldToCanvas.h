#pragma once

#include "engine/core/Math.h"

namespace engine {

class Camera;
class Canvas;
class GameObject;
class RenderDevice;

// Where a world point shows on a canvas, in that canvas's units (top-left
// origin, y down): through the camera into the layout, then through the
// letterbox into the output the canvas covers. Without a device the layout
// is taken as the output.
Vec2 WorldToCanvasPoint(const Camera& camera, const Canvas& canvas, const RenderDevice* device, Vec2 world);

// The canvas whose scale an element is drawn at: the outermost Canvas above it (or on it).
Canvas* RootCanvasOf(const GameObject& object);

}  // namespace engine
