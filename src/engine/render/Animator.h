#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/AnimatorController.h"

namespace engine {

class AnimationClip;
class SpriteRenderer;
class Transform;

// Plays the states of an AnimatorController on its object and children.
//
// Each frame (Update, with the frame's time) or each call of Update(seconds):
// a transition whose trigger is set is taken first; then the state's time
// moves on by seconds x speed x the state's speed; events passed on the way
// run (events at the state's start run on its first step); the pose at the
// new time is applied; a transition at the end of the clip is taken last.
// Speed 0 holds the time still but still applies the pose and takes
// triggered transitions. A disabled animator does nothing at all.
class Animator : public Behaviour {
public:
    std::shared_ptr<AnimatorController> controller;
    float speed = 1.0f;

    // The id a state or trigger name has in the *ByHash calls.
    static int StringToHash(std::string_view name);

    // Enters `state` at `normalizedTime` (0 start, 1 end; more for later cycles
    // of a looping state). Only layer 0 exists. Unknown names warn and change nothing.
    void Play(std::string_view state, int layer = 0, float normalizedTime = 0.0f);
    void PlayByHash(int stateHash, int layer = 0, float normalizedTime = 0.0f);
    void SetTrigger(std::string_view trigger);
    void ResetTrigger(std::string_view trigger);
    bool IsTriggerSet(std::string_view trigger) const;

    void Update() override;
    // Moves the animation on by `seconds` of game time at once.
    void Update(float seconds);

    // Empty before a state is entered.
    std::string_view CurrentStateName() const;
    bool IsInState(std::string_view state) const { return CurrentStateName() == state; }
    // Cycles played: 0..1 within the first, past 1 for later cycles of a looping state.
    float CurrentStateNormalizedTime() const;
    // Seconds the current state takes to play once at its own speed.
    float CurrentStateLength() const;

    void Awake() override;

private:
    int StateIndex() const;
    void Enter(int state, float seconds);
    bool TakeTriggeredTransition();
    bool TakeEndTransition();
    bool TakeTransition(bool atEnd);
    void ApplyPose(float clipTime);
    void FireEvents(float from, float to, bool includeFrom);
    void CallMethod(const AnimationEvent& event);
    Transform* Target(const std::string& path);
    // What one curve of the clip in play drives. Found when the clip starts
    // (looking targets up by path each frame was a good part of the cost of
    // animating); found again only when the target is gone.
    struct Binding {
        Ref<Transform> transform;
        Ref<SpriteRenderer> renderer;
        size_t key = 0;  // where the curve's last sample was found among its keys
    };
    void Bind(const std::shared_ptr<AnimationClip>& clip);
    Transform* BoundTarget(Binding& binding, const std::string& path);
    SpriteRenderer* BoundRenderer(Binding& binding, Transform* target);

    int _state = -1;
    float _time = 0.0f;        // seconds into the state, before wrapping
    bool _freshState = false;  // no step taken since entering
    uint64_t _entered = 0;     // counts state entries, so an event that changes state stops the step
    // Every trigger ever named, set or not: setting one again reuses its
    // entry, so a trigger set every shot allocates only the first time.
    struct Trigger {
        std::string name;
        bool set = false;
    };
    std::vector<Trigger> _triggers;
    Trigger* FindTrigger(std::string_view name);
    // The index in _triggers of `name`, added unset when new; entries are never removed.
    int TriggerSlot(std::string_view name);
    // The controller's transitions with their names looked up once, so a step
    // compares numbers, not strings. Looked up again when the controller changes.
    struct ResolvedTransition {
        int from = ANY_STATE;  // the index of the first state with the name, or one of the two below
        int to = -1;
        int trigger = -1;  // a slot in _triggers; -1: none
        bool atEnd = false;
    };
    static constexpr int ANY_STATE = -1;
    static constexpr int NO_STATE = -2;  // names no state: never taken
    void ResolveTransitions();
    std::shared_ptr<AnimatorController>
        _resolvedController;  // held, so a new controller never reads as this one
    std::vector<ResolvedTransition> _transitions;
    std::vector<int> _stateByName;  // per state: the first state of the same name, as transitions name them
    std::map<std::string, Ref<Transform>> _targets;
    std::shared_ptr<AnimationClip> _boundClip;  // held, so a new clip never reads as this one
    std::vector<Binding> _curveBindings;        // one per curve of _boundClip
    std::vector<Binding> _spriteBindings;       // one per sprite curve of _boundClip
    std::set<std::string> _warned;
};

}  // namespace engine
