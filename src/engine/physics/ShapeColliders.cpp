/*
 * Registers the five collider types and turns each one's fields into Box2D shapes. Every
 * BuildShapes follows the same path: remember the source values it builds from, add the offset in
 * local space, map through toBody and hand the result to an Add call of the base class.
 */
#include <algorithm>
#include <cmath>

#include "engine/assets/TypeBuilder.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/ChainCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/PolygonDecomposition.h"

namespace engine {

KESTRUNE_REGISTER_TYPE(BoxCollider2D, Collider2D) {
    type.Field("size", &BoxCollider2D::size);
}
KESTRUNE_REGISTER_TYPE(CircleCollider2D, Collider2D) {
    type.Field("radius", &CircleCollider2D::radius);
}
KESTRUNE_REGISTER_TYPE(PolygonCollider2D, Collider2D) {
    type.Field("points", &PolygonCollider2D::points);
}
KESTRUNE_REGISTER_TYPE(EdgeCollider2D, Collider2D) {
    type.Field("points", &EdgeCollider2D::points);
}
KESTRUNE_REGISTER_TYPE(ChainCollider2D, Collider2D) {
    type.Field("points", &ChainCollider2D::points).Field("loop", &ChainCollider2D::loop);
}

void BoxCollider2D::BuildShapes(const Affine2& toBody) {
    _builtSize = size;
    const Vec2 h = size * 0.5f;
    // Transforms the corners one by one, so rotation and scale in toBody are baked into the
    // polygon.
    const Vec2 corners[4] = {
        toBody.TransformPoint(offset + Vec2{-h.x, -h.y}), toBody.TransformPoint(offset + Vec2{h.x, -h.y}),
        toBody.TransformPoint(offset + Vec2{h.x, h.y}), toBody.TransformPoint(offset + Vec2{-h.x, h.y})};
    AddPolygon(corners, 4);
}

void CircleCollider2D::BuildShapes(const Affine2& toBody) {
    _builtRadius = radius;
    // A circle cannot be stretched, so the larger length wins: lengths 2 and 3 with radius 0.5
    // give 1.5.
    const float scale = std::max(toBody.a.Length(), toBody.b.Length());
    AddCircle(toBody.TransformPoint(offset), radius * scale);
}

void PolygonCollider2D::BuildShapes(const Affine2& toBody) {
    // Stored before the outline is tested, so SourceChanged stays false for a rejected outline
    // until the points are edited.
    _builtPoints = points;
    std::vector<std::vector<Vec2>> pieces;
    // The default limit of 8 corners matches Box2D's usual maximum per polygon.
    if (!DecomposeConvex(points, pieces)) {
        WarnOnce("points do not make a simple polygon of at least 3 corners; skipped");
        return;
    }
    std::vector<Vec2> body;
    for (const auto& piece : pieces) {
        // One buffer serves all pieces, so it is emptied for each.
        body.clear();
        for (Vec2 p : piece) body.push_back(toBody.TransformPoint(offset + p));
        AddPolygon(body.data(), static_cast<int>(body.size()));
    }
}

void EdgeCollider2D::BuildShapes(const Affine2& toBody) {
    _builtPoints = points;
    std::vector<Vec2> body;
    body.reserve(points.size());
    for (Vec2 p : points) body.push_back(toBody.TransformPoint(offset + p));
    // The last argument keeps the chain open: no segment joins the last point to the first.
    AddChain(body.data(), static_cast<int>(body.size()), false);
}

void ChainCollider2D::BuildShapes(const Affine2& toBody) {
    _builtPoints = points;
    // Remembered along with the points, since switching loop alone changes the shape.
    _builtLoop = loop;
    std::vector<Vec2> body;
    body.reserve(points.size());
    for (Vec2 p : points) body.push_back(toBody.TransformPoint(offset + p));
    AddChain(body.data(), static_cast<int>(body.size()), loop);
}

}  // namespace engine
