/*
 * Holds input events in two sorted lists, one by frame number and one by game time, until their
 * moment comes. The press, move, release, key and drag calls all end in Schedule, and FeedEvents
 * hands what is due to Queue and forgets it. An event scheduled for a moment already past goes out
 * at the next feed.
 */
#include "engine/backend/headless/ScriptedInputSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

void ScriptedInputSystem::Schedule(InputTime when, const InputEvent& event) {
    auto& list = when.clock == InputTime::Clock::Frame ? _byFrame : _byTime;
    // Finds the place after entries of equal time, so a press and a release set for the same
    // moment keep the order they were scheduled in.
    auto at = std::upper_bound(list.begin(), list.end(), when.at,
                               [](double t, const Scheduled& s) { return t < s.at; });
    list.insert(at, {when.at, event});
}

void ScriptedInputSystem::Press(InputTime when, Vec2 position, int finger) {
    Schedule(when, InputEvent::Finger(InputEvent::Type::TouchDown, finger, position));
}

void ScriptedInputSystem::Move(InputTime when, Vec2 position, int finger) {
    Schedule(when, InputEvent::Finger(InputEvent::Type::TouchMove, finger, position));
}

void ScriptedInputSystem::Release(InputTime when, Vec2 position, int finger) {
    Schedule(when, InputEvent::Finger(InputEvent::Type::TouchUp, finger, position));
}

void ScriptedInputSystem::KeyDown(InputTime when, Key key) {
    Schedule(when, InputEvent::Keyboard(InputEvent::Type::KeyDown, key));
}

void ScriptedInputSystem::KeyUp(InputTime when, Key key) {
    Schedule(when, InputEvent::Keyboard(InputEvent::Type::KeyUp, key));
}

void ScriptedInputSystem::Drag(Vec2 from, Vec2 to, InputTime start, InputTime end, int steps) {
    if (start.clock != end.clock || end.at < start.at) {
        Log::Error("Scripted drag ignored: it must end after it starts, both by frame or both by game time");
        return;
    }
    // At least one move is made, which also keeps the division below from being by zero.
    steps = std::max(steps, 1);
    Press(start, from);
    for (int i = 1; i <= steps; ++i) {
        float f = static_cast<float>(i) / static_cast<float>(steps);
        double at = start.at + (end.at - start.at) * f;
        // Frames are whole: 8 steps from frame 2 to 12 give 3.25, 4.5, 5.75 and so on, floored to
        // 3, 4, 5, 7, 8, 9, 10 and 12. With more steps than frames, several moves share one.
        if (start.clock == InputTime::Clock::Frame) at = std::floor(at);
        Move({start.clock, at}, Vec2::Lerp(from, to, f));
    }
    Release(end, to);
}

void ScriptedInputSystem::ClearPending() {
    _byFrame.clear();
    _byTime.clear();
}

void ScriptedInputSystem::Deliver(std::vector<Scheduled>& list, double now) {
    // Relies on the list being sorted: everything before the first later entry is due.
    auto due = std::find_if(list.begin(), list.end(), [&](const Scheduled& s) { return s.at > now; });
    for (auto it = list.begin(); it != due; ++it) Queue(it->event);
    list.erase(list.begin(), due);
}

void ScriptedInputSystem::FeedEvents() {
    Deliver(_byFrame, static_cast<double>(Time::FrameCount()));
    // A hair of slack so a moment written as 0.1 is reached by six 1/60 s frames.
    Deliver(_byTime, Time::GameTime() + 1e-6);
}

}  // namespace engine
