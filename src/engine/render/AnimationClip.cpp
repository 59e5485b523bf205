/*
 * Registers the data-file field names of clips and animator controllers, samples curves at a given
 * time, and tidies both kinds of asset after loading. The clip's OnAfterLoad sorts keys by time,
 * and the Evaluate methods depend on that order. The controller's OnAfterLoad removes transitions
 * that cannot work, using the same name lookups that callers have.
 */
#include "engine/render/AnimationClip.h"

#include <algorithm>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Log.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"

namespace engine {

KESTRUNE_REGISTER_TYPE(AnimationCurve, void) {
    // The numbers must follow the order of the AnimatedProperty enumerators. Two names share 8, so
    // "alpha" and "color.a" both drive ColorA.
    TypeRegistry::Get().AddEnum(typeid(AnimatedProperty), {{"position.x", 0},
                                                           {"position.y", 1},
                                                           {"rotation", 2},
                                                           {"scale.x", 3},
                                                           {"scale.y", 4},
                                                           {"color.r", 5},
                                                           {"color.g", 6},
                                                           {"color.b", 7},
                                                           {"color.a", 8},
                                                           {"alpha", 8}});
    type.Field("path", &AnimationCurve::path)
        .Field("property", &AnimationCurve::property)
        .Field("keys", &AnimationCurve::keys)
        .Field("step", &AnimationCurve::step);
}
KESTRUNE_REGISTER_TYPE(SpriteKey, void) {
    type.Field("time", &SpriteKey::time).Field("sprite", &SpriteKey::sprite);
}
KESTRUNE_REGISTER_TYPE(SpriteCurve, void) {
    type.Field("path", &SpriteCurve::path).Field("keys", &SpriteCurve::keys);
}
KESTRUNE_REGISTER_TYPE(AnimationEvent, void) {
    type.Field("time", &AnimationEvent::time)
        .Field("function", &AnimationEvent::function)
        .Field("floatParameter", &AnimationEvent::floatParameter)
        .Field("intParameter", &AnimationEvent::intParameter)
        .Field("stringParameter", &AnimationEvent::stringParameter);
}
KESTRUNE_REGISTER_TYPE(AnimationClip, Asset) {
    type.Field("length", &AnimationClip::length)
        .Field("curves", &AnimationClip::curves)
        .Field("sprites", &AnimationClip::sprites)
        .Field("events", &AnimationClip::events);
}

float AnimationCurve::Evaluate(float time) const {
    // A hint of 0 never matches, so this tries the first pair of keys and otherwise searches.
    size_t hint = 0;
    return Evaluate(time, hint);
}

float AnimationCurve::Evaluate(float time, size_t& hint) const {
    if (keys.empty()) return 0.0f;
    // NaN compares false with every key and would walk off the end of the list.
    if (!(time > keys.front().time)) return keys.front().value;
    // Past both guards, time lies strictly between the first and last key, so with sorted keys the
    // search below finds an index from 1 to size - 1 and both neighbours exist.
    if (time >= keys.back().time) return keys.back().value;
    // The first key later than `time`: the one found last time or the next
    // one, as a playing clip moves on, else a search.
    auto isNext = [&](size_t i) {
        // The i > 0 test protects keys[i - 1] and also rejects a hint + 1 that wrapped round to 0,
        // so a stale hint from another curve does no harm.
        return i > 0 && i < keys.size() && keys[i - 1].time <= time && time < keys[i].time;
    };
    if (!isNext(hint)) {
        if (isNext(hint + 1)) {
            ++hint;
        } else {
            // With keys at 0, 0.3 and 0.6 and time 0.4, the first later key has index 2, so a
            // becomes the key at 0.3.
            auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                         [](float t, const AnimationKey& k) { return t < k.time; });
            hint = static_cast<size_t>(next - keys.begin());
        }
    }
    const AnimationKey& b = keys[hint];
    const AnimationKey& a = keys[hint - 1];
    if (step || b.time <= a.time) return a.value;
    // From [0.3, 40] to [0.6, 0] at time 0.45 the fraction is 0.5, giving 20.
    return math::LerpUnclamped(a.value, b.value, (time - a.time) / (b.time - a.time));
}

std::shared_ptr<Sprite> SpriteCurve::Evaluate(float time) const {
    // Starting from the first sprite means a time before the first key already shows it; a curve
    // without keys gives null.
    std::shared_ptr<Sprite> shown = keys.empty() ? nullptr : keys.front().sprite;
    for (const SpriteKey& k : keys) {
        if (k.time > time) break;
        shown = k.sprite;
    }
    return shown;
}

void AnimationClip::OnAfterLoad() {
    auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
    float last = 0.0f;
    for (auto& c : curves) {
        // Stable, so keys sharing a time keep their file order. Two keys at 0.3 make a jump:
        // between other keys, a sample at 0.3 takes the second one's value.
        std::stable_sort(c.keys.begin(), c.keys.end(), byTime);
        if (!c.keys.empty()) last = std::max(last, c.keys.back().time);
    }
    for (auto& s : sprites) {
        std::stable_sort(s.keys.begin(), s.keys.end(), byTime);
        if (!s.keys.empty()) last = std::max(last, s.keys.back().time);
    }
    std::stable_sort(events.begin(), events.end(), byTime);
    if (!events.empty()) last = std::max(last, events.back().time);
    // A positive length from the file wins even when keys lie beyond it. Otherwise the latest key
    // or event decides: curve keys ending at 0.6 and an event at 0.8 give 0.8.
    if (length <= 0.0f) length = last;
    if (length < 0.0f) length = 0.0f;
    for (const auto& e : events) {
        if (e.function.empty()) Log::Error(ResourcePath() + ".json: an animation event has no \"function\"");
    }
}

KESTRUNE_REGISTER_TYPE(AnimatorState, void) {
    type.Field("name", &AnimatorState::name)
        .Field("clip", &AnimatorState::clip)
        .Field("speed", &AnimatorState::speed)
        .Field("loop", &AnimatorState::loop);
}
KESTRUNE_REGISTER_TYPE(AnimatorTransition, void) {
    type.Field("from", &AnimatorTransition::from)
        .Field("to", &AnimatorTransition::to)
        .Field("trigger", &AnimatorTransition::trigger)
        .Field("atEnd", &AnimatorTransition::atEnd);
}
KESTRUNE_REGISTER_TYPE(AnimatorController, Asset) {
    type.Field("defaultState", &AnimatorController::defaultState)
        .Field("states", &AnimatorController::states)
        .Field("triggers", &AnimatorController::triggers)
        .Field("transitions", &AnimatorController::transitions);
}

int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindStateByHash(int hash) const {
    for (size_t i = 0; i < states.size(); ++i) {
        // Names are hashed afresh on each call, and if two share a hash the earlier state wins.
        if (Animator::StringToHash(states[i].name) == hash) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::DefaultStateIndex() const {
    if (states.empty()) return -1;
    // An unknown default falls back to index 0, so -1 is returned only for a controller with no
    // states.
    int i = defaultState.empty() ? 0 : FindState(defaultState);
    return i < 0 ? 0 : i;
}

bool AnimatorController::HasTrigger(std::string_view name) const {
    return std::find(triggers.begin(), triggers.end(), name) != triggers.end();
}

void AnimatorController::OnAfterLoad() {
    const std::string file = ResourcePath() + ".json";
    if (!defaultState.empty() && FindState(defaultState) < 0) {
        Log::Error(file + ": default state '" + defaultState +
                   "' is not one of its states; the first state is used");
    }
    // A transition that names a missing state or trigger could never be meant; drop it loudly.
    std::erase_if(transitions, [&](const AnimatorTransition& t) {
        // Returning true erases the transition. The tests run in order and only the first problem
        // found is logged.
        std::string problem;
        // "*" is accepted as a source without a lookup, while the target must name an existing
        // state. A transition may have both a trigger and atEnd.
        if (t.from != "*" && FindState(t.from) < 0)
            problem = "from state '" + t.from + "' does not exist";
        else if (FindState(t.to) < 0)
            problem = "to state '" + t.to + "' does not exist";
        else if (!t.trigger.empty() && !HasTrigger(t.trigger))
            problem = "trigger '" + t.trigger + "' is not declared";
        else if (t.trigger.empty() && !t.atEnd)
            problem = "it has neither a trigger nor atEnd";
        if (problem.empty()) return false;
        Log::Error(file + ": transition " + t.from + " -> " + t.to + " ignored: " + problem);
        return true;
    });
}

}  // namespace engine
