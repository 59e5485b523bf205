/*
 * Finds what each pointer is over, works out the interface events that follow and calls the
 * handlers. Process collects the frame's touches or mouse, and Update raycasts each one, compares
 * it with the state kept in _pointers and fills _pending through Queue; Dispatch starts only after
 * the last pointer is done. Each queued event carries a copy of the pointer data, so later state
 * changes do not reach it. The input system asks IsPointerOverUI through a hook, which reads the
 * same per-pointer state.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"

namespace engine {

namespace {

Vec2 LayoutToOutput(Vec2 layoutPoint, const RenderDevice* device) {
    return device ? device->LayoutToOutput(layoutPoint) : layoutPoint;
}

// Walks a canvas in drawing order and keeps the last graphic hit: the one on top.
// Starts at a live root canvas, whose object is active: below it each object's own flag is enough.
void RaycastTree(GameObject* object, Vec2 point, bool blocking, Graphic*& hit) {
    if (!object->activeSelf()) return;
    if (const auto* group = object->GetComponent<CanvasGroup>()) {
        // ignoreParentGroups drops the verdict from above but not the group's own blocksRaycasts.
        // A blocked branch is still walked, because a group deeper down may ignore its parents and
        // be hit.
        blocking = (group->ignoreParentGroups || blocking) && group->blocksRaycasts;
    }
    if (blocking) {
        for (const auto& component : object->Components()) {
            auto* graphic = dynamic_cast<Graphic*>(component.get());
            if (!graphic || !graphic->IsLive() || !graphic->raycastTarget) continue;
            // What a mask above clips away is not there for the pointer either.
            if (graphic->Raycast(point) && RectMask2D::IsVisibleAt(*graphic, point)) hit = graphic;
        }
    }
    for (int i = 0; i < object->ChildCount(); ++i) {
        GameObject* child = object->Child(i);
        const auto* nested = child->GetComponent<Canvas>();
        if (nested && !nested->IsLive()) continue;  // a disabled nested canvas hides its branch
        RaycastTree(child, point, blocking, hit);
    }
}

template <typename Handler>
bool HandlesHere(const GameObject* object) {
    for (const auto& component : object->Components()) {
        // The handler interfaces are not related to Component, so this is a cast across the
        // object's bases that gives null when the component lacks the interface.
        if (dynamic_cast<Handler*>(component.get()) && component->IsLive()) return true;
    }
    return false;
}

// The first object of the hovered chain (the hit, then its parents up to the
// canvas) with a live component that answers Handler.
template <typename Handler>
Ref<GameObject> FindHandler(const std::vector<Ref<GameObject>>& chain) {
    for (const auto& object : chain) {
        if (object && HandlesHere<Handler>(object.Get())) return object;
    }
    return {};
}

// Innermost first, and callers rely on it: FindHandler takes the first match as the nearest, and
// SetHovered walks backwards to enter parents before children.
std::vector<Ref<GameObject>> ChainFrom(GameObject* hit, const Canvas* canvas) {
    std::vector<Ref<GameObject>> chain;
    for (GameObject* g = hit; g; g = g->parent()) {
        chain.emplace_back(g);
        if (canvas && g == canvas->gameObject()) break;
    }
    return chain;
}

template <typename Handler, typename Call>
void Deliver(GameObject* target, Call call) {
    // Refs first: a handler may add or destroy components on this very object.
    std::vector<Ref<Component>> handlers;
    for (const auto& component : target->Components()) {
        if (dynamic_cast<Handler*>(component.get())) handlers.emplace_back(component.get());
    }
    for (const auto& ref : handlers) {
        Component* component = ref.Get();
        // Checked at each call, not while collecting, because an earlier handler in this loop may
        // have disabled or destroyed this one.
        if (!component || !component->IsLive()) continue;
        if (component->gameObject()->IsDestroyRequested()) continue;
        call(dynamic_cast<Handler*>(component));
    }
}

}  // namespace

EventSystem::EventSystem() {
    InstallQuery(InputSystem::Current());
}

EventSystem::~EventSystem() {
    *_alive = false;
    // Compared with the current input system before use, because _queryOwner by itself does not
    // show that the object still exists.
    if (_queryOwner && InputSystem::Current() == _queryOwner) _queryOwner->SetPointerOverUIQuery(nullptr);
}

void EventSystem::InstallQuery(InputSystem* input) {
    _queryOwner = input;
    if (!input) return;
    // The hook outlives nothing: once this event system is gone it answers false.
    std::weak_ptr<bool> alive = _alive;
    input->SetPointerOverUIQuery([alive, this](int pointerId) {
        auto guard = alive.lock();
        return guard && *guard && IsPointerOverUI(pointerId);
    });
}

std::optional<EventSystem::RaycastHit> EventSystem::RaycastAt(Vec2 layoutPoint, const RenderDevice* device) {
    const Vec2 output = LayoutToOutput(layoutPoint, device);
    // Kept between calls: every pointer is raycast every frame (main thread only).
    static std::vector<Canvas*> sorted;
    Canvas::SortedRoots(sorted);
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
        Canvas* canvas = *it;
        // Canvases may differ in scale, so the point is converted again for each root; the first
        // root with a hit hides those below it.
        const Vec2 point = canvas->OutputToCanvas(output);
        Graphic* hit = nullptr;
        RaycastTree(canvas->gameObject(), point, true, hit);
        if (hit) return RaycastHit{hit, canvas, point};
    }
    return std::nullopt;
}

bool EventSystem::IsPointerOverUI(int pointerId) const {
    auto over = [](const PointerState& s) { return s.overUI || s.gestureOverUI; };
    if (pointerId == InputSystem::ANY_POINTER) {
        return std::any_of(_pointers.begin(), _pointers.end(), [&](const auto& p) { return over(p.second); });
    }
    auto it = _pointers.find(pointerId);
    return it != _pointers.end() && over(it->second);
}

const PointerEventData* EventSystem::Pointer(int pointerId) const {
    auto it = _pointers.find(pointerId);
    // Points into _pointers, so it must not be kept past the Process call that drops this pointer.
    return it == _pointers.end() ? nullptr : &it->second.data;
}

void EventSystem::GatherPointers(const InputSystem& input, std::vector<PointerFrame>& out) {
    out.clear();
    // Any touch takes the whole frame: no mouse frame is made, so Process finds the mouse's state
    // unseen and closes it.
    if (input.touchCount() > 0) {
        for (const Touch& t : input.touches()) {
            PointerFrame f;
            f.id = t.fingerId;
            f.layoutPosition = t.position;
            f.down = t.phase == TouchPhase::Began;
            f.up = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
            // A cancelled touch is also up, so it still passes through Release, where this flag
            // blocks the click.
            f.canceled = t.phase == TouchPhase::Canceled;
            f.held = !f.up;
            out.push_back(f);
        }
        // The mouse position now follows the finger; it must not hover there once it lifts.
        _parkedMouse = input.mousePosition();
        return;
    }
    PointerFrame f;
    f.id = InputSystem::ANY_POINTER;
    f.layoutPosition = input.mousePosition();
    f.down = input.GetMouseButtonDown(0);
    f.held = input.GetMouseButton(0);
    f.up = input.GetMouseButtonUp(0);
    f.canceled = input.GetMouseButtonCancelled(0);
    // The mouse stays hidden only while it rests exactly on the parked spot with no button active.
    // Moving or pressing clears the mark, and the next touch frame sets it again.
    if (_parkedMouse && !f.down && !f.held && !f.up && *_parkedMouse == f.layoutPosition) {
        f.hovers = false;
    } else {
        _parkedMouse.reset();
    }
    out.push_back(f);
}

void EventSystem::Process(const RenderDevice* device) {
    InputSystem* input = InputSystem::Current();
    if (input != _queryOwner) InstallQuery(input);

    _pending.clear();
    if (input)
        GatherPointers(*input, _frames);
    else
        _frames.clear();
    for (auto& [id, state] : _pointers) state.seen = false;
    for (const PointerFrame& frame : _frames) {
        PointerState& state = _pointers[frame.id];
        state.seen = true;
        state.data.pointerId = frame.id;
        Update(state, frame, device);
    }
    // Pointers that left without a release (the mouse once a finger lands, or
    // the input system went away): close what they had open, no click.
    for (auto it = _pointers.begin(); it != _pointers.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        // Up and, in a drag, EndDrag are still queued. This and the exits must come before the
        // erase, which destroys the state they read.
        if (it->second.pressed) Release(it->second, nullptr, true);
        SetHovered(it->second, {});
        it = _pointers.erase(it);
    }
    // Fingers that lifted this frame are dropped next frame, when their
    // release has been answered as over the interface or not.
    const auto pending = std::move(_pending);
    _pending.clear();
    for (const PendingEvent& event : pending) Dispatch(event);
}

void EventSystem::Update(PointerState& state, const PointerFrame& frame, const RenderDevice* device) {
    PointerEventData& data = state.data;
    if (!state.pressed) state.gestureOverUI = false;  // the previous gesture's release frame is over

    std::optional<RaycastHit> hit;
    if (frame.hovers) hit = RaycastAt(frame.layoutPosition, device);
    state.overUI = hit.has_value();
    data.hoveredObject = hit ? Ref<GameObject>(hit->graphic->gameObject()) : Ref<GameObject>();

    // Positions in the canvas of the press while pressed, else of what is under the pointer.
    if (frame.down || !state.pressed) data.canvas = hit ? Ref<Canvas>(hit->canvas) : Ref<Canvas>();
    const Vec2 output = LayoutToOutput(frame.layoutPosition, device);
    const Vec2 position = data.canvas ? data.canvas->OutputToCanvas(output) : output;
    // A new pointer or press has no earlier position of its own gesture to subtract, so its delta
    // is zero.
    data.delta = state.hasPosition && !frame.down ? position - data.position : Vec2{};
    data.position = position;
    state.hasPosition = true;

    std::vector<Ref<GameObject>> chain;
    if (hit) chain = ChainFrom(hit->graphic->gameObject(), hit->canvas);
    SetHovered(state, chain);

    if (frame.down) {
        state.pressed = true;
        // Release leaves this set, so the frame of the release still counts as over the interface.
        state.gestureOverUI = state.overUI;
        state.eligibleForClick = true;
        data.dragging = false;
        data.pressPosition = position;
        // The three lookups can end on different objects: a press on a row may find the click
        // handler on the row and the drag handler on the list around it.
        const Ref<GameObject> down = FindHandler<IPointerDownHandler>(chain);
        state.clickTarget = FindHandler<IPointerClickHandler>(chain);
        state.dragTarget = FindHandler<IDragHandler>(chain);
        data.pressedObject = down ? down : state.clickTarget;
        if (down) Queue(down, EventKind::Down, state);
        if (state.dragTarget) Queue(state.dragTarget, EventKind::InitializePotentialDrag, state);
    }

    if (state.pressed && !frame.down) {
        // From a press at (100, 100), a move to (106, 108) is exactly 10 units and starts nothing;
        // (106, 109) is about 10.8 and starts the drag.
        if (!data.dragging && state.dragTarget && (position - data.pressPosition).Length() > DRAG_THRESHOLD) {
            data.dragging = true;
            state.eligibleForClick = false;
            Queue(state.dragTarget, EventKind::BeginDrag, state);
            // The drag takes the gesture over: the pressed control lets go.
            if (data.pressedObject && data.pressedObject != state.dragTarget) {
                // Queued before pressedObject is cleared, so the copy still names it; clearing
                // then keeps Release from sending a second Up. A pressed object that is itself the
                // drag handler gets its Up at release.
                Queue(data.pressedObject, EventKind::Up, state);
                data.pressedObject = {};
            }
        }
        // Can follow BeginDrag in the same frame, carrying only this frame's movement and not the
        // whole way from the press. A resting pointer sends nothing.
        if (data.dragging && (data.delta.x != 0 || data.delta.y != 0)) {
            Queue(state.dragTarget, EventKind::Drag, state);
        }
    }

    // A mouse press and release reported in one frame both run, so a quick click is not lost.
    if (frame.up && state.pressed) {
        Release(state, hit ? hit->graphic->gameObject() : nullptr, frame.canceled);
    }
    // A finger is gone once it lifts: it stops hovering after its release.
    if (frame.up && frame.id != InputSystem::ANY_POINTER) SetHovered(state, {});
}

void EventSystem::Release(PointerState& state, GameObject* releasedOver, bool canceled) {
    PointerEventData& data = state.data;
    if (data.pressedObject) Queue(data.pressedObject, EventKind::Up, state);
    Ref<GameObject> clickedOver;
    // hovered already holds this frame's chain, since Update calls SetHovered first. Comparing
    // handlers, not hit objects, lets a press on a button's label and a release on its icon click.
    if (releasedOver) clickedOver = FindHandler<IPointerClickHandler>(state.hovered);
    if (!canceled && state.eligibleForClick && state.clickTarget && clickedOver == state.clickTarget) {
        const double now = Time::UnscaledTime();
        LastClick& last = _lastClicks[data.pointerId];
        // Clicks at 1.0, 1.2 and 1.6 seconds count 1, 2, 1: the last gap of 0.4 is over the limit,
        // and each gap is measured from the previous click.
        const bool repeat = last.target == state.clickTarget && now - last.time < MULTI_CLICK_TIME;
        last.count = repeat ? last.count + 1 : 1;
        last.target = state.clickTarget;
        last.time = now;
        data.clickCount = last.count;
        Queue(state.clickTarget, EventKind::Click, state);
    }
    if (data.dragging) Queue(state.dragTarget, EventKind::EndDrag, state);
    // Reset only after queueing, so the copies in Up and EndDrag still show the pressed object and
    // the drag.
    state.pressed = false;
    state.eligibleForClick = false;
    state.clickTarget = {};
    state.dragTarget = {};
    data.pressedObject = {};
    data.dragging = false;
}

// Only the difference is sent: going from label, button, canvas to icon, button, canvas queues
// Exit for the label and Enter for the icon, and nothing for the shared parents.
void EventSystem::SetHovered(PointerState& state, std::vector<Ref<GameObject>> chain) {
    // Exit from the objects the pointer left (innermost first), then enter the new ones (outermost first).
    for (const auto& old : state.hovered) {
        if (old && std::find(chain.begin(), chain.end(), old) == chain.end())
            Queue(old, EventKind::Exit, state);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (std::find(state.hovered.begin(), state.hovered.end(), *it) == state.hovered.end()) {
            Queue(*it, EventKind::Enter, state);
        }
    }
    state.hovered = std::move(chain);
}

void EventSystem::Queue(const Ref<GameObject>& target, EventKind kind, const PointerState& state) {
    if (target) _pending.push_back({target, kind, state.data});
}

void EventSystem::Dispatch(const PendingEvent& event) {
    GameObject* target = event.target.Get();
    // An earlier handler of this frame may have destroyed or deactivated the target after the
    // event was queued, so an object switched off while hovered gets no Exit.
    if (!target || target->IsDestroyRequested() || !target->activeInHierarchy()) return;
    const PointerEventData& d = event.data;
    switch (event.kind) {
        case EventKind::Enter:
            Deliver<IPointerEnterHandler>(target, [&](auto* h) { h->OnPointerEnter(d); });
            break;
        case EventKind::Exit:
            Deliver<IPointerExitHandler>(target, [&](auto* h) { h->OnPointerExit(d); });
            break;
        case EventKind::Down:
            Deliver<IPointerDownHandler>(target, [&](auto* h) { h->OnPointerDown(d); });
            break;
        case EventKind::Up:
            Deliver<IPointerUpHandler>(target, [&](auto* h) { h->OnPointerUp(d); });
            break;
        case EventKind::Click:
            Deliver<IPointerClickHandler>(target, [&](auto* h) { h->OnPointerClick(d); });
            break;
        case EventKind::InitializePotentialDrag:
            Deliver<IInitializePotentialDragHandler>(target,
                                                     [&](auto* h) { h->OnInitializePotentialDrag(d); });
            break;
        case EventKind::BeginDrag:
            Deliver<IBeginDragHandler>(target, [&](auto* h) { h->OnBeginDrag(d); });
            break;
        case EventKind::Drag:
            Deliver<IDragHandler>(target, [&](auto* h) { h->OnDrag(d); });
            break;
        case EventKind::EndDrag:
            Deliver<IEndDragHandler>(target, [&](auto* h) { h->OnEndDrag(d); });
            break;
    }
}

}  // namespace engine
