#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/assets/ResourceStore.h"
#include "engine/text/FontChain.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextLayout.h"

namespace text_test {

// The shipped chain, loaded once from resources/Fonts.
inline std::shared_ptr<engine::FontChain> DefaultFonts() {
    static engine::ResourceStore store({engine::ResourceStore::DefaultRoot()});
    static std::shared_ptr<engine::FontChain> chain = store.Load<engine::FontChain>("Fonts/Default");
    return chain;
}

inline std::shared_ptr<engine::Font> ShippedFont(const std::string& name) {
    static engine::ResourceStore store({engine::ResourceStore::DefaultRoot()});
    return store.Load<engine::Font>("Fonts/" + name);
}

// Settings over the shipped chain, left and top aligned, so positions read plainly.
inline engine::TextSettings Plain(float size = 40) {
    engine::TextSettings s;
    s.fonts = DefaultFonts();
    s.size = size;
    s.alignX = engine::TextAlignX::Left;
    s.alignY = engine::TextAlignY::Top;
    return s;
}

inline int QuadCount(const engine::TextMesh& mesh) {
    int n = 0;
    for (const auto& b : mesh.batches) n += static_cast<int>(b.indices.size() / 6);
    return n;
}

// The left edge and right edge of the fill quad showing `codePoint` as `face`
// sets it alone at `pixelSize`; none when the mesh does not show it.
struct Span {
    float left = 0, right = 0;
};
inline std::optional<Span> GlyphSpan(const engine::TextMesh& mesh, const engine::FontChain& chain,
                                     char32_t codePoint, int pixelSize, bool bold = false) {
    const engine::Font* face = chain.FaceFor(codePoint, bold);
    if (!face) return std::nullopt;
    const unsigned index = FT_Get_Char_Index(face->face(), codePoint);
    const auto& glyph = engine::GlyphAtlas::Shared().Get(*face, index, pixelSize);
    for (const auto& b : mesh.batches) {
        if (b.atlas != glyph.page) continue;
        for (size_t v = 0; v + 3 < b.vertices.size(); v += 4) {
            if (b.vertices[v].uv == engine::Vec2{glyph.uv.x, glyph.uv.y})
                return Span{b.vertices[v].position.x, b.vertices[v + 1].position.x};
        }
    }
    return std::nullopt;
}

}  // namespace text_test
