#pragma once

#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderDevice.h"

namespace engine {

// Cuts indexed triangles down to what a rasterizer with 32-bit edge and
// texture arithmetic can take: each is clipped to `bounds` (outside it
// nothing shows anyway) and split until none is larger than `maxArea`
// (square units of the positions). Colours and texture coordinates are
// interpolated linearly, as the rasterizer does across a triangle, so the
// pieces draw the same pixels as the whole.
//
// `outVertices` starts as a copy of `vertices`; triangles already inside and
// small enough keep their indices, so the common case costs one pass. A
// triangle with an index outside `vertices` is dropped.
void ClipAndSplitTriangles(std::span<const RenderVertex> vertices, std::span<const int> indices, Rect bounds,
                           float maxArea, std::vector<RenderVertex>& outVertices,
                           std::vector<int>& outIndices);

}  // namespace engine
