/*
 * Maps world points to canvas units, and finds the canvas an element is scaled by.
 */
#include "engine/ui/WorldToCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Canvas.h"

namespace engine {

Vec2 WorldToCanvasPoint(const Camera& camera, const Canvas& canvas, const RenderDevice* device, Vec2 world) {
    const Vec2 screen = camera.WorldToScreenPoint(world);  // bottom-left origin, y up
    // Flips y to a top-left origin: at a height of 1920, a point at y 1900 becomes 20.
    const Vec2 layout{screen.x, camera.screenSize.y - screen.y};
    return canvas.OutputToCanvas(device ? device->LayoutToOutput(layout) : layout);
}

Canvas* RootCanvasOf(const GameObject& object) {
    Canvas* found = nullptr;
    // No break at the first match: a later, higher canvas overwrites it, and null means none was
    // found.
    for (const GameObject* g = &object; g; g = g->parent()) {
        if (auto* c = g->GetComponent<Canvas>()) found = c;
    }
    return found;
}

}  // namespace engine
