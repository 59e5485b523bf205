#include "engine/render/Animator.h"

#include <cmath>

#include "engine/assets/LoadContext.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/TypeBuilder.h"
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

int Animator::StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;  // FNV-1a
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

void Animator::Awake() {
    if (controller && _state < 0) Enter(controller->DefaultStateIndex(), 0.0f);
}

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
    Enter(index, normalizedTime * (clip ? clip->length : 0.0f));
}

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

Animator::Trigger* Animator::FindTrigger(std::string_view name) {
    for (Trigger& t : _triggers) {
        if (t.name == name) return &t;
    }
    return nullptr;
}

bool Animator::ConsumeTrigger(std::string_view name) {
    Trigger* t = FindTrigger(name);
    if (!t || !t->set) return false;
    t->set = false;
    return true;
}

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
    if (length <= 0.0f) return 1.0f;
    return s.loop ? _time / length : std::min(_time, length) / length;
}

void Animator::Update() {
    Update(Time::DeltaTime());
}

bool Animator::TakeTriggeredTransition() {
    const std::string_view current = CurrentStateName();
    for (const AnimatorTransition& t : controller->transitions) {
        if (t.atEnd || t.trigger.empty() || (t.from != "*" && t.from != current)) continue;
        if (!ConsumeTrigger(t.trigger)) continue;
        Enter(controller->FindState(t.to), 0.0f);
        return true;
    }
    return false;
}

bool Animator::TakeEndTransition() {
    const std::string_view current = CurrentStateName();
    for (const AnimatorTransition& t : controller->transitions) {
        if (!t.atEnd || (t.from != "*" && t.from != current)) continue;
        if (!t.trigger.empty()) {
            if (!ConsumeTrigger(t.trigger)) continue;
        }
        Enter(controller->FindState(t.to), 0.0f);
        return true;
    }
    return false;
}

void Animator::Update(float seconds) {
    if (!controller || controller->states.empty()) return;
    if (_state < 0 || _state >= static_cast<int>(controller->states.size())) Enter(StateIndex(), 0.0f);
    TakeTriggeredTransition();

    const AnimatorState& state = controller->states[static_cast<size_t>(_state)];
    const float length = state.clip ? state.clip->length : 0.0f;
    const float before = _time;
    const bool fresh = _freshState;
    const uint64_t entered = _entered;
    _freshState = false;
    _time += std::max(0.0f, seconds * speed * state.speed);

    float end = _time;
    if (!state.loop || length <= 0.0f) end = std::min(_time, length);
    FireEvents(before, end, fresh);
    if (_entered != entered) return;  // an event played another state

    float clipTime = end;
    if (state.loop && length > 0.0f) {
        clipTime = math::Repeat(_time, length);
        // The very end of a cycle shows the last frame, not the first again.
        if (clipTime == 0.0f && _time > 0.0f && _time > before) clipTime = length;
    }
    ApplyPose(clipTime);

    if (length <= 0.0f || seconds * speed * state.speed <= 0.0f) return;
    const bool reachedEnd = state.loop ? std::floor(_time / length) > std::floor(before / length)
                                       : before < length && _time >= length;
    if (reachedEnd) TakeEndTransition();
}

void Animator::FireEvents(float from, float to, bool includeFrom) {
    const AnimatorState& state = controller->states[static_cast<size_t>(_state)];
    if (!state.clip || state.clip->events.empty()) return;
    const float length = state.clip->length;
    const uint64_t entered = _entered;
    const bool wasLive = IsLive();
    const bool loop = state.loop && length > 0.0f;
    int firstCycle = loop ? static_cast<int>(std::floor(from / length)) : 0;
    int lastCycle = loop ? static_cast<int>(std::floor(to / length)) : 0;
    lastCycle = std::min(lastCycle, firstCycle + MAX_CYCLES_PER_STEP);
    // Copy: an event may change the controller's clip under us.
    const std::vector<AnimationEvent> events = state.clip->events;
    for (int cycle = firstCycle; cycle <= lastCycle; ++cycle) {
        for (const AnimationEvent& e : events) {
            const float at = e.time + (loop ? cycle * length : 0.0f);
            const bool inside = (at > from || (includeFrom && at >= from)) && at <= to;
            if (!inside) continue;
            CallMethod(e);
            // An event may play another state, or disable or destroy the animated object.
            if (_entered != entered || (wasLive && !IsLive())) return;
        }
    }
}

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
        if (!call) continue;
        call();
        called = true;
        if (wasLive && !IsLive()) return;
    }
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
    _targets[path] = Ref<Transform>(found);
    return found;
}

void Animator::Bind(const std::shared_ptr<AnimationClip>& clip) {
    _boundClip = clip;
    _curveBindings.assign(clip->curves.size(), {});
    _spriteBindings.assign(clip->sprites.size(), {});
}

Transform* Animator::BoundTarget(Binding& binding, const std::string& path) {
    if (Transform* t = binding.transform.Get()) return t;
    Transform* found = Target(path);
    binding.transform = found;
    binding.renderer.Reset();
    return found;
}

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
    if (_boundClip != state.clip || _curveBindings.size() != clip.curves.size() ||
        _spriteBindings.size() != clip.sprites.size())
        Bind(state.clip);
    for (size_t i = 0; i < clip.curves.size(); ++i) {
        const AnimationCurve& curve = clip.curves[i];
        Transform* t = BoundTarget(_curveBindings[i], curve.path);
        if (!t || curve.keys.empty()) continue;
        const float v = curve.Evaluate(clipTime);
        Vec2 p = t->localPosition(), s = t->localScale();
        switch (curve.property) {
            case AnimatedProperty::PositionX:
                t->SetLocalPosition({v, p.y});
                break;
            case AnimatedProperty::PositionY:
                t->SetLocalPosition({p.x, v});
                break;
            case AnimatedProperty::Rotation:
                t->SetLocalRotation(v);
                break;
            case AnimatedProperty::ScaleX:
                t->SetLocalScale({v, s.y});
                break;
            case AnimatedProperty::ScaleY:
                t->SetLocalScale({s.x, v});
                break;
            default:
                if (auto* r = BoundRenderer(_curveBindings[i], t)) {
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
