#include "engine/render/SpriteAtlasBuilder.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "engine/render/ImageSize.h"
#include "engine/render/PixelPage.h"
#include "engine/render/SpriteAtlasIndex.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

SurfacePtr Rgba(SDL_Surface* surface) {
    if (surface && surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        surface = converted;
    }
    return SurfacePtr(surface, &SDL_FreeSurface);
}

struct Packed {
    std::string name;
    SurfacePtr pixels{nullptr, &SDL_FreeSurface};
    SpriteAtlasIndex::Image image;
};

// The SVG as the game's Texture::LoadFile decodes it, at `density` times its size.
bool Rasterise(const fs::path& file, int density, Packed& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        error = file.string() + ": cannot be read";
        return false;
    }
    if (!ImageSizeWithinLimits(file, error)) {
        error = file.string() + ": " + error;
        return false;
    }
    SurfacePtr base = Rgba(IMG_Load(file.string().c_str()));
    if (!base || base->w <= 0 || base->h <= 0) {
        error = file.string() + ": not a readable image (" + IMG_GetError() + ")";
        return false;
    }
    out.name = file.stem().string();
    out.image.width = base->w;
    out.image.height = base->h;
    out.image.bytes = bytes.size();
    out.image.hash = SpriteAtlasIndex::Hash(bytes);
    if (density == 1) {
        out.pixels = std::move(base);
        return true;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    out.pixels = Rgba(IMG_LoadSizedSVG_RW(rw, base->w * density, base->h * density));
    SDL_RWclose(rw);
    if (!out.pixels) {
        error = file.string() + ": cannot be rasterised at " + std::to_string(density) + "x (" +
                IMG_GetError() + ")";
        return false;
    }
    return true;
}

int PowerOfTwoAtLeast(int n) {
    int p = 1;
    while (p < n) p *= 2;
    return p;
}

// Rows of images, tallest first, filling pages `width` wide left to right and
// top to bottom. Pages come out a power of two on each side: texture
// coordinates (page pixel / page size) are then exact in floating point, so a
// sprite samples the very pixels it did from a texture of its own.
std::vector<SpriteAtlasIndex::Page> PackRows(std::vector<Packed*>& images, int width, int maxSide,
                                             const std::string& stem, size_t firstPage) {
    constexpr int E = SpriteAtlasIndex::EXTRUDE;
    std::vector<SpriteAtlasIndex::Page> pages;
    int x = 0, y = 0, rowHeight = 0;
    auto newPage = [&] {
        pages.push_back({stem + "-" + std::to_string(firstPage + pages.size()) + PixelPage::EXTENSION, 0, 0});
        x = y = rowHeight = 0;
    };
    for (Packed* p : images) {
        const int w = p->pixels->w + 2 * E, h = p->pixels->h + 2 * E;
        if (pages.empty()) newPage();
        if (x > 0 && x + w > width) {  // next row
            y += rowHeight;
            x = rowHeight = 0;
        }
        if (y > 0 && y + h > maxSide) newPage();
        p->image.page = static_cast<int>(firstPage + pages.size() - 1);
        p->image.rect = {float(x + E), float(y + E), float(p->pixels->w), float(p->pixels->h)};
        SpriteAtlasIndex::Page& page = pages.back();
        page.width = std::max(page.width, PowerOfTwoAtLeast(x + w));
        page.height = std::max(page.height, PowerOfTwoAtLeast(y + h));
        x += w;
        rowHeight = std::max(rowHeight, h);
    }
    return pages;
}

// An image of more than half a page gets a page of its own at its own size:
// coordinates 0..1 are exact at any size, and a power of two would nearly
// double a full-screen background. The rest share pages of whichever width
// wastes the least.
std::vector<SpriteAtlasIndex::Page> Pack(std::vector<Packed>& images, int maxSide, const std::string& stem) {
    std::sort(images.begin(), images.end(), [](const Packed& a, const Packed& b) {
        if (a.pixels->h != b.pixels->h) return a.pixels->h > b.pixels->h;
        return a.name < b.name;
    });
    std::vector<SpriteAtlasIndex::Page> pages;
    std::vector<Packed*> shared;
    for (Packed& p : images) {
        if (p.pixels->w * 2 <= maxSide && p.pixels->h * 2 <= maxSide) {
            shared.push_back(&p);
            continue;
        }
        p.image.page = static_cast<int>(pages.size());
        p.image.rect = {0, 0, float(p.pixels->w), float(p.pixels->h)};
        pages.push_back(
            {stem + "-" + std::to_string(pages.size()) + PixelPage::EXTENSION, p.pixels->w, p.pixels->h});
    }
    if (shared.empty()) return pages;
    int bestWidth = maxSide;
    double bestArea = -1;
    for (int width = 64; width <= maxSide; width *= 2) {
        double area = 0;
        for (const auto& page : PackRows(shared, width, maxSide, stem, pages.size()))
            area += double(page.width) * page.height;
        if (bestArea < 0 || area < bestArea) {
            bestArea = area;
            bestWidth = width;
        }
    }
    for (auto& page : PackRows(shared, bestWidth, maxSide, stem, pages.size()))
        pages.push_back(std::move(page));
    return pages;
}

// Copies the image into the page and repeats its outermost pixels EXTRUDE times around it.
void Place(SDL_Surface* page, const Packed& p) {
    constexpr int E = SpriteAtlasIndex::EXTRUDE;
    const int x0 = static_cast<int>(p.image.rect.x), y0 = static_cast<int>(p.image.rect.y);
    const int w = p.pixels->w, h = p.pixels->h;
    auto src = [&](int x, int y) {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(p.pixels->pixels) +
                                               y * p.pixels->pitch)[x];
    };
    // An image alone on its page has no room around it, and needs none.
    for (int y = std::max(-E, -y0); y < std::min(h + E, page->h - y0); ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(page->pixels) + (y0 + y) * page->pitch);
        for (int x = std::max(-E, -x0); x < std::min(w + E, page->w - x0); ++x) row[x0 + x] = src(x, y);
    }
}

}  // namespace

bool BuildSpriteAtlas(const std::vector<fs::path>& svgs, int density, const fs::path& out, std::string& error,
                      int maxPageSide) {
    std::vector<Packed> images;
    for (const fs::path& file : svgs) {
        Packed p;
        if (!Rasterise(file, density, p, error)) return false;
        images.push_back(std::move(p));
    }
    SpriteAtlasIndex atlas;
    atlas.density = density;
    atlas.pages = Pack(images, maxPageSide, out.filename().string());
    for (size_t i = 0; i < atlas.pages.size(); ++i) {
        const SpriteAtlasIndex::Page& page = atlas.pages[i];
        SurfacePtr pixels(
            SDL_CreateRGBSurfaceWithFormat(0, page.width, page.height, 32, SDL_PIXELFORMAT_RGBA32),
            &SDL_FreeSurface);
        if (!pixels) {
            error = out.string() + ": no memory for a " + std::to_string(page.width) + "x" +
                    std::to_string(page.height) + " page";
            return false;
        }
        std::memset(pixels->pixels, 0, static_cast<size_t>(pixels->pitch) * page.height);
        for (const Packed& p : images) {
            if (p.image.page == static_cast<int>(i)) Place(pixels.get(), p);
        }
        const fs::path file = out.parent_path() / page.file;
        if (!PixelPage::Write(*pixels, file, error)) return false;
    }
    // Pages left from a build when the folder needed more of them, and PNG
    // pages from builds before pages had a format of their own.
    for (size_t i = 0;; ++i) {
        std::error_code ec;
        const std::string page = out.string() + "-" + std::to_string(i);
        const bool png = fs::remove(page + ".png", ec);
        const bool stale = i >= atlas.pages.size() && fs::remove(page + PixelPage::EXTENSION, ec);
        if (i >= atlas.pages.size() && !png && !stale) break;
    }
    for (Packed& p : images) atlas.images.emplace(p.name, p.image);
    const fs::path index = out.string() + ".atlas";
    std::ofstream file(index, std::ios::binary | std::ios::trunc);
    file << atlas.ToJson() << "\n";
    if (!file.flush()) {
        error = index.string() + ": cannot be written";
        return false;
    }
    return true;
}

}  // namespace engine
