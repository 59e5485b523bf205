/*
 * Turns the Tilemap on the same object into one textured quad per drawable cell in view. Draw
 * looks the map up, asks CellsInView which columns and rows can show, and hands each cell's
 * corners to the device in screen space. GetWorldBounds works from the grid's size alone, so empty
 * cells count towards the bounds. No map pointer is kept between calls.
 */
#include "engine/render/TilemapRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Tilemap.h"

namespace engine {

KESTRUNE_REGISTER_TYPE(TilemapRenderer, Renderer) {
    type.Field("color", &TilemapRenderer::color);
}

Tilemap* TilemapRenderer::map() const {
    return gameObject()->GetComponent<Tilemap>();
}

bool TilemapRenderer::GetWorldBounds(Rect& out) const {
    const Tilemap* m = map();
    if (!m || m->width() == 0 || m->height() == 0) return false;
    Vec2 lo = m->origin;
    // The cell one past the last column and row starts at the grid's far corner: 4 by 2 unit cells
    // from (0, 0) give (4, 2).
    Vec2 hi = m->CellToLocal({m->width(), m->height()});
    out = BoundsOf(transform()->LocalToWorldMatrix(), {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}});
    return true;
}

TilemapRenderer::CellRange TilemapRenderer::CellsInView(const Tilemap& m, const Rect& view) const {
    CellRange all{0, 0, m.width(), m.height()};
    // Negated so that a NaN cell size also falls back to the whole grid instead of reaching the
    // divisions below.
    if (!(m.cellSize.x > 0 && m.cellSize.y > 0)) return all;
    // The view's corners in the map's own space (it may be turned), with a
    // cell to spare on every side for what rounding would shave off.
    const Rect local =
        BoundsOf(transform()->WorldToLocalMatrix(), {{view.x, view.y},
                                                     {view.x + view.width, view.y},
                                                     {view.x + view.width, view.y + view.height},
                                                     {view.x, view.y + view.height}});
    // With origin 0 and cells 2 wide, a view from x = 5 to 9 gives floor(2.5) - 1 = 1 and
    // floor(4.5) + 2 = 6, so columns 1 to 5 are walked. The clamp comes before the cast because
    // converting an out-of-range float to int is undefined.
    auto column = [&](float x, float spare) {
        const float cell = std::floor((x - m.origin.x) / m.cellSize.x) + spare;
        return static_cast<int>(std::clamp(cell, 0.0f, static_cast<float>(m.width())));
    };
    auto row = [&](float y, float spare) {
        const float cell = std::floor((y - m.origin.y) / m.cellSize.y) + spare;
        return static_cast<int>(std::clamp(cell, 0.0f, static_cast<float>(m.height())));
    };
    // NaN would slip through the clamp into the cast, so this test must run before column and row
    // are called.
    if (!std::isfinite(local.x) || !std::isfinite(local.y) || !std::isfinite(local.width) ||
        !std::isfinite(local.height)) {
        return all;
    }
    return {column(local.x, -1), row(local.y, -1), column(local.x + local.width, 2),
            row(local.y + local.height, 2)};
}

void TilemapRenderer::Draw(RenderContext& context) {
    const Tilemap* m = map();
    if (!m) return;
    const Affine2 toScreen = context.worldToScreen * transform()->LocalToWorldMatrix();
    const CellRange cells = CellsInView(*m, context.view);
    // Cells walked in place: a list of the occupied ones would cost an allocation every frame.
    for (int y = cells.y0; y < cells.y1; ++y) {
        for (int x = cells.x0; x < cells.x1; ++x) {
            const TileCell cell{x, y};
            auto tile = m->GetTile(cell);
            if (!tile || !tile->sprite || !tile->sprite->texture) continue;
            const Sprite& s = *tile->sprite;
            const Rect px = s.PixelRect();
            const float tw = static_cast<float>(s.texture->width()),
                        th = static_cast<float>(s.texture->height());
            Vec2 lo = m->CellToLocal(cell);
            Vec2 hi = m->CellToLocal({cell.x + 1, cell.y + 1});
            RenderQuad quad;
            quad.texture = s.texture.get();
            quad.color = color * tile->color;
            quad.corners[0] = toScreen.TransformPoint({lo.x, hi.y});
            quad.corners[1] = toScreen.TransformPoint(hi);
            quad.corners[2] = toScreen.TransformPoint({hi.x, lo.y});
            quad.corners[3] = toScreen.TransformPoint(lo);
            // Pixels become fractions of the texture: a 16 by 16 rectangle at (16, 0) in a 64 by
            // 32 texture gives {0.25, 0, 0.25, 0.5}.
            quad.uv = {px.x / tw, px.y / th, px.width / tw, px.height / th};
            context.device.DrawQuad(quad);
        }
    }
}

}  // namespace engine
