#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/FieldCodec.h"
#include "engine/render/Sprite.h"

namespace engine {

// What a curve drives on its target object. "alpha" is the colour's alpha.
enum class AnimatedProperty {
    PositionX,
    PositionY,
    Rotation,
    ScaleX,
    ScaleY,
    ColorR,
    ColorG,
    ColorB,
    ColorA
};

// A value at a time (seconds). In JSON [time, value] or {"time": t, "value": v}.
struct AnimationKey {
    float time = 0.0f;
    float value = 0.0f;
};

template <>
struct FieldCodec<AnimationKey> {
    static bool Read(AnimationKey& out, const nlohmann::json& j, LoadContext& ctx) {
        const bool pair = j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number();
        const bool named = j.is_object() && j.contains("time") && j.contains("value") &&
                           j["time"].is_number() && j["value"].is_number() && j.size() == 2;
        if (pair || named) {
            double time = 0, value = 0;
            if (!detail::ReadFiniteNumber(pair ? j[0] : j["time"], time, ctx) ||
                !detail::ReadFiniteNumber(pair ? j[1] : j["value"], value, ctx))
                return false;
            out = {static_cast<float>(time), static_cast<float>(value)};
            return true;
        }
        return ctx.Error("expected a key [time, value], got " + JsonExcerpt(j));
    }
};

// One property of the object at `path` (below the animator's object; "" for
// itself) over time, straight lines between keys, or held until the next key
// when `step` is set.
struct AnimationCurve {
    std::string path;
    AnimatedProperty property = AnimatedProperty::PositionX;
    std::vector<AnimationKey> keys;  // in time order
    bool step = false;

    float Evaluate(float time) const;
    // The same value, found faster when `time` lies near the last one: `hint`
    // remembers where the last sample was found (any value is safe).
    float Evaluate(float time, size_t& hint) const;
};

struct SpriteKey {
    float time = 0.0f;
    std::shared_ptr<Sprite> sprite;
};

// Sprite swaps of the SpriteRenderer at `path`; each key holds until the next.
struct SpriteCurve {
    std::string path;
    std::vector<SpriteKey> keys;

    std::shared_ptr<Sprite> Evaluate(float time) const;
};

// A call at `time` of the method named `function` on the animated object's
// behaviours; a one-argument method gets the parameter of its type.
struct AnimationEvent {
    float time = 0.0f;
    std::string function;
    float floatParameter = 0.0f;
    int intParameter = 0;
    std::string stringParameter;
};

// Keyframed changes of an object and its children over `length` seconds.
//   {"type": "AnimationClip", "length": 0.6,
//    "curves": [{"path": "Arm", "property": "rotation", "keys": [[0, 0], [0.3, 40], [0.6, 0]]}],
//    "sprites": [{"path": "", "keys": [{"time": 0, "sprite": "@Sprites/Demo/Walk0"}]}],
//    "events": [{"time": 0.6, "function": "EffectEnd"}]}
class AnimationClip : public Asset {
public:
    float length = 0.0f;  // seconds; 0 takes the last key's time
    std::vector<AnimationCurve> curves;
    std::vector<SpriteCurve> sprites;
    std::vector<AnimationEvent> events;

    void OnAfterLoad() override;
};

}  // namespace engine
