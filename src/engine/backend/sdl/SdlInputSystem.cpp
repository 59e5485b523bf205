/*
 * Turns SDL's mouse, touch, key and focus events into queued InputEvents, one SDL event at a time.
 * HandleSdlEvent is the way in: it drops the copies SDL makes between mouse and touch, maps
 * buttons, keys and fingers through the helpers, updates the held state and then queues the
 * result. A finger's id lives from its down to its up, so motion and release count only after a
 * down was seen. Losing focus queues one cancel and empties the held state.
 */
#include "engine/backend/sdl/SdlInputSystem.h"

#include <SDL2/SDL_mouse.h>
#include <SDL2/SDL_render.h>
#include <SDL2/SDL_touch.h>
#include <SDL2/SDL_video.h>

namespace engine {
namespace {

// SDL numbers the buttons left 1, middle 2, right 3, so subtracting one would swap right and
// middle. The handler drops an event that gets -1, so side buttons never enter the held set.
int ButtonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// Matches keycodes, not scancodes, so Key::R is the key that types r in the player's layout.
// Key::None makes the handler ignore the key.
Key KeyFor(SDL_Keycode code) {
    switch (code) {
        case SDLK_r:
            return Key::R;
        case SDLK_n:
            return Key::N;
        case SDLK_F1:
            return Key::F1;
        case SDLK_F2:
            return Key::F2;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        default:
            return Key::None;
    }
}

}  // namespace

SdlInputSystem::SdlInputSystem(int screenWidth, int screenHeight)
    : _screenWidth(screenWidth), _screenHeight(screenHeight) {}

// Scales by the renderer's logical size if there is one, else by the window's size, else by the
// constructor's. With a logical size of 1080 by 1920, a finger at (0.5, 0.25) lands on (540, 480).
Vec2 SdlInputSystem::FingerToScreen(const SDL_TouchFingerEvent& finger) const {
    int w = _screenWidth, h = _screenHeight;
    if (SDL_Window* window = finger.windowID ? SDL_GetWindowFromID(finger.windowID) : nullptr) {
        // With a logical render size SDL reports fingers relative to it, as it does the mouse.
        int lw = 0, lh = 0;
        if (SDL_Renderer* renderer = SDL_GetRenderer(window)) SDL_RenderGetLogicalSize(renderer, &lw, &lh);
        // Both stay 0 when the window has no renderer or no logical size was set.
        if (lw > 0 && lh > 0) {
            w = lw;
            h = lh;
        } else {
            SDL_GetWindowSize(window, &w, &h);
        }
    }
    return {finger.x * static_cast<float>(w), finger.y * static_cast<float>(h)};
}

int SdlInputSystem::FingerIdFor(SDL_TouchID touch, SDL_FingerID finger, bool create) {
    auto key = std::make_pair(touch, finger);
    if (auto it = _fingers.find(key); it != _fingers.end()) return it->second;
    // Motion or release of a finger whose down was not recorded, for instance one still on the
    // glass after a focus loss.
    if (!create) return NO_FINGER;
    // The lowest free id wins: with 0, 1 and 2 down, lifting 1 gives the next finger 1 again.
    int id = 0;
    while (_fingerPositions.count(id)) ++id;
    _fingers[key] = id;
    // Reserves the id at once, since the search above looks only at this map; the handler fills in
    // the real position.
    _fingerPositions[id] = {};
    return id;
}

void SdlInputSystem::CancelOnFocusLoss() {
    // A cancel, not an ordinary release: a drag cut off by focus loss must
    // neither click a button nor fire.
    Queue(InputEvent::Cancel());
    _mouseButtonsHeld.clear();
    // Both finger maps must empty together, or an id would stay taken with no finger to release
    // it.
    _fingers.clear();
    _fingerPositions.clear();
    _keysHeld.clear();
}

void SdlInputSystem::HandleSdlEvent(const SDL_Event& e) {
    using Type = InputEvent::Type;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return;  // a finger, which arrives as a touch too
            int b = ButtonIndex(e.button.button);
            if (b < 0) return;
            _mouse = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (down) {
                _mouseButtonsHeld.insert(b);
            } else {
                _mouseButtonsHeld.erase(b);
            }
            Queue(InputEvent::Mouse(down ? Type::MouseDown : Type::MouseUp, b, _mouse));
            return;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            _mouse = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
            Queue(InputEvent::Mouse(Type::MouseMove, 0, _mouse));
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // the mouse, which arrives as itself
            // Only a down may create an id.
            int id = FingerIdFor(e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id == NO_FINGER) return;
            Vec2 p = FingerToScreen(e.tfinger);
            if (e.type == SDL_FINGERUP) {
                // Frees the id for the next finger; the local id and position still describe this
                // one in the TouchUp.
                _fingers.erase({e.tfinger.touchId, e.tfinger.fingerId});
                _fingerPositions.erase(id);
                Queue(InputEvent::Finger(Type::TouchUp, id, p));
            } else {
                _fingerPositions[id] = p;
                Queue(
                    InputEvent::Finger(e.type == SDL_FINGERDOWN ? Type::TouchDown : Type::TouchMove, id, p));
            }
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key repeats its down event; dropping repeats leaves one KeyDown per press.
            if (e.key.repeat) return;
            Key k = KeyFor(e.key.keysym.sym);
            if (k == Key::None) return;
            if (e.type == SDL_KEYDOWN) {
                _keysHeld.insert(k);
            } else {
                _keysHeld.erase(k);
            }
            Queue(InputEvent::Keyboard(e.type == SDL_KEYDOWN ? Type::KeyDown : Type::KeyUp, k));
            return;
        }
        case SDL_WINDOWEVENT:
            // The releases happen elsewhere once focus is gone; without this the
            // pointer or a key would stay held.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) CancelOnFocusLoss();
            return;
        default:
            return;
    }
}

}  // namespace engine
