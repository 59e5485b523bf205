#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/render/AnimationClip.h"

namespace engine {

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;  // none: the state holds the pose it found
    float speed = 1.0f;                   // times the animator's speed
    bool loop = true;
};

// From state `from` ("*": any state) to `to`, when `trigger` is set (the
// trigger is used up), or, with `atEnd`, when the clip reaches its end (for a
// looping state: the end of a cycle). With both, the trigger must be set at the end.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::string trigger;
    bool atEnd = false;
};

// Named states, their triggers and transitions.
//   {"type": "AnimatorController", "defaultState": "Hero_Stand",
//    "states": [{"name": "Hero_Stand", "clip": "@Hero/Anim/Stand"}, ...],
//    "triggers": ["StartWalking"],
//    "transitions": [{"from": "Hero_Stand", "to": "Hero_Walk", "trigger": "StartWalking"}]}
class AnimatorController : public Asset {
public:
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorState> states;
    std::vector<std::string> triggers;
    std::vector<AnimatorTransition> transitions;

    // -1 when there is no such state.
    int FindState(std::string_view name) const;
    int FindStateByHash(int hash) const;
    int DefaultStateIndex() const;
    bool HasTrigger(std::string_view name) const;

    void OnAfterLoad() override;
};

}  // namespace engine
