/*
 * Draws a mesh by copying its usable triangles once and transforming its vertices to canvas units
 * at each draw. DrawGraphic refreshes the copy through CacheMesh before using it, while
 * GetCanvasBounds reads the mesh itself and so does not depend on an earlier draw.
 */
#include "engine/ui/MeshGraphic.h"

#include <algorithm>

#include "engine/assets/TypeBuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

KESTRUNE_REGISTER_TYPE(MeshGraphic, Graphic) {
    type.Field("_mesh", &MeshGraphic::_mesh);
}

void MeshGraphic::CacheMesh() {
    if (_mesh.get() == _cachedMesh) return;
    _cachedHold = _mesh;
    _cachedMesh = _mesh.get();
    // Emptied before the null test, so removing the mesh also removes its triangles.
    _positions.clear();
    _indices.clear();
    if (!_mesh) return;
    _positions = _mesh->vertices;
    const int count = static_cast<int>(_positions.size());
    const std::vector<int>& t = _mesh->triangles;
    // Seven indices give groups at 0 and 3; the seventh is never read.
    for (size_t i = 0; i + 3 <= t.size(); i += 3) {
        const bool inRange =
            std::all_of(t.begin() + i, t.begin() + i + 3, [count](int k) { return k >= 0 && k < count; });
        if (inRange) _indices.insert(_indices.end(), t.begin() + i, t.begin() + i + 3);
    }
}

bool MeshGraphic::GetCanvasBounds(Rect& out) const {
    const RectTransform* rt = rectTransform();
    if (!rt || !_mesh || _mesh->vertices.empty()) return false;
    const Affine2 m = rt->LocalToCanvas();
    // Starts from a real vertex, since starting from zero would stretch the box to the canvas
    // origin.
    Vec2 lo = m.TransformPoint(_mesh->vertices[0]), hi = lo;
    for (const Vec2& p : _mesh->vertices) {
        const Vec2 q = m.TransformPoint(p);
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    }
    out = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    return true;
}

void MeshGraphic::DrawGraphic(UIDrawContext& context) {
    CacheMesh();
    const RectTransform* rt = rectTransform();
    if (!rt || _indices.empty() || context.alpha <= 0) return;
    const Affine2 toCanvas = rt->LocalToCanvas();
    const Color white{1, 1, 1, context.alpha};
    _vertices.resize(_positions.size());
    for (size_t i = 0; i < _positions.size(); ++i) {
        _vertices[i] = {toCanvas.TransformPoint(_positions[i]), white, {0, 0}};
    }
    context.device.DrawTriangles(nullptr, _vertices, _indices);
}

}  // namespace engine
