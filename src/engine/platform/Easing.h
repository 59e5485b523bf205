#pragma once

#include <string_view>

namespace engine {

// The standard named easing curves. Each maps progress t in [0, 1] to a
// factor that starts at 0 and ends at 1 (back, elastic and spring overshoot).
enum class EaseType {
    Linear,
    QuadIn,
    QuadOut,
    QuadInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    QuartIn,
    QuartOut,
    QuartInOut,
    QuintIn,
    QuintOut,
    QuintInOut,
    SineIn,
    SineOut,
    SineInOut,
    ExpoIn,
    ExpoOut,
    ExpoInOut,
    CircIn,
    CircOut,
    CircInOut,
    BackIn,
    BackOut,
    BackInOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
    Spring,
};

class Easing {
public:
    // The eased factor for progress t (clamped to [0, 1]).
    static float Factor(EaseType type, float t);
    // A value between `from` and `to` at progress t.
    static float Evaluate(EaseType type, float from, float to, float t) {
        return from + (to - from) * Factor(type, t);
    }
    // "QuadOut", "Linear", ...; false when the name is unknown.
    static bool FromName(std::string_view name, EaseType& out);
    static const char* Name(EaseType type);
};

}  // namespace engine
