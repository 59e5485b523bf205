#pragma once

#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;
class RectTransform;
class RenderDevice;

// What the UI pass hands a graphic: the device in the canvas's space, the
// alpha of the groups above it and the clip the masks above it impose.
struct UIDrawContext {
    RenderDevice& device;
    const Canvas& canvas;
    float alpha = 1;           // product of the CanvasGroups above
    std::optional<Rect> clip;  // canvas units; none: unclipped
};

// Base of everything the interface draws: an element with a colour that
// the pointer can hit. Drawn by the UI pass in hierarchy order (a parent
// before its children, siblings in order), so later siblings lie on top and
// are hit first.
class Graphic : public Behaviour {
public:
    Color color = Color::White();
    bool raycastTarget = true;  // false: the pointer passes through it

    RectTransform* rectTransform() const;
    // Whether a canvas point hits this graphic; the rectangle by default.
    virtual bool Raycast(Vec2 canvasPoint) const;
    // The box the graphic may paint into, canvas units: what the masks cull
    // against. Its rectangle by default; false when it has none.
    virtual bool GetCanvasBounds(Rect& out) const;
    virtual void DrawGraphic(UIDrawContext& context) = 0;

protected:
    explicit Graphic(bool wantsFrameCallbacks = false) : Behaviour(wantsFrameCallbacks) {}
};

}  // namespace engine
