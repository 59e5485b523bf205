#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/InputEvent.h"
#include "script/ScriptStep.h"

namespace engine {
class Application;
}

namespace Kestrune {

// Plays a parsed script in a running application, frame by frame, through the
// engine's input as a finger would: a tap is a touch down and a lift at the
// control's place on the screen, a shot is the aim-and-release gesture of
// ScriptedShot. Steps that look at the screen (tap, expect, expect-level)
// wait for it, up to `patienceSeconds` of the game's clock, so a screen that
// slides in or a scene that loads in the background is waited for rather than missed.
//
// Seconds are unscaled game time: a paused game still waits and taps, as a
// player's finger does. Headless, a frame lasts 1/60 s and a run is the same
// every time; in a window the frames take real time, so a designer watches.
class ScriptRunner {
public:
    struct Options {
        std::string fileName = "script";    // named in the messages
        std::filesystem::path screenshots;  // `screenshot NAME` saves <screenshots>/NAME.png
        bool realTime = false;              // in a window: frames at 60 per second of real time
        float patienceSeconds = 5.0f;       // for a control, a label or a level to show up
        float heroPatienceSeconds = 30.0f;  // for the hero to be ready to aim again
    };

    ScriptRunner(engine::Application& app, Options options);

    // Every step in order, from the frame the application is at. False at the
    // first step that fails, with `failure` as "file:line: the line: what went
    // wrong", and what the screen showed instead.
    bool Run(const std::vector<ScriptStep>& steps, std::string& failure);

    // Told each step as it starts (the command prints them as it goes).
    std::function<void(const ScriptStep&)> onStep;

private:
    bool RunStep(const ScriptStep& step, std::string& why);
    bool Tap(const std::string& wanted, std::string& why);
    bool TapPath(const std::string& path, std::string& why);
    bool Shoot(float degrees, std::string& why);
    bool Expect(const std::string& wanted, std::string& why);
    bool ExpectLevel(const std::string& level, std::string& why);
    bool Screenshot(const std::string& name, std::string& why);
    bool SetTokens(int tokens, std::string& why);

    // A finger down at `layout` on the next frame and up two frames later, played in.
    bool TapAt(engine::Vec2 layout, std::string& why);
    // Lays the interface out as the frame's drawing would. Headless frames
    // are not drawn, so a control built or switched on by a behaviour this
    // frame still stands where it was authored until the next frame's input
    // places it: read then, a tap would go where the player never saw it.
    void LayOutAsDrawn();
    // Frames until `done` holds (checked before each frame, on the screen as it would be drawn) or `seconds`
    // have gone by.
    bool WaitFor(float seconds, const std::function<bool()>& done);
    bool StepFrames(int frames);
    // One frame, with the script's input due at it queued first; false once the application quits.
    bool Frame();
    void Schedule(uint64_t framesFromNow, const engine::InputEvent& event);

    engine::Application& _app;
    Options _options;
    struct Pending {
        uint64_t frame;
        engine::InputEvent event;
    };
    std::vector<Pending> _pending;
    std::chrono::steady_clock::time_point _lastFrame;
};

}  // namespace Kestrune
