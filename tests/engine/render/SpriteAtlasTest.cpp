// Sprite atlases: SVGs packed at build time must draw exactly as the SVGs
// rasterised at load did, keep their sizes at either density, and give way
// to the SVG itself wherever no atlas holds it as it is now.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/assets/ResourceStore.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteAtlasBuilder.h"
#include "engine/render/Texture.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::Sprite;
using engine::Texture;

// Shapes with soft, coloured edges, so a pixel out of place shows.
const char* const DISC =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="30" viewBox="0 0 40 30">)"
    R"(<ellipse cx="20" cy="15" rx="18.5" ry="13.2" fill="#d04020"/></svg>)";
// The outer rectangle fills the image to its border, so the pixels repeated around it on a page
// are coloured ones. The inner one runs from 3.5 to 60.5 and 2.5 to 9.5, so its edges cross pixels
// halfway and give blended colours.
const char* const BAR =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="12" viewBox="0 0 64 12">)"
    R"(<rect x="0" y="0" width="64" height="12" fill="#2060c0"/><rect x="3.5" y="2.5" width="57" height="7" )"
    R"(fill="#f0e080"/></svg>)";

// Replaces a file that is already there, so the tests also use it to edit an SVG or damage an
// atlas. The stream is a temporary and closes at the end of its statement, so the file is complete
// when this returns.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A resource folder with two SVGs, and beside it the atlases built from them.
struct AtlasFolders {
    // Must stay the first member: the two paths below are initialised from it, and members are
    // initialised in the order they are declared.
    testing_support::TempFolder temp;
    fs::path resources = fs::path(temp.Path()) / "resources";
    fs::path generated = fs::path(temp.Path()) / "generated";

    // Packs the same two SVGs once for each density. A failed build is only recorded, because a
    // constructor cannot use gtest's fatal assertions.
    AtlasFolders() {
        Write(resources / "Sprites/Test/Disc.svg", DISC);
        Write(resources / "Sprites/Test/Bar.svg", BAR);
        for (int density : {1, 2}) {
            // Has no extension: the tests look for the results under this path with ".atlas" added
            // for the index and "-0.page" for the first page.
            const fs::path out = generated / engine::SpriteAtlas::ResourcePathFor("Sprites/Test", density);
            fs::create_directories(out.parent_path());
            std::string error;
            EXPECT_TRUE(engine::BuildSpriteAtlas(
                {resources / "Sprites/Test/Disc.svg", resources / "Sprites/Test/Bar.svg"}, density, out,
                error))
                << error;
        }
    }
    fs::path Page(int density) const {
        return generated / (engine::SpriteAtlas::ResourcePathFor("Sprites/Test", density) + "-0.page");
    }
};

// Loads by file path instead of through a store, which gives the reference that packed pixels are
// held against.
std::shared_ptr<Texture> Rasterised(const fs::path& svg) {
    std::string error;
    auto texture = Texture::LoadFile(svg.string(), error);
    EXPECT_TRUE(texture) << error;
    return texture;
}

TEST(SpriteAtlas, PackedSpritesShareOnePageAndMatchTheirSvgPixelForPixel) {
    AtlasFolders folders;
    // The store needs both roots, the SVGs in one and their atlases in the other. Given the
    // resources alone it has no atlas to use, which is how the next test gets its reference sizes.
    engine::ResourceStore store({folders.resources, folders.generated});
    auto disc = store.Load<Sprite>("Sprites/Test/Disc");
    auto bar = store.Load<Sprite>("Sprites/Test/Bar");
    ASSERT_TRUE(disc && bar);
    EXPECT_EQ(disc->texture, bar->texture) << "both should draw from the folder's one page";
    EXPECT_FALSE(disc->texture->page());

    for (const auto& [sprite, svg] : {std::pair{disc, "Disc.svg"}, std::pair{bar, "Bar.svg"}}) {
        auto direct = Rasterised(folders.resources / "Sprites/Test" / svg);
        // Where the sprite lies on the shared page. Its corner is added to each coordinate below,
        // while the directly drawn texture starts at 0, 0.
        const engine::Rect r = sprite->PixelRect();
        ASSERT_EQ(r.width, direct->width());
        ASSERT_EQ(r.height, direct->height());
        EXPECT_EQ(sprite->Size(), Sprite::WholeImage(direct)->Size());
        int different = 0;
        // Both loops run from -1 up to and including the size, so the 40 x 30 disc has 42 x 32 =
        // 1344 pixels compared.
        for (int y = -1; y <= direct->height(); ++y) {
            for (int x = -1; x <= direct->width(); ++x) {
                // One pixel around: the extrusion repeats the edge, as sampling past a texture's edge would.
                const int ix = std::clamp(x, 0, direct->width() - 1),
                          iy = std::clamp(y, 0, direct->height() - 1);
                // Clamped coordinates: x = -1 expects the colour of column 0, and x = 40 on the
                // disc that of column 39.
                const engine::Color want = direct->GetPixel(ix, iy);
                const engine::Color got = sprite->texture->GetPixel(int(r.x) + x, int(r.y) + y);
                // Counted and checked once after the loops, so a misplaced image gives one failure
                // with a number instead of one per pixel.
                different += !(want.r == got.r && want.g == got.g && want.b == got.b && want.a == got.a);
            }
        }
        EXPECT_EQ(different, 0) << svg;
    }
}

// Loads one authored sprite from the SVG and from the 2x atlas. Pixel values must double while the
// size in world units stays as it was.
TEST(SpriteAtlas, TheDenserSetKeepsSizesBordersAndRectsAsAuthored) {
    AtlasFolders folders;
    // Written after the atlases were built: the packed image is Bar, and this region of it, given
    // in the SVG's own pixels, has to be placed on the page when it is loaded.
    Write(folders.resources / "Sprites/Test/BarSliced.json",
          R"({"type": "Sprite", "texture": "@Sprites/Test/Bar", "rect": [4, 2, 40, 8], "border": [3, 2, 3, 2],
              "pixelsPerUnit": 50})");
    engine::ResourceStore plain({folders.resources});
    engine::ResourceStore dense({folders.resources, folders.generated});
    // Set before the first load, so that everything taken from this store below comes from the 2x
    // set.
    dense.SetImageDensity(2);
    auto want = plain.Load<Sprite>("Sprites/Test/BarSliced");
    auto got = dense.Load<Sprite>("Sprites/Test/BarSliced");
    ASSERT_TRUE(want && got);
    EXPECT_EQ(got->Size(), want->Size());
    // 40 x 8 authored pixels become 80 x 16 on the page. At 50 pixels per unit the sprite is still
    // 0.8 x 0.16 units, as the size check above demands.
    EXPECT_EQ(got->PixelRect().width, 80);
    EXPECT_EQ(got->PixelRect().height, 16);
    EXPECT_EQ(got->border, (engine::SpriteBorder{6, 4, 6, 4}));
    // The rect's corner on the page: the image's place plus twice the authored offset.
    auto whole = dense.Load<Sprite>("Sprites/Test/Bar");
    ASSERT_TRUE(whole);
    EXPECT_EQ(got->texture, whole->texture);
    EXPECT_EQ(got->PixelRect().x, whole->PixelRect().x + 8);
    EXPECT_EQ(got->PixelRect().y, whole->PixelRect().y + 4);
    EXPECT_EQ(whole->PixelRect().width, 128);
    EXPECT_EQ(whole->Size(), plain.Load<Sprite>("Sprites/Test/Bar")->Size());
}

// Each of the three SVGs differs from what was packed in its own way, and each must come out as a
// texture of its own.
TEST(SpriteAtlas, NewEditedOrUnpackedSvgsAreRasterisedAsBefore) {
    AtlasFolders folders;
    // The added line break changes the file but not the picture, so it is the change to the file
    // itself that has to rule out the packed copy.
    Write(folders.resources / "Sprites/Test/Bar.svg", std::string(BAR) + "\n");  // edited after the build
    Write(folders.resources / "Sprites/Test/New.svg", DISC);                     // added after it
    Write(folders.resources / "Sprites/Other/Disc.svg", DISC);                   // a folder never packed
    engine::ResourceStore store({folders.resources, folders.generated});
    for (const char* path : {"Sprites/Test/Bar", "Sprites/Test/New", "Sprites/Other/Disc"}) {
        auto sprite = store.Load<Sprite>(path);
        ASSERT_TRUE(sprite) << path;
        // A rect of zero width stands for the whole image; a packed sprite has a real rect on its
        // page.
        EXPECT_EQ(sprite->rect.width, 0) << path << " should be its own whole texture";
        ASSERT_TRUE(sprite->texture->surface()) << path;
    }
    // Disc shares its atlas with the edited Bar, so one outdated image must not cost the others
    // their place.
    EXPECT_TRUE(store.Load<Sprite>("Sprites/Test/Disc")->rect.width > 0) << "the unchanged one still packed";
}

// The two halves expect different outcomes. With a bad page the sprite keeps its size but has no
// pixels to draw; with a bad index the load falls back to the SVG. Both must log an error that
// names the file.
TEST(SpriteAtlas, DamagedAtlasFilesAreNamedAndTheSvgsStillDraw) {
    AtlasFolders folders;
    const fs::path index =
        folders.generated / (engine::SpriteAtlas::ResourcePathFor("Sprites/Test", 1) + ".atlas");
    // A page that vanished or was damaged after loading: nothing reads it until something draws.
    std::string whole;
    {
        // Read once before the loop, since every case overwrites or removes the file. The braces
        // close the stream before that happens.
        std::ifstream in(folders.Page(1), std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    struct PageDamage {
        const char* what;
        std::string bytes;  // empty: the file is gone
        const char* reason;
    };
    // The last case passes a length of 16 because its literal contains zero bytes; without it the
    // string would end after the first 10.
    for (const PageDamage& damage :
         {PageDamage{"gone", "", "cannot be read"},
          PageDamage{"cut short", whole.substr(0, whole.size() - 9), "is damaged"},
          PageDamage{"a PNG in its place", "\x89PNG\r\n\x1a\n and more", "not an atlas page"},
          PageDamage{"a huge size declared", std::string("KPAGE001\xff\xff\0\0\x10\0\0\0", 16) + "x",
                     "outside what a page may hold"}}) {
        // A new store for each case, so no texture is left over from the one before. From the
        // second case on the page is already missing or damaged here, and the load must succeed
        // all the same.
        engine::ResourceStore store({folders.resources, folders.generated});
        auto sprite = store.Load<Sprite>("Sprites/Test/Disc");
        ASSERT_TRUE(sprite);
        if (damage.bytes.empty()) {
            fs::remove(folders.Page(1));
        } else {
            Write(folders.Page(1), damage.bytes);
        }
        // Started after the load, so the errors looked for below come from asking for the pixels,
        // not from loading the sprite.
        engine::LogCapture log;
        // 40 x 30 pixels at 100 per unit, known although the page cannot be used.
        EXPECT_EQ(sprite->Size(), (engine::Vec2{0.4f, 0.3f}));
        EXPECT_FALSE(sprite->texture->surface()) << damage.what;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Sprites/Test-0.page")) << damage.what;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, damage.reason)) << damage.what;
    }
    // The first text is JSON cut off midway; the second is complete but names a page outside the
    // atlas's folder. The page itself still holds the last damage from above, so a surface here
    // can only come from the SVG.
    for (const char* damage :
         {"{\"density\": 1, \"pages\": [", R"({"density": 1, "pages": [{"file": "../x.png",
                                "size": [4, 4]}], "images": {}})"}) {
        Write(index, damage);
        engine::ResourceStore store({folders.resources, folders.generated});
        // Has to start before the load this time, because the index is read while loading.
        engine::LogCapture log;
        auto sprite = store.Load<Sprite>("Sprites/Test/Disc");
        ASSERT_TRUE(sprite);
        EXPECT_TRUE(sprite->texture->surface()) << "drawn from the SVG";
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Atlases/1x/Sprites/Test.atlas")) << damage;
    }
}

}  // namespace
