/*
 * Registers the two arrays of a mesh for loading and reports bad indices afterwards. The check
 * only warns and leaves the arrays as they are, so code that reads them needs its own range test,
 * as in MeshGraphic::CacheMesh.
 */
#include "engine/ui/Mesh.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Log.h"

namespace engine {

KESTRUNE_REGISTER_TYPE(Mesh, Asset) {
    type.Field("vertices", &Mesh::vertices).Field("triangles", &Mesh::triangles);
}

void Mesh::OnAfterLoad() {
    const std::string where = ResourcePath().empty() ? Name() : ResourcePath() + ".json";
    const int count = static_cast<int>(vertices.size());
    for (size_t i = 0; i < triangles.size(); ++i) {
        if (triangles[i] < 0 || triangles[i] >= count) {
            Log::Warning(where + ": triangles[" + std::to_string(i) + "] is " + std::to_string(triangles[i]) +
                         " but there are " + std::to_string(count) + " vertices; its triangle is left out");
        }
    }
    // With 7 indices the remainder is 1, so the last one is reported.
    if (triangles.size() % 3 != 0) {
        Log::Warning(where + ": " + std::to_string(triangles.size()) +
                     " triangle indices is not a multiple of three; the last " +
                     std::to_string(triangles.size() % 3) + " are ignored");
    }
}

}  // namespace engine
