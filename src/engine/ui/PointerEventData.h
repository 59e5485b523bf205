#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Canvas;
class GameObject;

// What a pointer handler is told about the pointer. Positions are in the
// units of `canvas`: the canvas the gesture was pressed on (or, for a pointer
// that only hovers, the canvas it is over), so a drag's positions stay in one
// space even when it wanders over another canvas.
struct PointerEventData {
    // InputSystem::ANY_POINTER (-1) for the mouse, else the finger id.
    int pointerId = -1;
    Vec2 position;       // canvas units, top-left origin, y down
    Vec2 delta;          // canvas units moved since the previous frame
    Vec2 pressPosition;  // where the current press went down, canvas units
    // The object that took the press (a down or click handler), none between presses
    // and once a drag took the gesture over.
    Ref<GameObject> pressedObject;
    // The object under the pointer this frame (the graphic hit), or none.
    Ref<GameObject> hoveredObject;
    Ref<Canvas> canvas;
    bool dragging = false;
    // 1 for a single click; 2 and up for quick repeats on the same object.
    int clickCount = 0;
};

}  // namespace engine
