#include "engine/physics/TileOutline.h"

namespace engine {

std::vector<std::vector<Vec2>> BuildTileOutlines(const TileGrid& grid) {
    std::vector<std::vector<Vec2>> loops;
    if (grid.width <= 0 || grid.height <= 0) return loops;
    const int vw = grid.width + 1;
    auto vertexId = [vw](int x, int y) { return y * vw + x; };

    // Boundary edges of unit length with the solid cell on their left.
    struct Edge {
        int from, to;
        int dx, dy;
        bool used;
    };
    std::vector<Edge> edges;
    // Up to two edges leave one corner (where two cells touch diagonally).
    std::vector<int> outgoing(static_cast<size_t>(vw) * (grid.height + 1) * 2, -1);
    auto add = [&](int x0, int y0, int x1, int y1) {
        const int id = static_cast<int>(edges.size());
        edges.push_back({vertexId(x0, y0), vertexId(x1, y1), x1 - x0, y1 - y0, false});
        int* slot = &outgoing[static_cast<size_t>(vertexId(x0, y0)) * 2];
        if (slot[0] < 0) {
            slot[0] = id;
        } else {
            slot[1] = id;
        }
    };
    for (int y = 0; y < grid.height; ++y) {
        for (int x = 0; x < grid.width; ++x) {
            if (!grid.IsSolid(x, y)) continue;
            if (!grid.IsSolid(x, y - 1)) add(x, y, x + 1, y);          // bottom, going right
            if (!grid.IsSolid(x + 1, y)) add(x + 1, y, x + 1, y + 1);  // right, going up
            if (!grid.IsSolid(x, y + 1)) add(x + 1, y + 1, x, y + 1);  // top, going left
            if (!grid.IsSolid(x - 1, y)) add(x, y + 1, x, y);          // left, going down
        }
    }

    auto toLocal = [&](int vertex) {
        const int x = vertex % vw, y = vertex / vw;
        return Vec2{grid.origin.x + x * grid.cellSize.x, grid.origin.y + y * grid.cellSize.y};
    };
    for (size_t start = 0; start < edges.size(); ++start) {
        if (edges[start].used) continue;
        std::vector<Vec2> loop;
        int current = static_cast<int>(start);
        while (current >= 0 && !edges[current].used) {
            Edge& e = edges[current];
            e.used = true;
            const int* slot = &outgoing[static_cast<size_t>(e.to) * 2];
            int next = slot[0];
            if (slot[1] >= 0) {
                // Two ways on: turn left, hugging the same solid area, so cells
                // meeting at a corner stay apart.
                const Edge& a = edges[slot[0]];
                next = (e.dx * a.dy - e.dy * a.dx) > 0 ? slot[0] : slot[1];
            }
            if (next >= 0) {
                const Edge& n = edges[next];
                if (n.dx != e.dx || n.dy != e.dy) loop.push_back(toLocal(e.to));  // a corner
            }
            current = next;
        }
        if (loop.size() >= 3) loops.push_back(std::move(loop));
    }
    return loops;
}

}  // namespace engine
