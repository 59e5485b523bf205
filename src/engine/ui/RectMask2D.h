#pragma once

#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class Component;

// Clips its own object and everything below it to its rectangle (the
// axis-aligned box around it, canvas units); masks inside masks show only
// where all of them overlap. Graphics wholly outside are not drawn at all.
//
// The pointer must not press what a mask hides: the event system asks
// IsVisibleAt before it lets a graphic take a hit.
class RectMask2D : public Behaviour {
public:
    RectMask2D() : Behaviour(false) {}

    // The box this mask clips to, canvas units (x, y: top-left).
    Rect CanvasClipRect() const;

    // Whether `canvasPoint` lies inside every live mask on `element`'s object
    // and the objects above it (true when there is none).
    static bool IsVisibleAt(const Component& element, Vec2 canvasPoint);

    // The overlap of two clips (none: no clip); an empty overlap has zero size.
    static std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b);
};

}  // namespace engine
