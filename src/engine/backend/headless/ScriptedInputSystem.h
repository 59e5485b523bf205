#pragma once

#include <cstdint>
#include <vector>

#include "engine/input/InputSystem.h"

namespace engine {

// When a scripted event is delivered: at the poll of a given frame (the first
// frame is 1), or at the first poll whose game time has reached a moment.
struct InputTime {
    enum class Clock { Frame, GameTime };
    Clock clock = Clock::Frame;
    double at = 1.0;  // frame number, or game seconds

    static InputTime Frame(uint64_t frame) { return {Clock::Frame, static_cast<double>(frame)}; }
    static InputTime Seconds(double gameTime) { return {Clock::GameTime, gameTime}; }
};

// Input for tests and headless tools: pointer and key events fed on a
// schedule. Pointers are fingers (finger 0 is the primary pointer), so a
// script drives the game exactly as a phone would.
//
//   input->Drag({540, 1500}, {200, 600}, InputTime::Frame(2), InputTime::Frame(12));
//
// Events due at one poll are delivered in order of their time; those
// scheduled by frame come before those scheduled by game time.
class ScriptedInputSystem : public InputSystem {
public:
    void Press(InputTime when, Vec2 position, int finger = 0);
    void Move(InputTime when, Vec2 position, int finger = 0);
    void Release(InputTime when, Vec2 position, int finger = 0);
    void KeyDown(InputTime when, Key key);
    void KeyUp(InputTime when, Key key);
    // Press at `from` at `start`, `steps` moves evenly spaced towards `to`, the
    // last one at `end`, and the release there. Both times on the same clock.
    void Drag(Vec2 from, Vec2 to, InputTime start, InputTime end, int steps = 8);

    void Schedule(InputTime when, const InputEvent& event);
    size_t PendingCount() const { return _byFrame.size() + _byTime.size(); }
    void ClearPending();

protected:
    void FeedEvents() override;

private:
    struct Scheduled {
        double at;
        InputEvent event;
    };
    void Deliver(std::vector<Scheduled>& list, double now);

    std::vector<Scheduled> _byFrame;  // sorted by `at`, equal times in scheduling order
    std::vector<Scheduled> _byTime;
};

}  // namespace engine
