#pragma once

#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Math.h"

namespace engine {

// Triangles for a MeshGraphic: vertex positions in the element's own space
// (canvas units from its pivot, y down) and three vertex indices per triangle.
//
//   {"type": "Mesh", "vertices": [[0, -50], [50, 40], [-50, 40]], "triangles": [0, 1, 2]}
class Mesh : public Asset {
public:
    std::vector<Vec2> vertices;
    std::vector<int> triangles;  // a trailing group of fewer than three is ignored

    // Warns, naming the file, about indices that point past the vertices; the
    // triangles holding them are left out when drawn.
    void OnAfterLoad() override;
};

}  // namespace engine
