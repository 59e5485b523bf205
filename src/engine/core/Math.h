/*
 * Supplies the small value types and scalar helpers for 2D work: vectors, colours, rectangles,
 * affine transforms and interpolation. Everything is passed and returned by value or computed in
 * place, with no shared state. Angles go in and out in degrees and are turned into radians only
 * around the trigonometric calls. Transforms store their axes as columns, which decides the order
 * in which a product applies them.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

// A point or direction in world units (or pixels, where a field says so).
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Compares exactly: 0 equals -0, and a vector holding a NaN differs even from itself.
    constexpr bool operator==(const Vec2&) const = default;

    float Length() const { return std::sqrt(x * x + y * y); }
    // Saves the square root where lengths are only compared, as long as the limit is squared too.
    constexpr float SqrLength() const { return x * x + y * y; }
    // Unit vector in the same direction; the zero vector stays zero.
    Vec2 Normalized() const {
        float len = Length();
        // Lengths up to a millionth also count as zero, which keeps the division away from tiny
        // values.
        return len > 1e-6f ? Vec2{x / len, y / len} : Vec2{};
    }

    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    // Positive when `b` lies counter-clockwise from `a`: Right with Up gives 1 * 1 - 0 * 0 = 1.
    static constexpr float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
    static constexpr Vec2 Scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
    static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    // Mirror `direction` about the surface with unit normal `normal`.
    static constexpr Vec2 Reflect(Vec2 direction, Vec2 normal) {
        // For (1, -1) on a floor with normal (0, 1) the dot product is -1, so (0, 2) is added and
        // (1, 1) comes out. A normal of another length would give a wrong result.
        return direction - normal * (2.0f * Dot(direction, normal));
    }
    static Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDelta) {
        Vec2 d = target - current;
        float len = d.Length();
        // Lands exactly on the target instead of passing it. The second test keeps the division
        // from a zero length when `maxDelta` is negative. From (0, 0) to (3, 4) with a step of
        // 2.5, the length is 5 and the result (1.5, 2).
        if (len <= maxDelta || len < 1e-9f) return target;
        return current + d / len * maxDelta;
    }

    static constexpr Vec2 Zero() { return {0, 0}; }
    static constexpr Vec2 One() { return {1, 1}; }
    static constexpr Vec2 Up() { return {0, 1}; }
    static constexpr Vec2 Down() { return {0, -1}; }
    static constexpr Vec2 Right() { return {1, 0}; }
    static constexpr Vec2 Left() { return {-1, 0}; }
};

constexpr Vec2 operator*(float s, Vec2 v) {
    return v * s;
}

// Linear RGBA in 0..1.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    // Channel by channel and without clamping; multiplying by white changes nothing.
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    static constexpr Color Lerp(Color x, Color y, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    // "#rrggbb" or "#rrggbbaa"; anything else gives white.
    static Color FromHex(const char* hex);

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
};

// An axis-aligned rectangle: `position` is its lower-left corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool Contains(Vec2 p) const {
        // All four edges count as inside, so a point on the border shared by two rectangles is in
        // both.
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr bool operator==(const Rect&) const = default;
};

// A 2D affine transform: columns `a` (x axis), `b` (y axis) and translation `t`.
struct Affine2 {
    // The defaults make the identity, which Inverse relies on when it returns an empty value.
    Vec2 a{1, 0};
    Vec2 b{0, 1};
    Vec2 t{0, 0};

    static Affine2 TRS(Vec2 translation, float rotationDegrees, Vec2 scale);
    constexpr Vec2 TransformPoint(Vec2 p) const {
        return {a.x * p.x + b.x * p.y + t.x, a.y * p.x + b.y * p.y + t.y};
    }
    // Leaves out `t`, since a direction does not change when the origin moves.
    constexpr Vec2 TransformVector(Vec2 v) const { return {a.x * v.x + b.x * v.y, a.y * v.x + b.y * v.y}; }
    // Signed factor by which areas grow: negative when the transform mirrors, zero when it
    // flattens the plane.
    constexpr float Determinant() const { return a.x * b.y - b.x * a.y; }
    Affine2 Inverse() const;
    constexpr Affine2 operator*(const Affine2& o) const {
        // The right-hand transform applies first: (A * B) takes p to A(B(p)). Its axes go through
        // as directions and its origin as a point.
        return {TransformVector(o.a), TransformVector(o.b), TransformPoint(o.t)};
    }
};

namespace math {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float DEG2RAD = PI / 180.0f;
inline constexpr float RAD2DEG = 180.0f / PI;

constexpr float Clamp(float v, float lo, float hi) {
    // A NaN fails both comparisons and comes back unchanged.
    return v < lo ? lo : (v > hi ? hi : v);
}
constexpr int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
constexpr float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
constexpr float LerpUnclamped(float a, float b, float t) {
    // Goes on past the ends: from 10 to 20 at 1.5 this gives 25, where Lerp stops at 20.
    return a + (b - a) * t;
}
constexpr float InverseLerp(float a, float b, float v) {
    // Equal ends give 0 rather than a division by zero. A falling range works too: from 10 to 0,
    // the value 2.5 gives -7.5 / -10 = 0.75.
    return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}
inline bool Approximately(float a, float b) {
    // The tolerance grows with the larger value, about 0.001 around 1000, and does not shrink
    // below 1e-6, so numbers near zero can still match.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
// t wrapped into [0, length).
inline float Repeat(float t, float length) {
    // Rounding down makes negative values wrap upwards: -30 in 360 has floor -1 and gives 330. The
    // clamp catches rounding error at the ends; `length` must be positive.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
inline float PingPong(float t, float length) {
    // Folds a double-length cycle into a rise and a fall: with length 3, t = 4 gives 3 - |4 - 3| =
    // 2.
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}
// Shortest signed difference between two angles in degrees, in [-180, 180).
inline float DeltaAngle(float from, float to) {
    float d = Repeat(to - from, 360.0f);
    // From 350 to 10 the wrapped difference is 20 and stays; from 10 to 350 it is 340 and becomes
    // -20.
    return d >= 180.0f ? d - 360.0f : d;
}
// Direction of `v` in degrees, 0 along +x, counter-clockwise positive.
inline float AngleOf(Vec2 v) {
    // atan2 sees both signs and so tells the quadrants apart: (0, -1) gives -90, not 270.
    return std::atan2(v.y, v.x) * RAD2DEG;
}
// Unit vector at `degrees`.
inline Vec2 Direction(float degrees) {
    float r = degrees * DEG2RAD;
    return {std::cos(r), std::sin(r)};
}
// `v` turned counter-clockwise by `degrees`.
inline Vec2 Rotate(Vec2 v, float degrees) {
    float r = degrees * DEG2RAD;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
// Unsigned angle between two vectors in degrees (0..180).
inline float Angle(Vec2 from, Vec2 to) {
    float denom = std::sqrt(from.SqrLength() * to.SqrLength());
    // A vector of no length has no direction, so the angle is taken as 0 instead of dividing by
    // zero.
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the ratio just past 1 for parallel vectors, where acos would give a NaN.
    return std::acos(Clamp(Vec2::Dot(from, to) / denom, -1.0f, 1.0f)) * RAD2DEG;
}
inline float SignedAngle(Vec2 from, Vec2 to) {
    float a = Angle(from, to);
    // Counter-clockwise is positive: Right to Up gives 90, Up to Right -90. Exactly opposite
    // vectors normally have a zero cross product and give 180.
    return Vec2::Cross(from, to) < 0 ? -a : a;
}
inline int Sign(float v) {
    // Zero counts as positive, so the result is safe to use as a factor that must not vanish.
    return v < 0 ? -1 : 1;
}

}  // namespace math
}  // namespace engine
