/*
 * Plays an AnimatorController's states on an object: one step settles the current state, moves its
 * time on, fires the events passed and writes the clip's values into transforms and sprite
 * renderers. Every change of state goes through Enter, which counts entries in _entered, so code
 * that runs events can tell that an event switched states under it. Names are resolved to indices
 * by ResolveTransitions and curve paths to objects by Bind and BoundTarget. Both caches are
 * rebuilt when their controller or clip, or the number of its entries, changes. Set triggers wait
 * in _triggers until a transition uses them or ResetTrigger clears them.
 */
#include "engine/render/Animator.h"

#include <cmath>

#include "engine/assets/LoadContext.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/BitIdentical.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

KESTRUNE_REGISTER_TYPE(Animator, Behaviour) {
    type.Field("controller", &Animator::controller).Field("speed", &Animator::speed);
}

namespace {
// A looping state passes this many cycles at most per step, so a huge step
// cannot fire events without end.
constexpr int MAX_CYCLES_PER_STEP = 64;
}  // namespace

// Multiplication wraps at 32 bits by design, and half of the results are negative once cast: "a"
// gives 0xE40C292C, which is -468965076. A negative id is therefore valid and must not be read as
// "none".
int Animator::StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;  // FNV-1a
    // Unsigned, so that bytes above 127 are mixed in without sign extension.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

// A state entered by Play before Awake has _state at 0 or above and is kept.
void Animator::Awake() {
    if (controller && _state < 0) Enter(controller->DefaultStateIndex(), 0.0f);
}

// Applies no pose and fires no events; that waits for the next step. The counter rises even when
// the same state is entered again, so a restart from within an event is noticed too.
void Animator::Enter(int state, float seconds) {
    _state = state;
    _time = seconds;
    _freshState = true;
    ++_entered;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    if (!controller) return;
    if (layer != 0)
        Log::Warning("Animator on '" + gameObject()->Name() + "': only layer 0 exists; playing there");
    int index = controller->FindState(state);
    if (index < 0) {
        Log::Warning("Animator on '" + gameObject()->Name() + "': no state '" + std::string(state) + "' in " +
                     controller->ResourcePath());
        return;
    }
    const auto& clip = controller->states[static_cast<size_t>(index)].clip;
    // _time counts clip seconds, so the state's speed plays no part here. For a clip of 2 seconds,
    // normalizedTime 1.25 gives 2.5, which is 0.5 into the second cycle of a looping state.
    // Without a clip the state starts at 0.
    Enter(index, normalizedTime * (clip ? clip->length : 0.0f));
}

// Goes through the name, so the layer warning and the conversion to seconds stay in Play.
void Animator::PlayByHash(int stateHash, int layer, float normalizedTime) {
    if (!controller) return;
    int index = controller->FindStateByHash(stateHash);
    if (index < 0) {
        Log::Warning("Animator on '" + gameObject()->Name() + "': no state with id " +
                     std::to_string(stateHash));
        return;
    }
    Play(controller->states[static_cast<size_t>(index)].name, layer, normalizedTime);
}

// An undeclared trigger warns once per name but is still set. Without a controller it is set with
// no warning, and stays set for one given later.
void Animator::SetTrigger(std::string_view trigger) {
    if (controller && !controller->HasTrigger(trigger) &&
        _warned.insert("trigger:" + std::string(trigger)).second) {
        Log::Warning("Animator on '" + gameObject()->Name() + "': trigger '" + std::string(trigger) +
                     "' is not declared in " + controller->ResourcePath());
    }
    if (Trigger* t = FindTrigger(trigger)) {
        t->set = true;
    } else {
        _triggers.push_back({std::string(trigger), true});
    }
}

void Animator::ResetTrigger(std::string_view trigger) {
    if (Trigger* t = FindTrigger(trigger)) t->set = false;
}

bool Animator::IsTriggerSet(std::string_view trigger) const {
    for (const Trigger& t : _triggers) {
        if (t.name == trigger) return t.set;
    }
    return false;
}

// The pointer holds only until _triggers grows; keep the index from TriggerSlot for anything
// longer.
Animator::Trigger* Animator::FindTrigger(std::string_view name) {
    for (Trigger& t : _triggers) {
        if (t.name == name) return &t;
    }
    return nullptr;
}

int Animator::TriggerSlot(std::string_view name) {
    for (size_t i = 0; i < _triggers.size(); ++i) {
        if (_triggers[i].name == name) return static_cast<int>(i);
    }
    _triggers.push_back({std::string(name), false});
    return static_cast<int>(_triggers.size() - 1);
}

// Must run again whenever states or transitions change, since TakeTransition works on these
// indices alone.
void Animator::ResolveTransitions() {
    _resolvedController = controller;
    _stateByName.clear();
    // If "Walk" names states 1 and 3 and FindState gives 1, entry 3 also holds 1, so a transition
    // from "Walk" leaves either of them.
    for (const AnimatorState& s : controller->states) _stateByName.push_back(controller->FindState(s.name));
    _transitions.clear();
    for (const AnimatorTransition& t : controller->transitions) {
        ResolvedTransition& r = _transitions.emplace_back();
        if (t.from != "*") {
            const int from = controller->FindState(t.from);
            // An unknown name must not stay at the default ANY_STATE, or the transition would
            // leave every state. NO_STATE equals no index, so it never matches.
            r.from = from >= 0 ? from : NO_STATE;
        }
        r.to = controller->FindState(t.to);
        r.trigger = t.trigger.empty() ? -1 : TriggerSlot(t.trigger);
        r.atEnd = t.atEnd;
    }
}

// The range check also covers a shorter controller swapped in while _state still holds an index
// from the old one.
int Animator::StateIndex() const {
    if (!controller) return -1;
    // Before the first step (a controller given after Awake) the default state counts as current.
    return _state >= 0 && _state < static_cast<int>(controller->states.size())
               ? _state
               : controller->DefaultStateIndex();
}

std::string_view Animator::CurrentStateName() const {
    const int state = StateIndex();
    if (state < 0) return {};
    return controller->states[static_cast<size_t>(state)].name;
}

// A clip of 3 seconds at state speed 1.5 gives 2. Speed 0 would divide by zero, so the plain clip
// length is returned. The animator's own speed is not counted.
float Animator::CurrentStateLength() const {
    const int state = StateIndex();
    if (state < 0) return 0.0f;
    const AnimatorState& s = controller->states[static_cast<size_t>(state)];
    const float length = s.clip ? s.clip->length : 0.0f;
    return s.speed != 0.0f ? length / std::fabs(s.speed) : length;
}

float Animator::CurrentStateNormalizedTime() const {
    const int state = StateIndex();
    if (state < 0) return 0.0f;
    const AnimatorState& s = controller->states[static_cast<size_t>(state)];
    const float length = s.clip ? s.clip->length : 0.0f;
    // A state with no clip or an empty one counts as finished.
    if (length <= 0.0f) return 1.0f;
    // _time runs on past the end of a state that does not loop, hence the clamp. At 2.5 seconds of
    // a 2 second clip a looping state gives 1.25, the other 1.
    return s.loop ? _time / length : std::min(_time, length) / length;
}

void Animator::Update() {
    Update(Time::DeltaTime());
}

bool Animator::TakeTriggeredTransition() {
    return TakeTransition(false);
}

bool Animator::TakeEndTransition() {
    return TakeTransition(true);
}

// The first transition from the current state that can go now: a triggered
// one whose trigger is set, or at the end of the clip one marked atEnd (with
// its trigger, if it has one). The trigger is used up.
bool Animator::TakeTransition(bool atEnd) {
    // The counts catch a controller edited in place, where the pointer stays the same.
    if (_resolvedController != controller || _transitions.size() != controller->transitions.size() ||
        _stateByName.size() != controller->states.size())
        ResolveTransitions();
    // StateIndex must not be -1 here; Update has already returned for a missing controller or one
    // without states.
    const int current = _stateByName[static_cast<size_t>(StateIndex())];
    // The order of the list is the priority: the first transition that can go wins.
    for (const ResolvedTransition& t : _transitions) {
        // Tested before the trigger is touched, so a trigger is used up only by a transition that
        // is really taken. Otherwise it stays set for a later state.
        if (t.atEnd != atEnd || (t.from != ANY_STATE && t.from != current)) continue;
        if (t.trigger >= 0) {
            Trigger& trigger = _triggers[static_cast<size_t>(t.trigger)];
            if (!trigger.set) continue;
            trigger.set = false;
        } else if (!atEnd) {
            // With neither a trigger nor atEnd, a transition is never taken.
            continue;
        }
        Enter(t.to, 0.0f);
        return true;
    }
    return false;
}

void Animator::Update(float seconds) {
    if (!controller || controller->states.empty()) return;
    // Settles on the default state first, because the code below indexes states with _state
    // directly.
    if (_state < 0 || _state >= static_cast<int>(controller->states.size())) Enter(StateIndex(), 0.0f);
    // Taken before the state is read, so the new state gets the whole of this step's time. At most
    // one triggered transition goes per step.
    TakeTriggeredTransition();

    const AnimatorState& state = controller->states[static_cast<size_t>(_state)];
    const float length = state.clip ? state.clip->length : 0.0f;
    const float before = _time;
    const bool fresh = _freshState;
    const uint64_t entered = _entered;
    // Cleared before the events run, so that an Enter made by an event can raise it again and the
    // new state still gets its start events.
    _freshState = false;
    // Time never runs backwards: a negative product holds it still.
    _time += std::max(0.0f, seconds * speed * state.speed);

    // Without looping, events and pose stop at the clip's end while _time goes on. With length 1,
    // a step from 0.9 to 1.2 covers events up to 1.0; the next starts at 1.2, so the one at 1.0
    // does not fire twice.
    float end = _time;
    if (!state.loop || length <= 0.0f) end = std::min(_time, length);
    FireEvents(before, end, fresh);
    // The rest of the step belongs to the state that was left; the new one gets its pose on its
    // own first step.
    if (_entered != entered) return;  // an event played another state

    float clipTime = end;
    if (state.loop && length > 0.0f) {
        // With length 2, 4.5 wraps to 0.5. A step that lands on 4 shows time 2, but one that holds
        // still at 4 shows time 0.
        clipTime = math::Repeat(_time, length);
        // The very end of a cycle shows the last frame, not the first again.
        if (clipTime == 0.0f && _time > 0.0f && _time > before) clipTime = length;
    }
    ApplyPose(clipTime);

    // Time that did not move cannot reach an end, and the divisions below need a length above 0.
    if (length <= 0.0f || seconds * speed * state.speed <= 0.0f) return;
    // With length 2, a looping step from 3.9 to 4.1 goes from cycle 1 to 2 and counts as one end,
    // as would a step over several cycles. Without looping the end is reached in one step only, so
    // an atEnd transition has to find its trigger set then. A state entered at or past its end
    // never reaches it.
    const bool reachedEnd = state.loop ? std::floor(_time / length) > std::floor(before / length)
                                       : before < length && _time >= length;
    // The state entered starts at 0; time left over from this step is not carried into it.
    if (reachedEnd) TakeEndTransition();
}

// The window excludes `from` and includes `to`, so an event on the border of two steps fires once.
// includeFrom closes the gap on a state's first step, where no earlier step could have fired it.
void Animator::FireEvents(float from, float to, bool includeFrom) {
    const AnimatorState& state = controller->states[static_cast<size_t>(_state)];
    if (!state.clip || state.clip->events.empty()) return;
    const float length = state.clip->length;
    const uint64_t entered = _entered;
    // An animator stepped by hand while not live still fires its events; only going from live to
    // not live stops them.
    const bool wasLive = IsLive();
    const bool loop = state.loop && length > 0.0f;
    // With length 2, an event at 0.5 and a step from 1.9 to 4.6, cycles 0 to 2 put it at 0.5, 2.5
    // and 4.5, and the last two fire.
    int firstCycle = loop ? static_cast<int>(std::floor(from / length)) : 0;
    int lastCycle = loop ? static_cast<int>(std::floor(to / length)) : 0;
    // Events past the cap are dropped, not put off, since _time has already moved on.
    lastCycle = std::min(lastCycle, firstCycle + MAX_CYCLES_PER_STEP);
    auto inside = [&](const AnimationEvent& e, int cycle) {
        const float at = e.time + (loop ? cycle * length : 0.0f);
        return (at > from || (includeFrom && at >= from)) && at <= to;
    };
    // Most steps pass no event: they need no copy.
    bool any = false;
    for (int cycle = firstCycle; cycle <= lastCycle && !any; ++cycle) {
        for (const AnimationEvent& e : state.clip->events) any = any || inside(e, cycle);
    }
    if (!any) return;
    // Copy: an event may change the controller's clip under us.
    const std::vector<AnimationEvent> events = state.clip->events;
    for (int cycle = firstCycle; cycle <= lastCycle; ++cycle) {
        // Within a cycle events run in the clip's list order; they are not sorted by time here.
        for (const AnimationEvent& e : events) {
            if (!inside(e, cycle)) continue;
            CallMethod(e);
            // An event may play another state, or disable or destroy the animated object.
            if (_entered != entered || (wasLive && !IsLive())) return;
        }
    }
}

// Calls each behaviour on the object that has a method of the event's name, not just the first.
void Animator::CallMethod(const AnimationEvent& event) {
    LoadContext ctx("animation event '" + event.function + "'", ResourceStore::Current());
    bool called = false;
    const bool wasLive = IsLive();
    for (Behaviour* b : gameObject()->GetComponents<Behaviour>()) {
        const TypeInfo* type = TypeRegistry::Get().TypeOf(*b);
        const MethodInfo* method = type ? type->FindMethod(event.function) : nullptr;
        if (!method) continue;
        nlohmann::json arg;
        if (method->arity == 1) {
            const std::type_index t = method->argType;
            if (t == typeid(float) || t == typeid(double))
                arg = event.floatParameter;
            else if (t == typeid(int))
                arg = event.intParameter;
            else if (t == typeid(bool))
                arg = event.intParameter != 0;
            else if (t == typeid(std::string))
                arg = event.stringParameter;
            else
                arg = event.stringParameter;  // a named value: an enum, an asset path
        }
        std::function<void()> call = method->bind(b, method->arity == 1 ? &arg : nullptr, ctx);
        // An empty function means the call could not be bound. That behaviour is passed over, and
        // if none answers, the first error in ctx is added to the warning.
        if (!call) continue;
        call();
        called = true;
        // The call may have disabled or destroyed the object, so neither the other behaviours nor
        // _warned are touched after it.
        if (wasLive && !IsLive()) return;
    }
    // Once per name, or a looping clip would log it every cycle.
    if (!called && _warned.insert("event:" + event.function).second) {
        std::string why = ctx.HasErrors() ? ": " + ctx.Errors().front() : "";
        Log::Warning("Animator on '" + gameObject()->Name() +
                     "': no behaviour here answers the animation event '" + event.function + "'" + why);
    }
}

Transform* Animator::Target(const std::string& path) {
    if (path.empty()) return transform();
    auto it = _targets.find(path);
    if (it != _targets.end() && it->second) return it->second.Get();
    Transform* found = transform()->Find(path);
    if (!found && _warned.insert("path:" + path).second) {
        Log::Warning("Animator on '" + gameObject()->Name() + "': the clip animates '" + path +
                     "', which is not below it");
    }
    // A failed search is stored as null, which the lookup above does not accept. The path is
    // searched again on later steps, so a child added late is still found.
    _targets[path] = Ref<Transform>(found);
    return found;
}

// Drops the key positions and targets of the previous clip. _targets is kept, so paths shared
// between clips need no new search.
void Animator::Bind(const std::shared_ptr<AnimationClip>& clip) {
    _boundClip = clip;
    _curveBindings.assign(clip->curves.size(), {});
    _spriteBindings.assign(clip->sprites.size(), {});
}

Transform* Animator::BoundTarget(Binding& binding, const std::string& path) {
    if (Transform* t = binding.transform.Get()) return t;
    Transform* found = Target(path);
    binding.transform = found;
    // The renderer belonged to the old transform.
    binding.renderer.Reset();
    return found;
}

// `target` must not be null. An object without a renderer is searched again on each call.
SpriteRenderer* Animator::BoundRenderer(Binding& binding, Transform* target) {
    if (SpriteRenderer* r = binding.renderer.Get()) return r;
    SpriteRenderer* found = target->gameObject()->GetComponent<SpriteRenderer>();
    binding.renderer = found;
    return found;
}

void Animator::ApplyPose(float clipTime) {
    const AnimatorState& state = controller->states[static_cast<size_t>(_state)];
    if (!state.clip) return;
    const AnimationClip& clip = *state.clip;
    // The loops below index the bindings by curve, so the counts must match even if the clip was
    // edited in place.
    if (_boundClip != state.clip || _curveBindings.size() != clip.curves.size() ||
        _spriteBindings.size() != clip.sprites.size())
        Bind(state.clip);
    for (size_t i = 0; i < clip.curves.size(); ++i) {
        const AnimationCurve& curve = clip.curves[i];
        Binding& binding = _curveBindings[i];
        Transform* t = BoundTarget(binding, curve.path);
        if (!t || curve.keys.empty()) continue;
        const float v = curve.Evaluate(clipTime, binding.key);
        // A value already in place is not written again: the transform keeps
        // its version, so nothing that caches its pose works it out anew.
        Vec2 p = t->localPosition(), s = t->localScale();
        // Position and scale are read anew for each curve, so curves for x and y add up: (1, 2)
        // becomes (5, 2) by an x of 5, and then (5, 7) by a y of 7.
        switch (curve.property) {
            case AnimatedProperty::PositionX:
                if (!BitIdentical(p.x, v)) t->SetLocalPosition({v, p.y});
                break;
            case AnimatedProperty::PositionY:
                if (!BitIdentical(p.y, v)) t->SetLocalPosition({p.x, v});
                break;
            case AnimatedProperty::Rotation:
                if (!BitIdentical(t->localRotation(), v)) t->SetLocalRotation(v);
                break;
            case AnimatedProperty::ScaleX:
                if (!BitIdentical(s.x, v)) t->SetLocalScale({v, s.y});
                break;
            case AnimatedProperty::ScaleY:
                if (!BitIdentical(s.y, v)) t->SetLocalScale({s.x, v});
                break;
            default:
                // What remains are the colour channels. Each curve writes its own and leaves the
                // others alone; without a renderer it does nothing.
                if (auto* r = BoundRenderer(binding, t)) {
                    if (curve.property == AnimatedProperty::ColorR) r->color.r = v;
                    if (curve.property == AnimatedProperty::ColorG) r->color.g = v;
                    if (curve.property == AnimatedProperty::ColorB) r->color.b = v;
                    if (curve.property == AnimatedProperty::ColorA) r->color.a = v;
                }
                break;
        }
    }
    for (size_t i = 0; i < clip.sprites.size(); ++i) {
        const SpriteCurve& curve = clip.sprites[i];
        Transform* t = BoundTarget(_spriteBindings[i], curve.path);
        auto* r = t ? BoundRenderer(_spriteBindings[i], t) : nullptr;
        if (r && !curve.keys.empty()) r->sprite = curve.Evaluate(clipTime);
    }
}

}  // namespace engine
