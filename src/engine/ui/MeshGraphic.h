#pragma once

#include <memory>
#include <vector>

#include "engine/render/RenderDevice.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mesh.h"

namespace engine {

// A graphic that draws its own triangles from a Mesh asset, in opaque white
// (faded by the CanvasGroups above; `color` plays no part). Moves, turns and
// scales with its RectTransform; the mesh need not stay inside the rectangle.
class MeshGraphic : public Graphic {
public:
    MeshGraphic() = default;

    std::shared_ptr<Mesh> _mesh;  // editor-set; none draws nothing

    void DrawGraphic(UIDrawContext& context) override;
    bool GetCanvasBounds(Rect& out) const override;

    // The triangles of the last mesh used: full, in-range groups of three.
    const std::vector<int>& indices() const { return _indices; }
    const std::vector<RenderVertex>& vertices() const { return _vertices; }

private:
    // Copies the mesh once per change of mesh, not per frame.
    void CacheMesh();

    const Mesh* _cachedMesh = nullptr;
    std::shared_ptr<Mesh> _cachedHold;  // keeps the cached mesh's address from being reused
    std::vector<Vec2> _positions;
    std::vector<int> _indices;
    std::vector<RenderVertex> _vertices;  // reused every frame
};

}  // namespace engine
