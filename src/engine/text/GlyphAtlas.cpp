#include "engine/text/GlyphAtlas.h"

#include <SDL2/SDL.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/text/Font.h"

namespace engine {
namespace {

// Clear pixels between neighbours, so linear filtering never bleeds one glyph into the next.
constexpr int PADDING = 1;
// A glyph joins a shelf only if it is not much lower than the shelf, so short
// glyphs do not waste the height of tall ones.
constexpr float SHELF_FILL = 0.7f;
// Outline widths beyond this are clamped (pixels); they would only be blobs.
constexpr int MAX_OUTLINE = 64;

}  // namespace

size_t GlyphAtlas::KeyHash::operator()(const Key& k) const {
    uint64_t h = k.font * 0x9E3779B97F4A7C15ull;
    h ^= (static_cast<uint64_t>(k.glyph) << 32) | (static_cast<uint64_t>(k.pixelSize) << 16) | k.outline;
    h *= 0xBF58476D1CE4E5B9ull;
    return static_cast<size_t>(h ^ (h >> 31));
}

GlyphAtlas& GlyphAtlas::Shared() {
    static GlyphAtlas atlas;
    return atlas;
}

GlyphAtlas::~GlyphAtlas() {
    if (_stroker) FT_Stroker_Done(static_cast<FT_Stroker>(_stroker));
}

const GlyphAtlas::Glyph& GlyphAtlas::Get(const Font& font, uint32_t glyphIndex, int pixelSize, int outline) {
    pixelSize = std::clamp(pixelSize, 1, 0xFFFF);
    outline = std::clamp(outline, 0, MAX_OUTLINE);
    const Key key{font.InstanceId(), glyphIndex, static_cast<uint16_t>(pixelSize),
                  static_cast<uint16_t>(outline)};
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second;
    return _glyphs.emplace(key, Rasterise(font, glyphIndex, pixelSize, outline)).first->second;
}

GlyphAtlas::PageState& GlyphAtlas::AddPage() {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, PAGE_SIZE, PAGE_SIZE, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface) {
        // White everywhere, clear: a glyph only writes its coverage into alpha.
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 255, 255, 0));
    }
    PageState page;
    page.texture = std::make_shared<Texture>(surface);
    page.texture->SetName("GlyphAtlas page " + std::to_string(_pages.size()));
    _pages.push_back(std::move(page));
    return _pages.back();
}

bool GlyphAtlas::Allocate(int width, int height, size_t& pageIndex, int& x, int& y) {
    const int w = width + PADDING, h = height + PADDING;
    if (w > PAGE_SIZE || h > PAGE_SIZE) return false;
    // Only the newest page has room worth looking for: older ones filled up.
    if (_pages.empty()) AddPage();
    for (int attempt = 0; attempt < 2; ++attempt) {
        PageState& page = _pages.back();
        pageIndex = _pages.size() - 1;
        for (Shelf& shelf : page.shelves) {
            if (h <= shelf.height && h >= shelf.height * SHELF_FILL && shelf.x + w <= PAGE_SIZE) {
                x = shelf.x;
                y = shelf.y;
                shelf.x += w;
                return true;
            }
        }
        if (page.bottom + h <= PAGE_SIZE) {
            page.shelves.push_back({page.bottom, h, w});
            x = 0;
            y = page.bottom;
            page.bottom += h;
            return true;
        }
        AddPage();
    }
    return false;
}

GlyphAtlas::Glyph GlyphAtlas::Rasterise(const Font& font, uint32_t glyphIndex, int pixelSize, int outline) {
    Glyph out;
    FT_Face face = font.face();
    if (!face || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return out;
    // Light hinting only moves points vertically, so the advances HarfBuzz
    // measured unhinted still match what is drawn.
    if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) return out;
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(face->glyph, &glyph) != 0) return out;
    if (outline > 0 && glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (!_stroker) {
            FT_Stroker stroker = nullptr;
            if (FT_Stroker_New(face->glyph->library, &stroker) == 0) _stroker = stroker;
        }
        if (_stroker) {
            FT_Stroker_Set(static_cast<FT_Stroker>(_stroker), outline * 64, FT_STROKER_LINECAP_ROUND,
                           FT_STROKER_LINEJOIN_ROUND, 0);
            // The outer border only: it encloses the glyph, so fill drawn on top covers the inside.
            FT_Glyph_StrokeBorder(&glyph, static_cast<FT_Stroker>(_stroker), 0, 1);
        }
    }
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
        FT_Done_Glyph(glyph);
        return out;
    }
    auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
    const FT_Bitmap& bitmap = bitmapGlyph->bitmap;
    ++_rasterised;
    out.left = bitmapGlyph->left;
    out.top = bitmapGlyph->top;
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    if (out.width > 0 && out.height > 0 && bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
        size_t pageIndex = 0;
        int x = 0, y = 0;
        if (Allocate(out.width, out.height, pageIndex, x, y)) {
            PageState& page = _pages[pageIndex];
            SDL_Surface* surface = page.texture->surface();
            if (surface) {
                for (int row = 0; row < out.height; ++row) {
                    const uint8_t* src = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
                    auto* dst = static_cast<uint8_t*>(surface->pixels) +
                                static_cast<size_t>(y + row) * surface->pitch + static_cast<size_t>(x) * 4;
                    for (int col = 0; col < out.width; ++col) dst[col * 4 + 3] = src[col];
                }
                page.texture->MarkChanged();
                out.page = page.texture.get();
                const float size = static_cast<float>(PAGE_SIZE);
                out.uv = {x / size, y / size, out.width / size, out.height / size};
            }
        } else {
            Log::Warning(font.Name() + ": glyph " + std::to_string(glyphIndex) + " at " +
                         std::to_string(pixelSize) + " px does not fit a glyph atlas page; it is not drawn");
        }
    }
    FT_Done_Glyph(glyph);
    return out;
}

}  // namespace engine
