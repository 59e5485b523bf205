#include "engine/render/TilemapRenderer.h"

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
    Vec2 hi = m->CellToLocal({m->width(), m->height()});
    out = BoundsOf(transform()->LocalToWorldMatrix(), {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}});
    return true;
}

void TilemapRenderer::Draw(RenderContext& context) {
    const Tilemap* m = map();
    if (!m) return;
    const Affine2 toScreen = context.worldToScreen * transform()->LocalToWorldMatrix();
    // Cells walked in place: a list of the occupied ones would cost an allocation every frame.
    for (int y = 0; y < m->height(); ++y) {
        for (int x = 0; x < m->width(); ++x) {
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
            quad.uv = {px.x / tw, px.y / th, px.width / tw, px.height / th};
            context.device.DrawQuad(quad);
        }
    }
}

}  // namespace engine
