#pragma once

#include <SDL2/SDL_events.h>

#include <cstdint>
#include <map>
#include <set>
#include <utility>

#include "engine/input/InputSystem.h"

namespace engine {

// Input from SDL: the mouse stands in for the finger on a desktop, real
// fingers come as touches, Escape and the phone's back key both read as
// Key::Escape. The window's event pump hands every event to HandleSdlEvent;
// wire the pump so it runs before this system's PollInput in the frame, or
// events are seen one frame late.
class SdlInputSystem : public InputSystem {
public:
    // Finger positions (0..1 from SDL) scale to this size when the event's
    // window cannot be found.
    SdlInputSystem(int screenWidth, int screenHeight);

    void HandleSdlEvent(const SDL_Event& event);

private:
    Vec2 FingerToScreen(const SDL_TouchFingerEvent& finger) const;
    // Small, reusable finger ids (SDL's are device-wide 64-bit values).
    int FingerIdFor(SDL_TouchID touch, SDL_FingerID finger, bool create);
    void CancelOnFocusLoss();

    int _screenWidth;
    int _screenHeight;
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> _fingers;
    std::map<int, Vec2> _fingerPositions;  // screen pixels
    std::set<int> _mouseButtonsHeld;
    std::set<Key> _keysHeld;
    Vec2 _mouse;
};

}  // namespace engine
