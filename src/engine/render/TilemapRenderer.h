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
    Tilemap* map() const;
};

}  // namespace engine
