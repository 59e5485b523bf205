/*
 * Evaluates easing curves by type and translates between types and their names. Factor clamps its
 * input to 0..1 and picks a formula; many in-out curves are assembled by InOut from the matching
 * in curve, and the bounce family comes from BounceOut. The NAMES table serves lookups in both
 * directions and is also handed to the TypeRegistry during static initialisation, so a new
 * EaseType needs an entry there as well as a case in Factor.
 */
#include "engine/platform/Easing.h"

#include <cmath>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Math.h"

namespace engine {
namespace {

using math::PI;

float BounceOut(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    // Four parabolas joined end to end. The first reaches 1 at t = 1 / 2.75, since 7.5625 equals
    // 2.75 squared.
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        // Moves the origin to the middle of this arc, where the curve dips to 0.75; at both edges
        // the square adds 0.25 and brings it back to 1. The later arcs work the same way with
        // shallower dips.
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// In-out built from an in curve: the first half eased in, the second mirrored.
template <typename F>
float InOut(F in, float t) {
    // The halves meet at 0.5 provided in(1) is 1. With a quadratic, t = 0.75 gives 1 - 0.5 * 0.5 *
    // 0.5 = 0.875.
    return t < 0.5f ? in(t * 2.0f) * 0.5f : 1.0f - in((1.0f - t) * 2.0f) * 0.5f;
}

float PowIn(float t, int p) {
    return std::pow(t, static_cast<float>(p));
}

constexpr struct {
    EaseType type;
    const char* name;
} NAMES[] = {
    {EaseType::Linear, "Linear"},           {EaseType::QuadIn, "QuadIn"},
    {EaseType::QuadOut, "QuadOut"},         {EaseType::QuadInOut, "QuadInOut"},
    {EaseType::CubicIn, "CubicIn"},         {EaseType::CubicOut, "CubicOut"},
    {EaseType::CubicInOut, "CubicInOut"},   {EaseType::QuartIn, "QuartIn"},
    {EaseType::QuartOut, "QuartOut"},       {EaseType::QuartInOut, "QuartInOut"},
    {EaseType::QuintIn, "QuintIn"},         {EaseType::QuintOut, "QuintOut"},
    {EaseType::QuintInOut, "QuintInOut"},   {EaseType::SineIn, "SineIn"},
    {EaseType::SineOut, "SineOut"},         {EaseType::SineInOut, "SineInOut"},
    {EaseType::ExpoIn, "ExpoIn"},           {EaseType::ExpoOut, "ExpoOut"},
    {EaseType::ExpoInOut, "ExpoInOut"},     {EaseType::CircIn, "CircIn"},
    {EaseType::CircOut, "CircOut"},         {EaseType::CircInOut, "CircInOut"},
    {EaseType::BackIn, "BackIn"},           {EaseType::BackOut, "BackOut"},
    {EaseType::BackInOut, "BackInOut"},     {EaseType::ElasticIn, "ElasticIn"},
    {EaseType::ElasticOut, "ElasticOut"},   {EaseType::ElasticInOut, "ElasticInOut"},
    {EaseType::BounceIn, "BounceIn"},       {EaseType::BounceOut, "BounceOut"},
    {EaseType::BounceInOut, "BounceInOut"}, {EaseType::Spring, "Spring"},
};

// The variable exists so that its initialiser runs before main. NAMES is constexpr and therefore
// ready by then, whatever order other source files initialise in.
const bool easeNamesRegistered = [] {
    std::vector<std::pair<std::string, int>> names;
    for (const auto& n : NAMES) names.emplace_back(n.name, static_cast<int>(n.type));
    TypeRegistry::Get().AddEnum(typeid(EaseType), std::move(names));
    return true;
}();

}  // namespace

float Easing::Factor(EaseType type, float t) {
    // The formulas below rely on this range: outside it, the square roots in the circular curves
    // and the fractional power in Spring would be taken of negative numbers. The result is not
    // clamped, so the back and elastic curves can leave 0..1.
    t = math::Clamp01(t);
    constexpr float BACK = 1.70158f;
    switch (type) {
        case EaseType::Linear:
            return t;
        case EaseType::QuadIn:
            return PowIn(t, 2);
        case EaseType::QuadOut:
            return 1.0f - PowIn(1.0f - t, 2);
        case EaseType::QuadInOut:
            return InOut([](float x) { return PowIn(x, 2); }, t);
        case EaseType::CubicIn:
            return PowIn(t, 3);
        case EaseType::CubicOut:
            return 1.0f - PowIn(1.0f - t, 3);
        case EaseType::CubicInOut:
            return InOut([](float x) { return PowIn(x, 3); }, t);
        case EaseType::QuartIn:
            return PowIn(t, 4);
        case EaseType::QuartOut:
            return 1.0f - PowIn(1.0f - t, 4);
        case EaseType::QuartInOut:
            return InOut([](float x) { return PowIn(x, 4); }, t);
        case EaseType::QuintIn:
            return PowIn(t, 5);
        case EaseType::QuintOut:
            return 1.0f - PowIn(1.0f - t, 5);
        case EaseType::QuintInOut:
            return InOut([](float x) { return PowIn(x, 5); }, t);
        case EaseType::SineIn:
            return 1.0f - std::cos(t * PI * 0.5f);
        case EaseType::SineOut:
            return std::sin(t * PI * 0.5f);
        case EaseType::SineInOut:
            return -(std::cos(PI * t) - 1.0f) * 0.5f;
        case EaseType::ExpoIn:
            // The power alone would give 2^-10, about 0.001, at t = 0, so the start is set to
            // exactly 0. ExpoOut treats its end the same way.
            return t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
        case EaseType::ExpoOut:
            return t == 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
        case EaseType::ExpoInOut:
            return InOut([](float x) { return x == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * x - 10.0f); }, t);
        case EaseType::CircIn:
            return 1.0f - std::sqrt(1.0f - t * t);
        case EaseType::CircOut:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case EaseType::CircInOut:
            return InOut([](float x) { return 1.0f - std::sqrt(1.0f - x * x); }, t);
        case EaseType::BackIn:
            // Dips below zero before rising: t = 0.5 gives 0.25 * (1.35079 - 1.70158), about
            // -0.088.
            return t * t * ((BACK + 1.0f) * t - BACK);
        case EaseType::BackOut: {
            // u runs from -1 to 0, which makes this BackIn turned around: t = 0 gives 1 +
            // (-2.70158 + 1.70158) = 0.
            float u = t - 1.0f;
            return 1.0f + u * u * ((BACK + 1.0f) * u + BACK);
        }
        case EaseType::BackInOut:
            // The overshoot constant is enlarged by 1.525 because InOut halves the height of the
            // curve, and the dip with it.
            return InOut([](float x) { return x * x * ((BACK * 1.525f + 1.0f) * x - BACK * 1.525f); }, t);
        case EaseType::ElasticIn:
            // The ends are returned directly, as the damped sine is not exactly 0 at t = 0.
            if (t == 0.0f || t == 1.0f) return t;
            return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * (2.0f * PI / 3.0f));
        case EaseType::ElasticOut:
            if (t == 0.0f || t == 1.0f) return t;
            return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * (2.0f * PI / 3.0f)) + 1.0f;
        case EaseType::ElasticInOut:
            return InOut(
                [](float x) {
                    if (x == 0.0f || x == 1.0f) return x;
                    return -std::pow(2.0f, 10.0f * x - 10.0f) *
                           std::sin((x * 10.0f - 10.75f) * (2.0f * PI / 3.0f));
                },
                t);
        case EaseType::BounceIn:
            return 1.0f - BounceOut(1.0f - t);
        case EaseType::BounceOut:
            return BounceOut(t);
        case EaseType::BounceInOut:
            return InOut([](float x) { return 1.0f - BounceOut(1.0f - x); }, t);
        // At t = 1 the power term vanishes and both factors become 1; at t = 0 the sine and t are
        // both 0, so the curve starts at 0.
        case EaseType::Spring:
            // A damped overshoot that settles on 1.
            return (std::sin(t * PI * (0.2f + 2.5f * t * t * t)) * std::pow(1.0f - t, 2.2f) + t) *
                   (1.0f + 1.2f * (1.0f - t));
    }
    // Reached only by a value outside the cases above, which is then treated as linear.
    return t;
}

bool Easing::FromName(std::string_view name, EaseType& out) {
    for (const auto& n : NAMES) {
        // The match is case-sensitive, and `out` keeps its old value when no name fits.
        if (name == n.name) {
            out = n.type;
            return true;
        }
    }
    return false;
}

const char* Easing::Name(EaseType type) {
    for (const auto& n : NAMES) {
        if (n.type == type) return n.name;
    }
    return "?";
}

}  // namespace engine
