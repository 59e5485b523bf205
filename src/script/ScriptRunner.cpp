/*
 * Plays parsed script steps against the running application by feeding it input events and
 * stepping its frames. Run takes the steps in order and stops at the first that fails, with a
 * message naming the line. Most steps wait through WaitFor until the screen or game is ready, then
 * put input in `_pending` with Schedule and run enough frames for it to arrive. Everything
 * advances through Frame, which hands due events to the input system before it steps the
 * application. A false from Frame means the application is quitting, and the step under way fails.
 */
#include "script/ScriptRunner.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"
#include "flow/GameManager.h"
#include "flow/LevelGroupType.h"
#include "flow/ScriptedShot.h"
#include "flow/UI_LevelTransition.h"
#include "gameplay/Hero.h"
#include "level/LevelManager.h"
#include "progression/GameSettings.h"
#include "script/ObjectPath.h"
#include "script/ScriptParser.h"
#include "script/VisibleInterface.h"

namespace Kestrune {
namespace {

using Type = engine::InputEvent::Type;

// Frames between a tap's touch and its lift: held for a frame in between, as a quick finger is.
constexpr uint64_t TAP_FRAMES = 2;
// The longest frame a window run counts, seconds: a stall must not leap the game ahead.
constexpr float MAX_REAL_FRAME = 0.1f;
// The shortest time a frame takes in a real-time run; Frame sleeps for what is left of it.
constexpr double REAL_FRAME_SECONDS = 1.0 / 60.0;

// An object counts as being under itself, and a null object is under nothing.
bool IsUnder(const engine::GameObject* object, const engine::GameObject* ancestor) {
    for (; object; object = object->parent()) {
        if (object == ancestor) return true;
    }
    return false;
}

std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

// The game manager keeps the last level's name in the menus too: a level is
// in play only while its hero is.
std::string LevelInPlay() {
    const auto& group = GameManager::CurrentLevelGroup();
    // An empty result means no level is in play. It can never equal the level of a parsed script,
    // which has a slash in it.
    if (!group || GameManager::CurrentLevelName().empty() || !LevelManager::GetHero()) return {};
    return group->groupName + "/" + GameManager::CurrentLevelName();
}

// A wipe closing on a change still to come: the level in play is about to be replaced.
bool LoadUnderWay() {
    engine::World* world = engine::World::Current();
    if (!world) return false;
    for (const UI_LevelTransition* wipe : world->FindObjectsOfType<UI_LevelTransition>()) {
        if (wipe->ChangePending()) return true;
    }
    return false;
}

// Null when there is no render system, so callers pass on whatever they get.
const engine::RenderDevice* Device(engine::Application& app) {
    const auto* render = app.GetSystem<engine::RenderSystem>();
    return render ? render->device() : nullptr;
}

}  // namespace

// The clock starts here, so the first real-time frame measures from construction, up to
// MAX_REAL_FRAME.
ScriptRunner::ScriptRunner(engine::Application& app, Options options)
    : _app(app), _options(std::move(options)), _lastFrame(std::chrono::steady_clock::now()) {}

bool ScriptRunner::Run(const std::vector<ScriptStep>& steps, std::string& failure) {
    // Nothing is laid out before the first frame: a scene just loaded has no rectangles yet.
    if (engine::Time::FrameCount() == 0 && !Frame()) {
        failure = _options.fileName + ": the application stopped before the script began";
        return false;
    }
    for (const ScriptStep& step : steps) {
        // Called before the step runs, so a step that then fails has been announced too.
        if (onStep) onStep(step);
        std::string why;
        if (!RunStep(step, why)) {
            failure = ScriptParser::Where(_options.fileName, step) + ": " + why;
            return false;
        }
    }
    return true;
}

bool ScriptRunner::RunStep(const ScriptStep& step, std::string& why) {
    switch (step.kind) {
        case ScriptStep::Kind::Tap:
            return Tap(step.text, why);
        case ScriptStep::Kind::TapPath:
            return TapPath(step.text, why);
        case ScriptStep::Kind::Shoot:
            return Shoot(step.number, why);
        case ScriptStep::Kind::Wait: {
            // The limit given to WaitFor is a second longer than the wait itself, so the condition
            // ends it and a false can be put down to the application stopping. For `wait 1.5` at
            // time 10 the condition holds from 11.5 and the limit is 12.5. The small tolerance
            // absorbs rounding in the summed frame times, which could otherwise cost an extra
            // frame. `wait 0` passes without running a frame.
            const double until = engine::Time::UnscaledTime() + step.number;
            if (!WaitFor(step.number + 1.0f,
                         [until] { return engine::Time::UnscaledTime() >= until - 1e-6; })) {
                why = "the application stopped while waiting";
                return false;
            }
            return true;
        }
        case ScriptStep::Kind::KeyBack:
            // Pressed on the next frame and released two frames later, so three frames must run
            // for both events to be delivered before the next step.
            Schedule(1, engine::InputEvent::Keyboard(Type::KeyDown, engine::Key::Escape));
            Schedule(1 + TAP_FRAMES, engine::InputEvent::Keyboard(Type::KeyUp, engine::Key::Escape));
            if (!StepFrames(1 + TAP_FRAMES)) {
                why = "the application stopped";
                return false;
            }
            return true;
        case ScriptStep::Kind::Expect:
            return Expect(step.text, why);
        case ScriptStep::Kind::ExpectLevel:
            return ExpectLevel(step.text, why);
        case ScriptStep::Kind::Screenshot:
            return Screenshot(step.text, why);
        case ScriptStep::Kind::Tokens:
            return SetTokens(static_cast<int>(step.number), why);
    }
    why = "a step of an unknown kind";
    return false;
}

bool ScriptRunner::Tap(const std::string& wanted, std::string& why) {
    engine::Vec2 target;
    // Looks everything up afresh on each poll, since controls can move, appear or go between
    // frames. The target therefore belongs to the same poll that succeeded.
    auto ready = [&] {
        const VisibleInterface screen = VisibleInterface::Read();
        const VisibleInterface::Control* found = screen.FindControl(wanted, true);
        if (!found) return false;
        target = VisibleInterface::CanvasToLayout(*found->canvas, found->visibleRect.Center(), Device(_app));
        // Something drawn over its centre (a popup, a fading curtain) would take the touch.
        const auto hit = engine::EventSystem::RaycastAt(target, Device(_app));
        // The graphic hit is often a child of the control, such as its label, so anything beneath
        // the control counts as a hit on it.
        return hit && IsUnder(hit->graphic->gameObject(), found->control->gameObject());
    };
    if (WaitFor(_options.patienceSeconds, ready)) return TapAt(target, why);

    // The wait has failed; a fresh reading of the screen tells why. The cases go from a control
    // that does not respond, through one that is covered, to none with that text.
    const VisibleInterface screen = VisibleInterface::Read();
    if (const auto* shown = screen.FindControl(wanted, false); shown && !shown->interactable) {
        why = "the control " + ObjectPath::Of(*shown->control->gameObject()) + " reads " + Quoted(wanted) +
              " but does not answer the pointer";
    } else if (const auto* covered = screen.FindControl(wanted, true)) {
        const engine::Vec2 centre =
            VisibleInterface::CanvasToLayout(*covered->canvas, covered->visibleRect.Center(), Device(_app));
        const auto hit = engine::EventSystem::RaycastAt(centre, Device(_app));
        why = "the control " + ObjectPath::Of(*covered->control->gameObject()) + " reads " + Quoted(wanted) +
              " but " +
              (hit ? ObjectPath::Of(*hit->graphic->gameObject()) + " lies over it"
                   : "nothing takes a touch at its centre");
    } else {
        why = "no visible control reads " + Quoted(wanted);
    }
    why += "; on screen: " + screen.DescribeLabels();
    return false;
}

bool ScriptRunner::TapPath(const std::string& path, std::string& why) {
    engine::GameObject* object = nullptr;
    engine::Canvas* canvas = nullptr;
    auto ready = [&] {
        // Searched again on each poll, because a scene change can replace the object between
        // frames.
        object = ObjectPath::Find(path);
        canvas = object && object->activeInHierarchy() ? VisibleInterface::RootCanvasOf(*object) : nullptr;
        return canvas && canvas->IsLive() && object->GetComponent<engine::RectTransform>();
    };
    if (!WaitFor(_options.patienceSeconds, ready)) {
        if (!object) {
            why = "no object " + Quoted(path);
        } else if (!object->activeInHierarchy()) {
            why = Quoted(path) + " is not active";
        } else {
            why = Quoted(path) + " is not on a live canvas";
        }
        why += "; on screen: " + VisibleInterface::Read().DescribeLabels();
        return false;
    }
    // The centre of the whole rectangle is tapped without testing what lies over it, unlike in
    // Tap.
    const engine::Rect rect = object->GetComponent<engine::RectTransform>()->CanvasRect();
    return TapAt(VisibleInterface::CanvasToLayout(*canvas, rect.Center(), Device(_app)), why);
}

// Touch and lift are at the same point, so the finger does not drag. With the frame count at 100,
// the touch goes in with frame 101 and the lift with 103, and the three frames run here take in
// both.
bool ScriptRunner::TapAt(engine::Vec2 layout, std::string& why) {
    Schedule(1, engine::InputEvent::Finger(Type::TouchDown, 0, layout));
    Schedule(1 + TAP_FRAMES, engine::InputEvent::Finger(Type::TouchUp, 0, layout));
    if (!StepFrames(1 + TAP_FRAMES)) {
        why = "the application stopped during the tap";
        return false;
    }
    return true;
}

bool ScriptRunner::Shoot(float degrees, std::string& why) {
    // Worked out once, before the wait, because its first position is needed to test whether the
    // way is clear.
    const auto gesture = ScriptedShot::Gesture(degrees);
    // A finger waits for the wipe (or anything else drawn over the playfield) to let the touch through.
    auto ready = [&] {
        Hero* hero = LevelManager::GetHero();
        if (!hero || !hero->IsReadyToAim()) return false;
        // The reverse of the test in Tap: here the interface must not take the touch, or it would
        // never reach the playfield. An empty gesture has no first position to test.
        return gesture.empty() ||
               !engine::EventSystem::RaycastAt(gesture.front().event.position, Device(_app));
    };
    if (!WaitFor(_options.heroPatienceSeconds, ready)) {
        why = LevelManager::GetHero()
                  ? "the hero was not ready to aim within " +
                        std::to_string(static_cast<int>(_options.heroPatienceSeconds)) + " s"
                  : "no hero is in play";
        const std::string level = LevelInPlay();
        why += level.empty() ? "; no level is in play" : "; the level in play is " + level;
        return false;
    }
    for (const ScriptedShot::TimedEvent& e : gesture) Schedule(e.frameOffset, e.event);
    // And the frame after the release, when the shot has left and the hero is busy.
    if (!StepFrames(ScriptedShot::FRAMES + 1)) {
        why = "the application stopped during the shot";
        return false;
    }
    return true;
}

bool ScriptRunner::Expect(const std::string& wanted, std::string& why) {
    // Reads the screen again on each poll, so a label that appears while waiting is found.
    auto shown = [&] { return VisibleInterface::Read().FindLabel(wanted) != nullptr; };
    if (WaitFor(_options.patienceSeconds, shown)) return true;
    why = "no visible label reads " + Quoted(wanted) +
          "; on screen: " + VisibleInterface::Read().DescribeLabels();
    return false;
}

bool ScriptRunner::ExpectLevel(const std::string& level, std::string& why) {
    // While a wipe is closing, the old level is still in play. Without the first test, expecting a
    // level that is being reloaded would pass at once on the one about to go.
    if (WaitFor(_options.patienceSeconds, [&] { return !LoadUnderWay() && LevelInPlay() == level; }))
        return true;
    const std::string playing = LevelInPlay();
    why = playing.empty() ? "no level is in play" : "the level in play is " + playing;
    if (LoadUnderWay()) why += ", and a load is still under way";
    return false;
}

bool ScriptRunner::Screenshot(const std::string& name, std::string& why) {
    std::error_code ec;
    std::filesystem::create_directories(_options.screenshots, ec);
    // The error code is tested, not the return value, which is also false when the folder already
    // exists.
    if (ec) {
        why = "cannot make the folder '" + _options.screenshots.string() + "': " + ec.message();
        return false;
    }
    return _app.SaveScreenshot(_options.screenshots / (name + ".png"), &why);
}

bool ScriptRunner::SetTokens(int tokens, std::string& why) {
    // The settings are loaded by the start scene: wait for them as for a screen.
    if (!WaitFor(_options.patienceSeconds, [] { return GameSettings::Instance() != nullptr; })) {
        why = "no player settings are loaded to hold the tokens";
        return false;
    }
    GameSettings* settings = GameSettings::Instance();
    // The settings take a change, not a total: with 30 held, asking for 100 adds 70 and asking for
    // 10 adds -20.
    settings->IncrementTokens(tokens - settings->tokens.Value());
    settings->Save();
    if (StepFrames(1)) return true;
    why = "the application stopped";
    return false;
}

void ScriptRunner::LayOutAsDrawn() {
    // WaitFor does this before each test, so that positions and hit tests use rectangles laid out
    // for the current output size.
    if (auto* ui = _app.GetSystem<engine::UISystem>()) ui->RefreshCanvases(ui->outputSize());
}

// The condition is tested before the time limit, so it gets one try even with zero seconds, and
// another after the last frame. If a frame reports that the application is quitting, the wait
// fails without a further test. Time is read from the engine's unscaled clock, not from the wall
// clock.
bool ScriptRunner::WaitFor(float seconds, const std::function<bool()>& done) {
    const double until = engine::Time::UnscaledTime() + seconds;
    while (true) {
        LayOutAsDrawn();
        if (done()) return true;
        if (engine::Time::UnscaledTime() >= until || !Frame()) return false;
    }
}

bool ScriptRunner::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        if (!Frame()) return false;
    }
    return true;
}

// Counts from the last completed frame: 1 means the very next call of Frame. Nothing is delivered
// until frames are run.
void ScriptRunner::Schedule(uint64_t framesFromNow, const engine::InputEvent& event) {
    _pending.push_back({engine::Time::FrameCount() + framesFromNow, event});
}

bool ScriptRunner::Frame() {
    if (_app.IsQuitting()) return false;
    // The number of the frame about to run. Events are queued before the step so that this frame
    // can see them.
    const uint64_t next = engine::Time::FrameCount() + 1;
    if (auto* input = _app.GetSystem<engine::InputSystem>()) {
        // In order of scheduling: a touch and its lift due together stay in that order.
        for (const Pending& p : _pending) {
            if (p.frame <= next) input->Queue(p.event);
        }
    }
    // Dropped even when there is no input system, so undeliverable events do not pile up.
    std::erase_if(_pending, [next](const Pending& p) { return p.frame <= next; });

    // Outside real time there is no sleeping and the application uses its default step, so a
    // script runs as fast as frames can be computed.
    if (!_options.realTime) {
        _app.StepFrame();
        return !_app.IsQuitting();
    }
    const auto now = std::chrono::steady_clock::now();
    // A stall of half a second counts as 0.1 s, so the game slows down rather than jumping ahead.
    const float seconds = std::min(std::chrono::duration<float>(now - _lastFrame).count(), MAX_REAL_FRAME);
    _lastFrame = now;
    _app.StepFrame(seconds);
    // Measured from the start of the frame: after 10 ms of work it sleeps about 6.7 ms, and after
    // more than a sixtieth of a second not at all.
    std::this_thread::sleep_until(now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                            std::chrono::duration<double>(REAL_FRAME_SECONDS)));
    // Asked again after the step, because the application may have begun to quit during it.
    return !_app.IsQuitting();
}

}  // namespace Kestrune
