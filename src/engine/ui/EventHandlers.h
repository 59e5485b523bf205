#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

// The pointer events a component answers by implementing the interface. The
// event system sends each event to the first live component, from the object
// under the pointer up through its parents, that implements it; enter and exit
// go to every object whose hover state changed. Handlers run after the frame's
// raycasts, so they may destroy objects or load scenes.
//
// A click is a press and a release on the same click handler with no drag
// begun in between. A drag begins once the pointer has moved more than
// EventSystem::DRAG_THRESHOLD from the press, and goes to the first drag
// handler up from the pressed object; the press then ends (OnPointerUp) and
// no click follows, so dragging a button in a scrolling list scrolls the list.

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& data) = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& data) = 0;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

// Sent to the drag handler of a press at the press, before any drag begins:
// the moment a scrolling list stops gliding under a finger.
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(const PointerEventData& data) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& data) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& data) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& data) = 0;
};

}  // namespace engine
