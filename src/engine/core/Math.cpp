/*
 * Parses hex colours, and builds and inverts 2D affine transforms.
 */
#include "engine/core/Math.h"

#include <cstdlib>
#include <cstring>

namespace engine {

Color Color::FromHex(const char* hex) {
    if (!hex || hex[0] != '#') return White();
    size_t len = std::strlen(hex + 1);
    if (len != 6 && len != 8) return White();
    char* end = nullptr;
    unsigned long v = std::strtoul(hex + 1, &end, 16);
    if (*end != '\0') return White();
    // Adds an opaque alpha byte so both lengths unpack alike: "#ff8000" becomes 0xff8000ff.
    if (len == 6) v = (v << 8) | 0xffu;
    return {((v >> 24) & 0xff) / 255.0f, ((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f,
            (v & 0xff) / 255.0f};
}

Affine2 Affine2::TRS(Vec2 translation, float rotationDegrees, Vec2 scale) {
    float r = rotationDegrees * math::DEG2RAD;
    float c = std::cos(r), s = std::sin(r);
    // These columns scale a point first, then rotate it, then move it.
    return {{c * scale.x, s * scale.x}, {-s * scale.y, c * scale.y}, translation};
}

Affine2 Affine2::Inverse() const {
    float det = Determinant();
    // A transform flattened by a zero scale has no inverse; the identity stands in for it.
    if (std::fabs(det) < 1e-12f) return {};
    float inv = 1.0f / det;
    Affine2 r;
    r.a = {b.y * inv, -a.y * inv};
    r.b = {-b.x * inv, a.x * inv};
    // The old translation, taken through the inverted axes and negated.
    r.t = {-(r.a.x * t.x + r.b.x * t.y), -(r.a.y * t.x + r.b.y * t.y)};
    return r;
}

}  // namespace engine
