#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform;

// The root of a screen: its object's RectTransform covers the whole output,
// and everything below it is drawn after the world, canvases in increasing
// `sortOrder` (equal orders in the order they became live). A disabled canvas
// draws nothing and takes no pointer.
//
// Canvas units are output pixels divided by scaleFactor(); a CanvasScaler on
// the same object picks the factor from a reference layout, else it is 1.
class Canvas : public Behaviour {
public:
    Canvas() : Behaviour(false) {}

    int sortOrder = 0;

    // Canvas units across the output, and output pixels per canvas unit.
    Vec2 size() const { return _size; }
    float scaleFactor() const { return _scaleFactor; }
    // An output pixel position in this canvas's units.
    Vec2 OutputToCanvas(Vec2 outputPixel) const { return outputPixel * (1.0f / _scaleFactor); }

    RectTransform* rectTransform() const;

    // Lays the canvas out over an output of `outputSize` pixels. The UI system
    // calls it every frame before events and drawing.
    void Refresh(Vec2 outputSize);

    // Live canvases at the root of a canvas tree (a canvas under another is
    // drawn as part of it), in the order they became live.
    static const std::vector<Canvas*>& Roots();
    // Roots sorted for drawing: lowest sortOrder first, stable.
    static void SortedRoots(std::vector<Canvas*>& out);

    void OnEnable() override;
    void OnDisable() override;

private:
    Vec2 _size{1080, 1920};
    float _scaleFactor = 1;
    bool _listed = false;
};

}  // namespace engine
