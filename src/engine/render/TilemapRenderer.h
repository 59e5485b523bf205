#pragma once

#include "engine/render/Renderer.h"

namespace engine {

class Tilemap;

// Draws the Tilemap on its object: each tile's sprite stretched over its cell.
class TilemapRenderer : public Renderer {
public:
    Color color = Color::White();  // tints every tile

    bool GetWorldBounds(Rect& out) const override;
    void Draw(RenderContext& context) override;

private:
    struct CellRange {
        int x0, y0, x1, y1;  // columns x0..x1-1, rows y0..y1-1
    };

    Tilemap* map() const;
    // The cells that can show in `view` (world units); the rest are not drawn.
    CellRange CellsInView(const Tilemap& m, const Rect& view) const;
};

}  // namespace engine
