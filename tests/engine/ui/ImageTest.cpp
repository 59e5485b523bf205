/*
 * Checks the triangles that images and mesh graphics build, and a few of the pixels they draw. A
 * test places an element in a small scene, sets the graphic's fields and runs one frame, which
 * builds the geometry. The helpers then judge the triangles by total area, by points inside or
 * outside and by the lines their vertices lie on, so most checks do not depend on how the shape is
 * cut up. Later changes to the fields need another frame before they show.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshGraphic.h"
#include "engine/ui/UITestScene.h"

using namespace engine;

namespace {

// A solid white texture, so that the image's colour comes out unchanged in the pixels.
std::shared_ptr<Sprite> SpriteOf(int w, int h, SpriteBorder border = {}, float ppu = 100) {
    auto sprite = Sprite::WholeImage(Texture::Solid(w, h, Color::White()), ppu);
    sprite->border = border;
    return sprite;
}

// Area covered by the image's triangles, and whether a point (element space
// of the canvas, here canvas units) lies in one of them.
float CoveredArea(const Image& image) {
    // Half the cross product of two edges is a triangle's area, and taking it absolute makes the
    // winding irrelevant. Overlapping triangles count twice, so an overlap pushes the total above
    // the expected area.
    const auto& v = image.vertices();
    const auto& i = image.indices();
    float area = 0;
    for (size_t k = 0; k + 2 < i.size(); k += 3) {
        area += std::abs(Vec2::Cross(v[i[k + 1]].position - v[i[k]].position,
                                     v[i[k + 2]].position - v[i[k]].position)) *
                0.5f;
    }
    return area;
}

bool Covers(const Image& image, Vec2 p) {
    const auto& v = image.vertices();
    const auto& i = image.indices();
    for (size_t k = 0; k + 2 < i.size(); k += 3) {
        const Vec2 a = v[i[k]].position, b = v[i[k + 1]].position, c = v[i[k + 2]].position;
        // The point is inside when the three cross products do not differ in sign, whichever way
        // the triangle winds. A point on an edge gives 0, which is neither sign, and counts as
        // covered.
        const float d1 = Vec2::Cross(b - a, p - a), d2 = Vec2::Cross(c - b, p - b),
                    d3 = Vec2::Cross(a - c, p - c);
        const bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos)) return true;
    }
    return false;
}

// The distinct x (or y) positions of the vertices, sorted.
std::vector<float> Lines(const Image& image, bool x) {
    // Positions within a thousandth of each other count as one line, so vertices shared between
    // pieces appear once. Sorting frees the result from the order of the vertices.
    std::vector<float> out;
    for (const RenderVertex& v : image.vertices()) {
        const float c = x ? v.position.x : v.position.y;
        if (std::none_of(out.begin(), out.end(), [c](float o) { return std::abs(o - c) < 1e-3f; }))
            out.push_back(c);
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

TEST(ImageTest, SlicedCornersKeepTheirSizeWhateverTheRectangle) {
    struct Case {
        const char* what;
        Vec2 size;
        float ppu, multiplier;
        std::vector<float> xs, ys;  // canvas units, the element at (100, 100)
    };
    // A 16-pixel border at 100 pixels per unit takes 16 canvas units, so the lines are 100, 116,
    // 484 and 500. Doubling the density or the multiplier halves that to 8. In the 20-unit panel
    // the two borders would need 32, so both shrink to 10 and meet at 110, while the vertical
    // borders keep their 8.
    const Case cases[] = {
        {"wide panel", {400, 200}, 100, 1, {100, 116, 484, 500}, {100, 108, 292, 300}},
        {"small panel, same corners", {100, 60}, 100, 1, {100, 116, 184, 200}, {100, 108, 152, 160}},
        {"denser sprite, smaller corners", {400, 200}, 200, 1, {100, 108, 492, 500}, {100, 104, 296, 300}},
        {"multiplier halves them", {400, 200}, 100, 2, {100, 108, 492, 500}, {100, 104, 296, 300}},
        {"too narrow: corners meet in the middle", {20, 200}, 100, 1, {100, 110, 120}, {100, 108, 292, 300}},
    };
    for (const Case& c : cases) {
        ui_test::UIScene scene;
        auto* image = scene.Element("Panel", {100, 100}, c.size)->AddComponent<Image>();
        image->sprite = SpriteOf(64, 32, {16, 8, 16, 8}, c.ppu);
        image->type = Image::Type::Sliced;
        image->pixelsPerUnitMultiplier = c.multiplier;
        scene.app.RunFrames(1);
        EXPECT_EQ(Lines(*image, true), c.xs) << c.what;
        EXPECT_EQ(Lines(*image, false), c.ys) << c.what;
        // The total equals the whole rectangle, so the middle piece is drawn along with the
        // borders.
        EXPECT_NEAR(CoveredArea(*image), c.size.x * c.size.y, 1e-2f) << c.what;
    }
    // The corner pieces show the sprite's corners: a quarter of the 64-pixel width.
    ui_test::UIScene scene;
    auto* image = scene.Element("Panel", {0, 0}, {400, 200})->AddComponent<Image>();
    image->sprite = SpriteOf(64, 32, {16, 8, 16, 8});
    image->type = Image::Type::Sliced;
    scene.app.RunFrames(1);
    // The vertices run in rows of four: 1 and 2 are the inner columns of the first row and 4
    // starts the second. The borders fall at 16/64 and 48/64 across and at 8/32 down.
    EXPECT_FLOAT_EQ(image->vertices()[1].uv.x, 0.25f);
    EXPECT_FLOAT_EQ(image->vertices()[2].uv.x, 0.75f);
    EXPECT_FLOAT_EQ(image->vertices()[4].uv.y, 0.25f);
}

TEST(ImageTest, FilledShowsTheFilledPartOnly) {
    using M = Image::FillMethod;
    struct Case {
        const char* what;
        M method;
        int origin;
        float amount;
        bool clockwise;
        Vec2 inside, outside;  // 0..1 of the 200x200 rectangle, from its top-left
    };
    // Each case has a point that must be covered and one that must not, because area alone cannot
    // tell left from right or clockwise from anticlockwise. An eighth from the top sweeps 45
    // degrees, exactly to the top-right corner: (0.6, 0.1) lies before that diagonal and (0.9,
    // 0.4) beyond it.
    const Case cases[] = {
        {"bar from the left", M::Horizontal, Image::ORIGIN_LEFT, 0.3f, true, {0.2f, 0.5f}, {0.4f, 0.5f}},
        {"bar from the right", M::Horizontal, Image::ORIGIN_RIGHT, 0.3f, true, {0.8f, 0.5f}, {0.6f, 0.5f}},
        {"column from the bottom",
         M::Vertical,
         Image::ORIGIN_BOTTOM,
         0.25f,
         true,
         {0.5f, 0.9f},
         {0.5f, 0.7f}},
        {"column from the top", M::Vertical, Image::ORIGIN_TOP, 0.25f, true, {0.5f, 0.1f}, {0.5f, 0.3f}},
        {"quarter clockwise from the top",
         M::Radial360,
         Image::RADIAL_TOP,
         0.25f,
         true,
         {0.8f, 0.2f},
         {0.2f, 0.2f}},
        {"quarter anticlockwise from the top",
         M::Radial360,
         Image::RADIAL_TOP,
         0.25f,
         false,
         {0.2f, 0.2f},
         {0.8f, 0.2f}},
        {"eighth from the top reaches the corner",
         M::Radial360,
         Image::RADIAL_TOP,
         0.125f,
         true,
         {0.6f, 0.1f},
         {0.9f, 0.4f}},
        {"three quarters from the bottom",
         M::Radial360,
         Image::RADIAL_BOTTOM,
         0.75f,
         true,
         {0.9f, 0.1f},
         {0.9f, 0.9f}},
        {"half from the right", M::Radial360, Image::RADIAL_RIGHT, 0.5f, true, {0.5f, 0.9f}, {0.5f, 0.1f}},
    };
    for (const Case& c : cases) {
        ui_test::UIScene scene;
        auto* image = scene.Element("Meter", {0, 0}, {200, 200})->AddComponent<Image>();
        image->type = Image::Type::Filled;
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillAmount = c.amount;
        image->fillClockwise = c.clockwise;
        scene.app.RunFrames(1);
        // A radial fill goes by angle, yet its area matches the amount here because the rectangle
        // is square and the radial amounts are multiples of an eighth, each worth 5000 of the
        // 40000. Other amounts would miss this tolerance.
        EXPECT_NEAR(CoveredArea(*image), 200 * 200 * c.amount, 1) << c.what;
        // The element sits at the canvas origin, so scaling the fraction by 200 gives the canvas
        // point directly.
        EXPECT_TRUE(Covers(*image, c.inside * 200)) << c.what;
        EXPECT_FALSE(Covers(*image, c.outside * 200)) << c.what;
    }
    // Empty and full, and out-of-range amounts taken as the nearest end.
    for (float amount : {0.0f, -1.0f, 1.0f, 3.0f}) {
        ui_test::UIScene scene;
        auto* image = scene.Element("Meter", {0, 0}, {200, 100})->AddComponent<Image>();
        image->type = Image::Type::Filled;
        image->fillAmount = amount;
        scene.app.RunFrames(1);
        // -1 acts as 0 and covers nothing; 3 acts as 1 and covers 200 x 100 = 20000.
        EXPECT_NEAR(CoveredArea(*image), amount > 0 ? 20000 : 0, 1) << amount;
    }
}

TEST(ImageTest, DrawsItsSpriteOrColourFadedByGroupsAndKeepsAspectOnRequest) {
    ui_test::UIScene scene;
    auto* flat = scene.Element("Flat", {0, 0}, {200, 100})->AddComponent<Image>();
    flat->color = Color::Red();
    auto* kept = scene.Element("Kept", {0, 400}, {200, 200})->AddComponent<Image>();
    kept->sprite = SpriteOf(100, 50);
    kept->preserveAspect = true;
    kept->color = Color::Blue();
    // Axis 0 is the width and 1 the height. The size comes from the sprite, 100 by 50 pixels at
    // 100 per unit, not from the 200 by 200 rectangle, and can be asked for before a frame has
    // run.
    EXPECT_FLOAT_EQ(kept->PreferredSize(0), 100);
    EXPECT_FLOAT_EQ(kept->PreferredSize(1), 50);
    scene.app.RunFrames(1);
    EXPECT_EQ(scene.PixelAt({100, 50}), Color::Red());
    // 2:1 in a square, about the top-left pivot: the top half only.
    EXPECT_EQ(Lines(*kept, false), (std::vector<float>{400, 500}));
    EXPECT_EQ(scene.PixelAt({100, 450}), Color::Blue());
    EXPECT_NE(scene.PixelAt({100, 550}), Color::Blue());
}

TEST(MeshGraphicTest, DrawsFullTrianglesOfItsMeshInWhite) {
    ui_test::UIScene scene;
    // Much smaller than the mesh placed in it later, which shows that the mesh is neither scaled
    // to the rectangle nor cut off by it.
    GameObject* g = scene.Element("Shape", {300, 300}, {10, 10});
    auto* graphic = g->AddComponent<MeshGraphic>();
    scene.app.RunFrames(1);  // no mesh: nothing, and no fault
    EXPECT_TRUE(graphic->indices().empty());

    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{0, 0}, {200, 0}, {200, 200}, {0, 200}};
    mesh->triangles = {0, 1, 2, 0, 2, 9, 0, 2, 3, 1, 2};  // one out of range, a trailing pair
    graphic->_mesh = mesh;
    graphic->color = Color::Red();  // plays no part
    scene.app.RunFrames(1);
    // The triangle that names vertex 9 is dropped whole and the trailing pair is ignored; the
    // valid triangle between them survives.
    EXPECT_EQ(graphic->indices(), (std::vector<int>{0, 1, 2, 0, 2, 3}));
    ASSERT_EQ(graphic->vertices().size(), 4u);
    // Mesh units are added to the element's position as they are: 300 + 200 = 500 on both axes.
    EXPECT_EQ(graphic->vertices()[2].position, (Vec2{500, 500})) << "placed from the element's pivot";
    EXPECT_EQ(scene.PixelAt({400, 400}), Color::White());

    // The same mesh object is cached; a different one is read afresh.
    mesh->triangles = {0, 1, 2};
    scene.app.RunFrames(1);
    EXPECT_EQ(graphic->indices().size(), 6u);
    auto other = std::make_shared<Mesh>();
    other->vertices = mesh->vertices;
    other->triangles = mesh->triangles;
    graphic->_mesh = other;
    scene.app.RunFrames(1);
    EXPECT_EQ(graphic->indices().size(), 3u);
}

TEST(MeshGraphicTest, LoadsFromJsonAndWarnsAboutIndicesPastItsVertices) {
    ui_test::UIScene scene;
    // Must exist before the load, since the warnings are written while the file is being read.
    LogCapture log;
    auto mesh = scene.app.resources().Load<Mesh>("UI/BadTriangle");
    // Bad indices are reported but do not fail the load; the mesh comes back with its vertices.
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->vertices.size(), 3u);
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "UI/BadTriangle.json: triangles[5] is 7 but there are 3 vertices"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "not a multiple of three"));
}
