#pragma once

#include <array>
#include <deque>
#include <functional>
#include <set>
#include <vector>

#include "engine/app/EngineSystem.h"
#include "engine/core/CurrentInstance.h"
#include "engine/core/Math.h"
#include "engine/input/InputEvent.h"
#include "engine/input/Key.h"
#include "engine/input/Touch.h"

namespace engine {

// The frame's view of the pointer, the touches and the keys. Back-ends queue
// raw events at any time; PollInput (step 1 of the frame) folds them into the
// state that behaviours read for the rest of the frame.
//
// The primary pointer is mouse button 0. A finger stands in for it the way a
// phone reports it: the first finger down drives button 0 and the mouse
// position until it lifts.
//
// A press and its release that arrive in one frame are spread over two: the
// release (and everything queued after it) waits for the next poll, so every
// press is seen down and held for at least one frame and no event is lost.
//
// A cancelled press (the primary finger's TouchCancel, or CancelAll when the
// application pauses) reads as a release, GetMouseButtonUp true, with
// GetMouseButtonCancelled true in the same frame: whoever acts on a release
// (a click, a shot) must not act on that one.
class InputSystem : public EngineSystem, public CurrentInstance<InputSystem> {
public:
    static constexpr int MOUSE_BUTTON_COUNT = 3;
    static constexpr int NO_FINGER = -1;
    // The pointer id that asks the UI hook about the mouse or pointer in general.
    static constexpr int ANY_POINTER = -1;

    InputSystem();
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // The most recently created input system still alive, or null.

    void Queue(const InputEvent& event) { _queue.push_back(event); }
    size_t QueuedCount() const { return _queue.size(); }

    void PollInput() final;
    // A pause cancels what is held: the player's finger left the game.
    void OnApplicationPause(bool paused) override;

    bool GetMouseButtonDown(int button) const { return Valid(button) && _buttons[button].down; }
    bool GetMouseButton(int button) const { return Valid(button) && _buttons[button].held; }
    bool GetMouseButtonUp(int button) const { return Valid(button) && _buttons[button].up; }
    bool GetMouseButtonCancelled(int button) const { return Valid(button) && _buttons[button].cancelled; }
    Vec2 mousePosition() const { return _mousePosition; }  // screen pixels, origin top-left, y down

    int touchCount() const { return static_cast<int>(_touches.size()); }
    // Touches in the order their fingers went down; a Touch{} when out of range.
    Touch GetTouch(int index) const;
    const std::vector<Touch>& touches() const { return _touches; }

    bool GetKeyDown(Key key) const { return _keysDown.count(key) > 0; }
    bool GetKey(Key key) const { return _keysHeld.count(key) > 0; }
    bool GetKeyUp(Key key) const { return _keysUp.count(key) > 0; }

    // Off: only the first finger counts; others are ignored until they lift.
    bool multiTouchEnabled() const { return _multiTouchEnabled; }
    void SetMultiTouchEnabled(bool enabled) { _multiTouchEnabled = enabled; }

    // The UI toolkit answers whether a pointer (ANY_POINTER, or a finger id)
    // is over one of its elements. Without a hook nothing is over the UI.
    using PointerOverUIQuery = std::function<bool(int pointerId)>;
    void SetPointerOverUIQuery(PointerOverUIQuery query) { _pointerOverUI = std::move(query); }
    bool IsPointerOverUI(int pointerId = ANY_POINTER) const {
        return _pointerOverUI && _pointerOverUI(pointerId);
    }

protected:
    // Called at the start of every poll: a back-end that produces events on
    // its own schedule (a script) queues them here.
    virtual void FeedEvents() {}

private:
    struct ButtonState {
        bool held = false;
        bool down = false;       // went down in this frame
        bool up = false;         // went up in this frame
        bool cancelled = false;  // the frame's release was a cancel
    };

    static bool Valid(int button) { return button >= 0 && button < MOUSE_BUTTON_COUNT; }
    void BeginFrame();
    // False when the event would undo a change already made in this frame.
    bool Apply(const InputEvent& event);
    bool Press(int button);
    bool Release(int button, bool cancelled = false);
    bool CancelEverything();
    Touch* FindTouch(int finger);

    std::deque<InputEvent> _queue;
    std::array<ButtonState, MOUSE_BUTTON_COUNT> _buttons{};
    Vec2 _mousePosition;
    std::vector<Touch> _touches;
    int _primaryFinger = NO_FINGER;
    std::set<Key> _keysHeld, _keysDown, _keysUp;
    bool _multiTouchEnabled = true;
    PointerOverUIQuery _pointerOverUI;
};

}  // namespace engine
