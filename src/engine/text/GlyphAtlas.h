#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Font;
class Texture;

// Glyph images shared by every label: FreeType rasterises each glyph once per
// face, pixel size and outline width into RGBA pages (white, coverage in
// alpha, so the vertex colour tints them), packed on shelves. A full page
// opens a new one; pages live as long as the atlas.
class GlyphAtlas {
public:
    static constexpr int PAGE_SIZE = 1024;  // pixels, square

    // Where one rasterised glyph sits on its page, and how it sits on the pen.
    struct Glyph {
        const Texture* page = nullptr;  // null: nothing to draw (a space, or no room)
        Rect uv;                        // region of the page, 0..1 from its top-left
        int left = 0;                   // pixels from the pen to the image's left edge
        int top = 0;                    // pixels from the baseline up to the image's top edge
        int width = 0;
        int height = 0;
    };

    // The one the text layout draws from.
    static GlyphAtlas& Shared();

    GlyphAtlas() = default;
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Glyph `glyphIndex` of `font` at `pixelSize`, or its outline `outline`
    // pixels wide when outline > 0 (the stroke around the glyph and the glyph
    // itself). Rasterised on first use.
    const Glyph& Get(const Font& font, uint32_t glyphIndex, int pixelSize, int outline = 0);

    size_t PageCount() const { return _pages.size(); }
    const Texture* Page(size_t index) const { return _pages[index].texture.get(); }
    // How many glyph images have been rasterised so far (each key once).
    uint64_t RasterisedCount() const { return _rasterised; }

private:
    struct Key {
        uint64_t font;
        uint32_t glyph;
        uint16_t pixelSize;
        uint16_t outline;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Shelf {
        int y = 0;
        int height = 0;
        int x = 0;  // next free column
    };
    struct PageState {
        std::shared_ptr<Texture> texture;
        std::vector<Shelf> shelves;
        int bottom = 0;  // first row no shelf holds
    };

    Glyph Rasterise(const Font& font, uint32_t glyphIndex, int pixelSize, int outline);
    // A free rectangle of width x height on some page: the page index and its top-left corner.
    bool Allocate(int width, int height, size_t& page, int& x, int& y);
    PageState& AddPage();

    std::unordered_map<Key, Glyph, KeyHash> _glyphs;
    std::vector<PageState> _pages;
    uint64_t _rasterised = 0;
    void* _stroker = nullptr;  // FT_Stroker, made on the first outline
};

}  // namespace engine
