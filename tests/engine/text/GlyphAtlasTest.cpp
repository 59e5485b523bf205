/*
 * Checks that the atlas draws a glyph once for each combination of size and outline, packs the
 * images into pages and opens another page when one is full. The first test works through a single
 * atlas step by step, so each expected count includes the calls made before it.
 */
#include <gtest/gtest.h>

#include "engine/render/Texture.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextTestSupport.h"

namespace {

TEST(GlyphAtlas, RasterisesEachGlyphOnceAndOpensPagesWhenFull) {
    auto font = text_test::ShippedFont("NotoSans-Regular");
    ASSERT_TRUE(font);
    engine::GlyphAtlas atlas;
    const unsigned k = FT_Get_Char_Index(font->face(), U'K');
    // This reference is read again after many more Get calls, so the atlas must not move its
    // entries as it grows.
    const auto& first = atlas.Get(*font, k, 48);
    ASSERT_TRUE(first.page);
    const uint64_t version = first.page->version();
    EXPECT_EQ(&atlas.Get(*font, k, 48), &first);
    EXPECT_EQ(atlas.RasterisedCount(), 1u);
    EXPECT_EQ(first.page->version(), version) << "a glyph already there changes no pixels";

    // Another size and an outline are images of their own.
    const auto& outlined = atlas.Get(*font, k, 48, 3);
    EXPECT_EQ(atlas.Get(*font, k, 49).page, first.page);
    // Three images by now: size 48, size 48 with an outline of 3, and size 49.
    EXPECT_EQ(atlas.RasterisedCount(), 3u);
    EXPECT_GT(first.page->version(), version);
    // An outline of 3 widens the image on both sides, so by 6; the 2 allows for rounding.
    EXPECT_NEAR(outlined.width, first.width + 6, 2);

    // The coverage sits in alpha over white, inside the glyph's region.
    const int x = static_cast<int>(first.uv.x * engine::GlyphAtlas::PAGE_SIZE);
    const int y = static_cast<int>(first.uv.y * engine::GlyphAtlas::PAGE_SIZE);
    float ink = 0;
    for (int dy = 0; dy < first.height; ++dy)
        for (int dx = 0; dx < first.width; ++dx) ink += first.page->GetPixel(x + dx, y + dy).a;
    EXPECT_GT(ink, first.width * first.height * 0.1f);
    EXPECT_EQ(first.page->GetPixel(x + 2, y + 2).r, 1.0f);

    // Large glyphs fill the first page; the atlas moves on to more.
    for (unsigned glyph = 1; glyph < 120 && atlas.PageCount() < 2; ++glyph) atlas.Get(*font, glyph, 300);
    EXPECT_EQ(atlas.PageCount(), 2u);
    EXPECT_EQ(atlas.Get(*font, k, 48).page, atlas.Page(0)) << "glyphs already placed stay where they are";
    EXPECT_EQ(atlas.Get(*font, k, 2000).page, nullptr) << "too big for any page: drawn as nothing";
}

TEST(GlyphAtlas, SpacesTakeNoRoom) {
    auto font = text_test::ShippedFont("NotoSans-Regular");
    ASSERT_TRUE(font);
    engine::GlyphAtlas atlas;
    const auto& space = atlas.Get(*font, FT_Get_Char_Index(font->face(), U' '), 40);
    EXPECT_EQ(space.page, nullptr);
    EXPECT_EQ(atlas.PageCount(), 0u);
}

}  // namespace
