/*
 * Draws triangles and rectangles into a small block of memory and checks exactly which pixels
 * changed and to what. Target surrounds the image with a border of marker values, so a write
 * outside the image can be seen instead of corrupting other memory. The tests cover hostile
 * geometry, edges shared between triangles, sampling and blending, and two shortcuts, the
 * rectangle path and the copying of a repeated picture, which are compared with ordinary drawing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/backend/headless/SoftwareRasterizer.h"

namespace engine {
namespace {

// Fills the whole block before anything is drawn, so a border cell with any other value was
// written by the rasterizer.
constexpr uint32_t SENTINEL = 0x5A5A5A5Au;
constexpr uint32_t BLACK = 0xFF000000u;

// Red is in the lowest byte and alpha in the highest, so Rgba(0, 0, 0) equals BLACK. The values
// are not masked: one above 255 would spill into the next channel.
uint32_t Rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 255) {
    return r | g << 8 | b << 16 | a << 24;
}
// Channels count from the low byte: 0 is red, 1 green, 2 blue and 3 alpha.
uint32_t Channel(uint32_t pixel, int i) {
    return pixel >> (8 * i) & 0xFF;
}

// A 40x30 target inside a larger block whose border must never be written.
struct Target {
    // A row of the block is 40 + 2 * 4 = 48 cells long, so the rasterizer has to step by the
    // stride and not by the width.
    static constexpr int W = 40, H = 30, BORDER = 4, STRIDE = W + 2 * BORDER;
    // The inner parentheses matter: in braces the two numbers would become a list of two elements.
    std::vector<uint32_t> block = std::vector<uint32_t>(STRIDE * (H + 2 * BORDER), SENTINEL);
    SoftwareRasterizer raster;

    Target() {
        // The image starts at cell 4 * 48 + 4 = 196. The rasterizer keeps pointing into this
        // block, so a copied Target would still draw into the block of the one it was copied from.
        raster.SetTarget({&block[BORDER * STRIDE + BORDER], W, H, STRIDE});
        raster.Fill({0, 0, W, H}, Color::Black());
    }
    // Takes image coordinates and does not check them; they should stay within 0 to W - 1 and 0 to
    // H - 1.
    uint32_t At(int x, int y) const { return block[(y + BORDER) * STRIDE + x + BORDER]; }
    bool BorderUntouched() const {
        for (int y = 0; y < H + 2 * BORDER; ++y) {
            for (int x = 0; x < STRIDE; ++x) {
                const bool inside = x >= BORDER && x < BORDER + W && y >= BORDER && y < BORDER + H;
                if (!inside && block[y * STRIDE + x] != SENTINEL) return false;
            }
        }
        return true;
    }
    int CountNot(uint32_t value) const {
        int n = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) n += At(x, y) != value;
        return n;
    }
    // The texture corners are fixed, so with a texture the colours vary over the triangle; without
    // one it is drawn in the plain colour.
    void Triangle(Vec2 a, Vec2 b, Vec2 c, Color color, const PixelBuffer* texture = nullptr) {
        const RenderVertex v[3] = {{a, color, {0, 0}}, {b, color, {1, 0}}, {c, color, {1, 1}}};
        const int idx[3] = {0, 1, 2};
        raster.DrawTriangles(texture, v, idx);
    }
    // A quad from its top-left corner, clockwise, as the render devices send one.
    void Quad(Rect r, Color color, const PixelBuffer* texture = nullptr, Rect uv = {0, 0, 1, 1}) {
        const RenderVertex v[4] = {
            {{r.x, r.y}, color, {uv.x, uv.y}},
            {{r.x + r.width, r.y}, color, {uv.x + uv.width, uv.y}},
            {{r.x + r.width, r.y + r.height}, color, {uv.x + uv.width, uv.y + uv.height}},
            {{r.x, r.y + r.height}, color, {uv.x, uv.y + uv.height}},
        };
        // Two triangles sharing the diagonal from corner 0 to corner 2, sent in a single call.
        // That is the form the rectangle path recognises; the same triangles sent separately are
        // drawn as triangles.
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        raster.DrawTriangles(texture, v, idx);
    }
};

struct Image {
    // Declared before the buffer because members are initialised in this order and the buffer
    // takes its pointer from here. A copy of an Image would still point at the original's pixels.
    std::vector<uint32_t> pixels;
    PixelBuffer buffer;
    Image(int w, int h, std::vector<uint32_t> p) : pixels(std::move(p)), buffer{pixels.data(), w, h, w} {}
};

TEST(SoftwareRasterizer, BadGeometryNeverWritesOutsideTheTargetOrTheClip) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Image texture(2, 2, {Rgba(255, 0, 0), Rgba(0, 255, 0), Rgba(0, 0, 255), Rgba(255, 255, 255)});
    struct Case {
        const char* what;
        Vec2 a, b, c;
        int expectWritten;  // -1: some but not all
    };
    for (const Case& c : {
             Case{"covering everything from far away",
                  {-1e9f, -1e9f},
                  {1e9f, -1e9f},
                  {0, 1e9f},
                  Target::W * Target::H},
             Case{"at the edge of float", {-3e38f, -3e38f}, {3e38f, -3e38f}, {0, 3e38f}, -1},
             Case{"a sliver from far off into the image", {-1e7f, 15}, {20, 14}, {20, 16}, -1},
             Case{"wholly off to one side", {1e6f, 0}, {1e6f + 10, 0}, {1e6f, 10}, 0},
             Case{"a point", {5, 5}, {5, 5}, {5, 5}, 0},
             Case{"a line", {0, 0}, {20, 20}, {40, 40}, 0},
             Case{"not a number", {nan, 0}, {20, 0}, {20, 20}, 0},
             Case{"infinite", {-inf, 0}, {20, 0}, {20, 20}, 0},
         }) {
        // Every shape is drawn both plain and textured, each time on a fresh target. The casts
        // give both list entries one type.
        for (const PixelBuffer* t :
             {static_cast<const PixelBuffer*>(nullptr), static_cast<const PixelBuffer*>(&texture.buffer)}) {
            Target target;
            // Wider than the image on every side, so the rasterizer has to cut the clip down to
            // the target itself.
            target.raster.SetClip({-100, -100, 1000, 1000});  // held to the target
            target.Triangle(c.a, c.b, c.c, Color::White(), t);
            EXPECT_TRUE(target.BorderUntouched()) << c.what;
            // Counts inside the image only; writes outside it are caught by the border check.
            const int written = target.CountNot(BLACK);
            if (c.expectWritten < 0) {
                EXPECT_GT(written, 0) << c.what;
            } else {
                EXPECT_EQ(written, c.expectWritten) << c.what;
            }
        }
    }
    Target clipped;
    // The four numbers are left, top, right and bottom edges, not a size: the area is 10 wide and
    // 5 high, which gives the count of 50 below. As the whole image is counted, that number also
    // shows that nothing outside the clip was touched.
    clipped.raster.SetClip({10, 10, 20, 15});
    clipped.Triangle({-1e9f, -1e9f}, {1e9f, -1e9f}, {0, 1e9f}, Color::White(), &texture.buffer);
    clipped.Quad({-1e9f, -1e9f, 2e9f, 2e9f}, Color::White(), &texture.buffer);
    EXPECT_EQ(clipped.CountNot(BLACK), 10 * 5);
    EXPECT_TRUE(clipped.BorderUntouched());
}

TEST(SoftwareRasterizer, TrianglesSharingAnEdgeCoverEachPixelOnce) {
    // Half-transparent white over black: a pixel drawn twice comes out brighter, a gap stays black.
    Target target;
    const Color half = Color::White().WithAlpha(0.5f);
    // A fan around an off-grid centre, edges at every angle, corners on and off pixel centres.
    const Vec2 centre{20.3f, 14.5f};
    // The fan has a radius of 12.5 around y = 14.5, so it starts at y = 2, just below the two
    // rectangles, and the shapes never overlap.
    const int steps = 13;
    for (int i = 0; i < steps; ++i) {
        const float a0 = 2 * 3.14159265f * i / steps, a1 = 2 * 3.14159265f * (i + 1) / steps;
        target.Triangle(centre, centre + Vec2{std::cos(a0), std::sin(a0)} * 12.5f,
                        centre + Vec2{std::cos(a1), std::sin(a1)} * 12.5f, half);
    }
    // Two rectangles meeting at x = 10.5 (a pixel centre), drawn as one rectangle each.
    target.Quad({0, 0, 10.5f, 2}, half);
    // The centres of pixel column 10 lie exactly on the shared edge. They must belong to one
    // rectangle only: drawn by both they would be too bright, drawn by neither they would stay
    // black.
    target.Quad({10.5f, 0, 9.5f, 2}, half);
    const uint32_t once = Rgba(128, 128, 128);
    int covered = 0;
    for (int y = 0; y < Target::H; ++y) {
        for (int x = 0; x < Target::W; ++x) {
            const uint32_t p = target.At(x, y);
            ASSERT_TRUE(p == BLACK || p == once) << x << "," << y << ": " << std::hex << p;
            covered += p == once;
        }
    }
    // The area of a regular polygon with 13 sides, about 472. With the 40 pixels of the rectangles
    // some 512 are expected; the tolerance is there because counting pixel centres only
    // approximates an area with slanted edges.
    const float fanArea = steps * 0.5f * 12.5f * 12.5f * std::sin(2 * 3.14159265f / steps);
    EXPECT_NEAR(covered, fanArea + 2 * 20, 12);
    for (int x = 0; x < 20; ++x) EXPECT_EQ(target.At(x, 1), once) << x;
    // The rectangles end at x = 20 and the centre of this pixel is at 20.5, so it is not covered.
    EXPECT_EQ(target.At(20, 1), BLACK);
}

TEST(SoftwareRasterizer, SamplesBilinearlyAndModulatesAndBlends) {
    // A black and a white texel stretched over four pixels: texel centres fall on pixels 0.5 and 2.5.
    Image ramp(2, 1, {Rgba(0, 0, 0), Rgba(255, 255, 255)});
    Target target;
    target.Quad({0, 0, 4, 1}, Color::White(), &ramp.buffer);
    // Pixel 1 has its centre at 1.5, which is 0.75 of a texel and a quarter of the way from the
    // first texel centre to the second: 255 * 0.25 = 63.75, stored as 63. The outer pixels lie
    // beyond the texel centres and take the edge texel unmixed.
    const uint32_t expected[4] = {0, 63, 191, 255};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Channel(target.At(x, 0), 0), expected[x]) << x;

    // Colour multiplies the texel; alpha mixes with what is under it, and the target stays opaque.
    Image white(1, 1, {Rgba(255, 255, 255)});
    target.raster.Fill({0, 2, 4, 3}, Color{0, 0, 1});
    target.Quad({0, 2, 4, 1}, Color{1, 0.5f, 0, 0.25f}, &white.buffer);
    // At alpha 0.25 red becomes 255 * 0.25 = 63.75, rounded to 64, green is half of that at 32,
    // and the blue below keeps three quarters, 191.
    const uint32_t p = target.At(1, 2);
    EXPECT_EQ(Channel(p, 0), 64u);
    EXPECT_EQ(Channel(p, 1), 32u);
    EXPECT_EQ(Channel(p, 2), 191u);
    EXPECT_EQ(Channel(p, 3), 255u);

    // Texels with no alpha leave the pixel as it was.
    Image clear(1, 1, {Rgba(255, 0, 0, 0)});
    target.Quad({0, 2, 4, 1}, Color::White(), &clear.buffer);
    EXPECT_EQ(target.At(1, 2), p);
}

TEST(SoftwareRasterizer, TheRectanglePathDrawsWhatItsTrianglesWould) {
    // A texture with detail in both directions, mirrored and scaled by odd factors.
    std::vector<uint32_t> pixels;
    // The factors keep each channel within 255: the largest are 6 * 40 = 240 for red, 4 * 60 = 240
    // for green and 150 + 6 * 15 = 240 for alpha.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) pixels.push_back(Rgba(x * 40, y * 60, (x * y * 23) % 256, 150 + x * 15));
    Image texture(7, 5, pixels);
    const Rect placed{3.3f, 2.7f, 29.6f, 21.2f};
    const Rect uv{0.9f, 0.1f, -0.8f, 0.85f};  // mirrored in x
    const Color tint{0.9f, 0.7f, 1.0f, 0.8f};

    Target fast, slow;
    fast.Quad(placed, tint, &texture.buffer, uv);
    EXPECT_EQ(fast.raster.RectanglesDrawn(), 1u);
    EXPECT_EQ(fast.raster.TrianglesDrawn(), 0u);
    // The same two triangles handed over one at a time take the general path.
    const RenderVertex v[4] = {
        {{placed.x, placed.y}, tint, {uv.x, uv.y}},
        {{placed.x + placed.width, placed.y}, tint, {uv.x + uv.width, uv.y}},
        {{placed.x + placed.width, placed.y + placed.height}, tint, {uv.x + uv.width, uv.y + uv.height}},
        {{placed.x, placed.y + placed.height}, tint, {uv.x, uv.y + uv.height}},
    };
    const int first[3] = {0, 1, 2}, second[3] = {0, 2, 3};
    slow.raster.DrawTriangles(&texture.buffer, v, first);
    slow.raster.DrawTriangles(&texture.buffer, v, second);
    EXPECT_EQ(slow.raster.RectanglesDrawn(), 0u);
    EXPECT_EQ(slow.raster.TrianglesDrawn(), 2u);
    int covered = 0;
    for (int y = 0; y < Target::H; ++y) {
        for (int x = 0; x < Target::W; ++x) {
            const uint32_t a = fast.At(x, y), b = slow.At(x, y);
            // Coverage must match exactly, while the colours may differ by up to 2 per channel,
            // since the two paths need not round alike.
            ASSERT_EQ(a == BLACK, b == BLACK) << x << "," << y;
            covered += a != BLACK;
            for (int c = 0; c < 4; ++c) {
                ASSERT_NEAR(int(Channel(a, c)), int(Channel(b, c)), 2) << x << "," << y << " channel " << c;
            }
        }
    }
    // Covered pixels are recognised by not being black, so the picture and tint must not blend to
    // pure black anywhere.
    EXPECT_EQ(covered, 30 * 21);  // pixel centres 3.5 .. 32.5 and 3.5 .. 23.5
}

// A large opaque picture drawn again as it was is copied from last time; a
// changed picture, a changed place or a see-through picture is sampled afresh,
// and every one comes out as sampling it would.
TEST(SoftwareRasterizer, ALargeOpaquePictureDrawnAgainAsItWasIsCopied) {
    Image picture(2, 2, {Rgba(255, 0, 0), Rgba(0, 255, 0), Rgba(0, 0, 255), Rgba(255, 255, 255)});
    // The identity tells one picture from another and the version one state of its pixels from the
    // next, so each picture used here gets its own identity.
    picture.buffer.identity = 7;
    Image glass(2, 2, {Rgba(255, 0, 0, 128), Rgba(0, 255, 0), Rgba(0, 0, 255), Rgba(255, 255, 255)});
    glass.buffer.identity = 8;
    const Rect whole{0, 0, Target::W, Target::H};
    // Draws on a new target that has nothing to repeat, so its block is the sampled result to
    // compare with. The comparison takes in the border as well.
    auto drawn = [&](const Image& image, Rect where, Color under) {
        Target fresh;
        fresh.raster.Fill({0, 0, Target::W, Target::H}, under);
        fresh.Quad(where, Color::White(), &image.buffer);
        return fresh.block;
    };

    Target t;
    t.Quad(whole, Color::White(), &picture.buffer);
    EXPECT_EQ(t.raster.RectanglesRepeated(), 0u);
    // Wiped between the draws, so an equal result has to have been written again and cannot be
    // left over from the first draw.
    t.raster.Fill({0, 0, Target::W, Target::H}, Color::Black());
    t.Quad(whole, Color::White(), &picture.buffer);
    EXPECT_EQ(t.raster.RectanglesRepeated(), 1u);
    EXPECT_EQ(t.raster.PixelsRepeated(), uint64_t(Target::W * Target::H));
    EXPECT_EQ(t.block, drawn(picture, whole, Color::Black()));

    picture.pixels[0] = Rgba(9, 9, 9);
    // The pixels are changed in place, so address, size and identity all stay the same; the
    // version is what tells the rasterizer that its kept copy is out of date.
    ++picture.buffer.version;
    t.Quad(whole, Color::White(), &picture.buffer);
    EXPECT_EQ(t.raster.RectanglesRepeated(), 1u) << "the picture changed";
    EXPECT_EQ(t.block, drawn(picture, whole, Color::Black()));

    // Half a pixel to the right is enough to make every sample fall elsewhere, so the kept pixels
    // no longer fit.
    const Rect moved{0.5f, 0, Target::W, Target::H};
    t.Quad(moved, Color::White(), &picture.buffer);
    EXPECT_EQ(t.raster.RectanglesRepeated(), 1u) << "drawn somewhere else";

    // One texel of the glass has alpha 128, so its result depends on what is below. The second
    // pass draws the same picture in the same place over another colour, where a copy of the first
    // result would be wrong.
    for (Color under : {Color::Black(), Color{0.8f, 0.1f, 0.1f, 1}}) {
        t.raster.Fill({0, 0, Target::W, Target::H}, under);
        t.Quad(whole, Color::White(), &glass.buffer);
        EXPECT_EQ(t.block, drawn(glass, whole, under)) << "what shows through it changed";
    }
    // Still the single repeat from the opaque picture: neither pass over the glass was answered by
    // a copy.
    EXPECT_EQ(t.raster.RectanglesRepeated(), 1u);
    EXPECT_TRUE(t.BorderUntouched());
}

}  // namespace
}  // namespace engine
