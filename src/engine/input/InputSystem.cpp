/*
 * Turns a queue of raw events into per-frame state for buttons, touches and keys. Each poll clears
 * the last frame's edges, then applies events in order until one would hide a change the game
 * hasn't seen yet; that event and those behind it wait for the next poll. The first finger also
 * drives button 0 and the mouse position, so mouse code works with touch.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>

namespace engine {
InputSystem::InputSystem() {}

InputSystem::~InputSystem() = default;

Touch InputSystem::GetTouch(int index) const {
    if (index < 0 || index >= touchCount()) return Touch{};
    return _touches[index];
}

void InputSystem::PollInput() {
    FeedEvents();
    BeginFrame();
    while (!_queue.empty()) {
        // False means "not this frame". The event stays at the front, so order is kept, and the
        // next poll accepts it because BeginFrame has cleared what blocked it. A down and up
        // arriving together thus show as a press in one frame and a release in the next.
        if (!Apply(_queue.front())) break;
        _queue.pop_front();
    }
}

void InputSystem::OnApplicationPause(bool paused) {
    // Queued rather than applied, so presses already waiting are seen before they are cancelled.
    if (paused) Queue(InputEvent::Cancel());
}

void InputSystem::BeginFrame() {
    for (auto& b : _buttons) b.down = b.up = b.cancelled = false;
    _keysDown.clear();
    _keysUp.clear();
    // A lifted touch stays listed for the frame in which it ended and goes at the start of the
    // next.
    std::erase_if(_touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : _touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
}

Touch* InputSystem::FindTouch(int finger) {
    auto it =
        std::find_if(_touches.begin(), _touches.end(), [&](const Touch& t) { return t.fingerId == finger; });
    return it == _touches.end() ? nullptr : &*it;
}

bool InputSystem::Press(int button) {
    ButtonState& b = _buttons[button];
    // At most one edge per button and frame; a second one waits. Pressing a button already held is
    // consumed without a new edge.
    if (b.down || b.up) return false;
    if (!b.held) {
        b.held = true;
        b.down = true;
    }
    return true;
}

bool InputSystem::Release(int button, bool cancelled) {
    ButtonState& b = _buttons[button];
    if (b.down || b.up) return false;
    if (b.held) {
        b.held = false;
        b.up = true;
        b.cancelled = cancelled;
    }
    return true;
}

bool InputSystem::CancelEverything() {
    // A press must be seen held for a frame first, as before any release.
    const bool pressedThisFrame =
        std::any_of(_buttons.begin(), _buttons.end(), [](const ButtonState& b) { return b.down; }) ||
        std::any_of(_touches.begin(), _touches.end(),
                    [](const Touch& t) { return t.phase == TouchPhase::Began; });
    if (pressedThisFrame) return false;
    for (auto& b : _buttons) {
        if (b.held && !b.up) {
            b.held = false;
            b.up = true;
            b.cancelled = true;
        }
    }
    for (auto& t : _touches) {
        if (t.phase != TouchPhase::Ended) t.phase = TouchPhase::Canceled;
    }
    // Frees the pointer, so the mouse or a new finger can take it.
    _primaryFinger = NO_FINGER;
    for (Key k : _keysHeld) _keysUp.insert(k);
    _keysHeld.clear();
    return true;
}

bool InputSystem::Apply(const InputEvent& e) {
    using Type = InputEvent::Type;
    switch (e.type) {
        case Type::MouseDown:
            if (!Valid(e.id)) return true;
            // The mouse event is consumed, not put off: button 0 belongs to the finger until it
            // lifts.
            if (e.id == 0 && _primaryFinger != NO_FINGER) return true;  // a finger has the pointer
            if (!Press(e.id)) return false;
            _mousePosition = e.position;
            return true;
        case Type::MouseUp:
            if (!Valid(e.id)) return true;
            if (e.id == 0 && _primaryFinger != NO_FINGER) return true;
            if (!Release(e.id)) return false;
            _mousePosition = e.position;
            return true;
        case Type::MouseMove:
            // While a finger has the pointer, mouse moves don't shift the position.
            if (_primaryFinger == NO_FINGER) _mousePosition = e.position;
            return true;
        case Type::TouchDown: {
            Touch* existing = FindTouch(e.id);
            if (existing) {
                // A finger id reused before the frame saw it lift: next frame.
                if (existing->phase == TouchPhase::Ended || existing->phase == TouchPhase::Canceled)
                    return false;
                return true;  // a repeated down for a finger already down
            }
            if (!_multiTouchEnabled && !_touches.empty()) {
                bool fingerDown = std::any_of(_touches.begin(), _touches.end(), [](const Touch& t) {
                    return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
                });
                if (fingerDown) return true;  // ignored for good: its moves and lift find no touch
                return false;                 // the only finger lifted in this frame: next frame
            }
            // A finger that lands while button 0 is held, by the mouse or another finger, is
            // tracked as a touch but doesn't act as the mouse.
            bool takesPointer = _primaryFinger == NO_FINGER && !_buttons[0].held;
            if (takesPointer) {
                // Tried before anything else changes, so a refused event leaves no half-made touch
                // behind when it is applied again.
                if (!Press(0)) return false;
                _primaryFinger = e.id;
                _mousePosition = e.position;
            }
            _touches.push_back({e.id, e.position, {}, TouchPhase::Began});
            return true;
        }
        case Type::TouchMove: {
            Touch* t = FindTouch(e.id);
            if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return true;
            // Moves within a frame add up: from x 10 to 14 and then 20 gives a delta of 10.
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            // A touch that began this frame keeps Began even if it has moved, or the game would
            // miss its start.
            if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            if (e.id == _primaryFinger) _mousePosition = e.position;
            return true;
        }
        case Type::TouchUp:
        case Type::TouchCancel: {
            Touch* t = FindTouch(e.id);
            if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return true;
            // The lift waits a frame, so that Began isn't overwritten before it is seen.
            if (t->phase == TouchPhase::Began) return false;
            if (e.id == _primaryFinger) {
                // Released before the touch is altered, since a refusal must leave the event fit
                // to be applied again.
                if (!Release(0, e.type == Type::TouchCancel)) return false;
                _primaryFinger = NO_FINGER;
                _mousePosition = e.position;
            }
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            t->phase = e.type == Type::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
            return true;
        }
        case Type::KeyDown:
            if (e.key == Key::None) return true;
            if (_keysDown.count(e.key) || _keysUp.count(e.key)) return false;
            // A repeated down from a key still held inserts nothing and so gives no second press.
            if (_keysHeld.insert(e.key).second) _keysDown.insert(e.key);
            return true;
        case Type::KeyUp:
            if (e.key == Key::None) return true;
            if (_keysDown.count(e.key) || _keysUp.count(e.key)) return false;
            // An up for a key that isn't held, for example after a cancel, reports no release.
            if (_keysHeld.erase(e.key)) _keysUp.insert(e.key);
            return true;
        case Type::CancelAll:
            return CancelEverything();
    }
    return true;
}

}  // namespace engine
