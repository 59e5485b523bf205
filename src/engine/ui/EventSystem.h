#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/CurrentInstance.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Canvas;
class Component;
class GameObject;
class Graphic;
class InputSystem;
class RenderDevice;

// Turns the frame's pointers into interface events (see EventHandlers.h).
// The UI system runs it at the start of every frame, right after the input
// poll and the canvas layout, so handlers run before any behaviour's Update
// and the pointer-over-interface test is already answered in the frame of a
// press or a release.
//
// Pointers: every finger on the screen (the input system keeps only the first
// while multi-touch is off), or the mouse (ANY_POINTER) while no finger is
// down. A finger hovers only while it touches; the mouse hovers always.
//
// Each frame every pointer is raycast first, the events it causes are queued,
// and only then are handlers called, each after a check that its object is
// still there and live: a handler may destroy objects, open screens or load
// a scene without pulling the hierarchy out from under the walk.
class EventSystem : public CurrentInstance<EventSystem> {
public:
    // How far a pressed pointer moves before a drag begins, canvas units.
    static constexpr float DRAG_THRESHOLD = 10.0f;
    // Clicks on one object closer than this count up clickCount, unscaled seconds.
    static constexpr double MULTI_CLICK_TIME = 0.3;

    EventSystem();
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // Raycasts the current input's pointers and sends the events they cause.
    // `device` places layout pixels on the output; none: the output is the layout.
    void Process(const RenderDevice* device);

    struct RaycastHit {
        Graphic* graphic = nullptr;
        Canvas* canvas = nullptr;
        Vec2 canvasPoint;  // the pointer in that canvas's units
    };
    // The top-most raycast target under a layout pixel: root canvases from the
    // highest sortOrder down (equal orders: the later one first), and in a
    // canvas the last drawn live graphic with raycastTarget set, outside any
    // branch whose CanvasGroup stops raycasts.
    static std::optional<RaycastHit> RaycastAt(Vec2 layoutPoint, const RenderDevice* device);

    // Whether a pointer (ANY_POINTER: any of them, else a finger id) is over a
    // raycast target now, or is in a press that began over one; the press
    // counts from the frame it went down to the frame it came up, both
    // included. Answers the input system's pointer-over-interface query.
    bool IsPointerOverUI(int pointerId) const;
    // The state of a pointer this frame, or null when it is not on the screen.
    const PointerEventData* Pointer(int pointerId) const;

private:
    enum class EventKind { Enter, Exit, Down, Up, Click, InitializePotentialDrag, BeginDrag, Drag, EndDrag };
    struct PendingEvent {
        Ref<GameObject> target;
        EventKind kind;
        PointerEventData data;
    };
    struct PointerFrame {
        int id = -1;
        Vec2 layoutPosition;
        bool down = false, held = false, up = false, canceled = false;
        bool hovers = true;  // false: a lifted finger's spot, where no mouse is
    };
    struct PointerState {
        PointerEventData data;
        std::vector<Ref<GameObject>> hovered;  // from the hit object up to its canvas
        Ref<GameObject> clickTarget;           // the click handler the press went down on
        Ref<GameObject> dragTarget;
        bool pressed = false;
        bool eligibleForClick = false;
        bool overUI = false;
        bool gestureOverUI = false;
        bool hasPosition = false;
        bool seen = false;
    };

    void GatherPointers(const InputSystem& input, std::vector<PointerFrame>& out);
    void Update(PointerState& state, const PointerFrame& frame, const RenderDevice* device);
    void SetHovered(PointerState& state, std::vector<Ref<GameObject>> chain);
    void Release(PointerState& state, GameObject* releasedOver, bool canceled);
    void Queue(const Ref<GameObject>& target, EventKind kind, const PointerState& state);
    void Dispatch(const PendingEvent& event);
    void InstallQuery(InputSystem* input);

    struct LastClick {
        Ref<GameObject> target;
        double time = -1e9;  // unscaled seconds
        int count = 0;
    };

    std::map<int, PointerState> _pointers;
    std::map<int, LastClick> _lastClicks;  // by pointer id: fingers come and go between taps
    std::vector<PendingEvent> _pending;
    std::vector<PointerFrame> _frames;  // reused every frame
    // Where the mouse position rests without a mouse: where the last finger
    // lifted, or the origin before any pointer reported.
    std::optional<Vec2> _parkedMouse = Vec2{};
    InputSystem* _queryOwner = nullptr;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace engine
