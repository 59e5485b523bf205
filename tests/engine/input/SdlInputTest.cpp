/*
 * Feeds hand-built SDL events to an SdlInputSystem and checks the buttons, touches and keys it
 * reports. Feed only hands an event over; Poll then begins a new input frame, so results are read
 * after Poll and "down" or "up" lasts for one Poll. No window is opened and SDL's own event queue
 * is not used.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/backend/sdl/SdlInputSystem.h"

namespace engine {
namespace {

// The zeroed event leaves unused fields at 0. The last argument names the mouse device;
// SDL_TOUCH_MOUSEID there marks a mouse event that SDL made from a touch.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

// SDL gives finger positions as fractions of the window, from 0 to 1, not as pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

class SdlInputTest : public ::testing::Test {
protected:
    void Feed(const SDL_Event& e) { input.HandleSdlEvent(e); }
    void Poll() { input.PollInput(); }

    // The screen size in pixels, by which finger fractions are multiplied.
    SdlInputSystem input{540, 960};
};

TEST_F(SdlInputTest, LeftMouseIsThePrimaryPointer) {
    Feed(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 40, 50));
    Poll();
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_EQ(input.mousePosition(), (Vec2{40, 50}));

    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 60;
    move.motion.y = 70;
    Feed(move);
    // A second button goes down while the left one is held: the left stays held, and button 1 is
    // the right one.
    Feed(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 60, 70));
    Poll();
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_TRUE(input.GetMouseButtonDown(1));
    EXPECT_EQ(input.mousePosition(), (Vec2{60, 70}));

    Feed(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 61, 71));
    Poll();
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    // The mouse drives the pointer but is not counted as a touch.
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(SdlInputTest, FingersScaleToTheScreenAndTheirMouseEchoIsIgnored) {
    Feed(Finger(SDL_FINGERDOWN, 12345, 0.5f, 0.25f));
    // SDL also reports the finger as a mouse; counting both would press twice.
    Feed(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1, SDL_TOUCH_MOUSEID));
    Poll();
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    // 0.5 * 540 = 270 and 0.25 * 960 = 240. The echoed mouse press at (1, 1) has not moved the
    // pointer.
    EXPECT_EQ(input.mousePosition(), (Vec2{270, 240}));
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);  // small ids, not SDL's

    Feed(Finger(SDL_FINGERMOTION, 12345, 1.0f, 1.0f));
    Poll();
    EXPECT_EQ(input.mousePosition(), (Vec2{540, 960}));
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);

    Feed(Finger(SDL_FINGERUP, 12345, 1.0f, 1.0f));
    Poll();
    EXPECT_TRUE(input.GetMouseButtonUp(0));
}

TEST_F(SdlInputTest, EscapeAndTheBackKeyAreBothEscape) {
    // SDLK_AC_BACK is what SDL sends for Android's back button. Each pass ends with a release, so
    // the second key starts from a key that is up.
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        Feed(KeyEvent(SDL_KEYDOWN, key));
        Poll();
        EXPECT_TRUE(input.GetKeyDown(Key::Escape)) << key;
        Feed(KeyEvent(SDL_KEYDOWN, key, 1));  // auto-repeat: no new press
        Poll();
        EXPECT_FALSE(input.GetKeyDown(Key::Escape)) << key;
        EXPECT_TRUE(input.GetKey(Key::Escape)) << key;
        Feed(KeyEvent(SDL_KEYUP, key));
        Poll();
        EXPECT_TRUE(input.GetKeyUp(Key::Escape)) << key;
    }
}

TEST_F(SdlInputTest, LosingFocusCancelsWhatWasHeld) {
    Feed(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5));
    Feed(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE));
    Poll();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Feed(focus);
    Poll();
    // A cancel also reports up, so code that acts on a real lift has to check the cancelled state
    // as well.
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_TRUE(input.GetMouseButtonCancelled(0));  // no click, no shot
    EXPECT_TRUE(input.GetKeyUp(Key::Escape));
    // The button's own release, when it comes, finds nothing held.
    Feed(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 5, 5));
    Poll();
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_FALSE(input.GetMouseButtonUp(0));

    // Pressed and cut off in one pump: the press is still seen held for a frame.
    Feed(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5));
    // The focus loss arrives before the press has been polled, so its cancel is held back to the
    // second Poll.
    Feed(focus);
    Poll();
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    Poll();
    EXPECT_TRUE(input.GetMouseButtonUp(0) && input.GetMouseButtonCancelled(0));
    EXPECT_FALSE(input.GetKey(Key::Escape));
}

}  // namespace
}  // namespace engine
