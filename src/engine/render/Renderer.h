#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Signal.h"

namespace engine {

class Camera;
class RenderDevice;

// What a renderer needs to draw itself: the device and the mapping from world
// units to the device's layout pixels (top-left origin, y down).
struct RenderContext {
    RenderDevice& device;
    Affine2 worldToScreen;
    float pixelsPerUnit = 1.0f;  // layout pixels per world unit
    Rect view;                   // the camera's view in world units
};

// Base of everything drawn in the world. Live renderers are drawn by
// RenderSystem each frame in order of sortingLayer, then sortingOrder, then
// creation. Visibility follows the main camera: the signals fire in the
// render step of the frame in which the bounds enter or leave its view, and
// onBecameInvisible also when a visible renderer is disabled or destroyed.
class Renderer : public Behaviour {
public:
    int sortingLayer = 0;  // layers draw in increasing order
    int sortingOrder = 0;  // order inside the layer, increasing

    bool isVisible() const { return _visible; }
    Signal<Renderer*> onBecameVisible;
    Signal<Renderer*> onBecameInvisible;
    bool VisibilityWatched() const { return !onBecameVisible.Empty() || !onBecameInvisible.Empty(); }

    // The world-space box this renderer covers; false when it draws nothing.
    virtual bool GetWorldBounds(Rect& out) const = 0;
    virtual void Draw(RenderContext& context) = 0;

    // Live renderers, in the order they became live.
    static const std::vector<Renderer*>& All();
    // Called by RenderSystem with this frame's answer.
    void SetVisible(bool visible);

    void OnEnable() override;
    void OnDisable() override;

protected:
    explicit Renderer(bool wantsFrameCallbacks = false) : Behaviour(wantsFrameCallbacks) {}

private:
    bool _visible = false;
};

// The world box covering `points` after `toWorld`.
Rect BoundsOf(const Affine2& toWorld, std::initializer_list<Vec2> points);
bool Overlaps(const Rect& a, const Rect& b);

}  // namespace engine
