/*
 * Checks the meshes that BuildTextMesh produces: line breaks, alignment, fitting, writing
 * direction, the choice of face, rich text and effects. Most tests start from Plain settings,
 * build into the fixture's mesh and then read its counters or the positions of its vertices.
 * Expected widths are measured with MeasureText rather than written down, so they follow the
 * shipped fonts. Single letters are located with GlyphSpan, which recognises a quad by its place
 * in the shared glyph atlas.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/text/TextLanguage.h"
#include "engine/text/TextTestSupport.h"

namespace {

using engine::TextAlignX;
using engine::TextMesh;
using engine::Vec2;
using text_test::GlyphSpan;
using text_test::Plain;

// The bounds start inside out, so the first vertex replaces all four. A mesh without vertices
// leaves them that way, with left greater than right.
struct Extent {
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
};
// Every batch is included, so outline or shadow quads would widen the result as well as the fill.
Extent Ink(const TextMesh& mesh) {
    Extent e;
    for (const auto& b : mesh.batches) {
        for (const auto& v : b.vertices) {
            e.left = std::min(e.left, v.position.x);
            e.right = std::max(e.right, v.position.x);
            e.top = std::min(e.top, v.position.y);
            e.bottom = std::max(e.bottom, v.position.y);
        }
    }
    return e;
}

class TextLayout : public testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, which is what lets chain()
    // dereference the pointer without a check.
    void SetUp() override {
        ASSERT_TRUE(text_test::DefaultFonts()) << "resources/Fonts/Default.json must load";
    }
    const engine::FontChain& chain() { return *text_test::DefaultFonts(); }
    // Tests build into this mesh several times over; their checks rely on each build replacing the
    // previous result.
    TextMesh mesh;
};

TEST_F(TextLayout, WrapsAtSpacesToTheMeasuredWidths) {
    auto s = Plain();
    const float hello = engine::MeasureText("hello", s).x, world = engine::MeasureText("world", s).x;
    const float both = engine::MeasureText("hello world", s).x;
    ASSERT_GT(both, hello + world);

    // One pixel short of the full line forces the break at the space. The space then adds nothing
    // to the width, which is that of the wider word. A box height of 0 sets no limit, so two lines
    // do not overflow.
    engine::BuildTextMesh("hello world", s, {both - 1, 0}, mesh);
    EXPECT_EQ(mesh.lineCount, 2);
    EXPECT_NEAR(mesh.size.x, std::max(hello, world), 0.5f);
    EXPECT_FALSE(mesh.overflowed);

    engine::BuildTextMesh("hello world", s, {both + 1, 0}, mesh);
    EXPECT_EQ(mesh.lineCount, 1);
    s.wrap = false;
    engine::BuildTextMesh("hello world", s, {hello, 0}, mesh);
    EXPECT_EQ(mesh.lineCount, 1);
    EXPECT_TRUE(mesh.overflowed);
    engine::BuildTextMesh("one\ntwo<br>three", s, {0, 0}, mesh);
    EXPECT_EQ(mesh.lineCount, 2);  // <br> is text when the label is not rich
}

TEST_F(TextLayout, AlignsEachLineInTheBox) {
    auto s = Plain();
    const Vec2 box{600, 300};
    const float width = engine::MeasureText("Hi", s).x;
    // For example, if "Hi" were 60 wide in the 600 box, the left edges would be 0, 270 and 540.
    struct Case {
        TextAlignX align;
        float expectedLeft;
    } cases[] = {
        {TextAlignX::Left, 0}, {TextAlignX::Center, (box.x - width) / 2}, {TextAlignX::Right, box.x - width}};
    for (const auto& c : cases) {
        s.alignX = c.align;
        engine::BuildTextMesh("Hi", s, box, mesh);
        // The ink starts a side bearing (a few pixels) inside the pen's start.
        EXPECT_NEAR(Ink(mesh).left, c.expectedLeft, 6) << static_cast<int>(c.align);
    }
    s.alignY = engine::TextAlignY::Bottom;
    engine::BuildTextMesh("Hi", s, box, mesh);
    // "Hi" has nothing below the baseline, so its ink ends above the bottom of the line; at size
    // 40 the allowance is 16 pixels.
    EXPECT_NEAR(Ink(mesh).bottom, box.y, s.size * 0.4f);
    EXPECT_GT(Ink(mesh).top, box.y / 2);
    s.alignY = engine::TextAlignY::Middle;
    engine::BuildTextMesh("Hi", s, box, mesh);
    EXPECT_NEAR((Ink(mesh).top + Ink(mesh).bottom) / 2, box.y / 2, s.size * 0.3f);
}

TEST_F(TextLayout, BreaksCjkAndThaiBetweenWordsAndCutsOnlyOverlongWords) {
    auto s = Plain(40);
    // There is no space in this text to break at. Its sixteen full-width characters take roughly
    // 640 pixels at size 40, more than three times the box.
    engine::BuildTextMesh("狙って、跳ね返して、ぶっ飛ばせ！", s, {200, 0}, mesh);
    EXPECT_GE(mesh.lineCount, 3);
    EXPECT_FALSE(mesh.overflowed);
    EXPECT_LE(mesh.size.x, 200.5f);

    const char* thai = "ภาษาไทยเขียนติดกันโดยไม่เว้นวรรค";
    const float whole = engine::MeasureText(thai, s).x;
    // At 0.6 of the measured width the text cannot stay on one line, whatever the font's metrics.
    engine::BuildTextMesh(thai, s, {whole * 0.6f, 0}, mesh);
    EXPECT_GE(mesh.lineCount, 2);
    EXPECT_FALSE(mesh.overflowed) << "Thai breaks between words, not inside them";

    engine::BuildTextMesh("Supercalifragilistic", s, {150, 0}, mesh);
    EXPECT_GE(mesh.lineCount, 2);
    EXPECT_LE(mesh.size.x, 150.5f);
    EXPECT_TRUE(mesh.overflowed) << "a word cut between letters does not count as fitting";
}

TEST_F(TextLayout, BestFitTakesTheLargestWholeSizeThatFits) {
    // With best fit on, size is the upper end of the search and minSize the lower, here 120 and 8.
    auto s = Plain(120);
    s.bestFit = true;
    s.minSize = 8;
    const Vec2 box{400, 160};
    const char* text = "The quick brown fox jumps over the lazy dog";
    engine::BuildTextMesh(text, s, box, mesh);
    const float used = mesh.usedFontSize;
    EXPECT_LT(used, 120);
    EXPECT_GT(used, 8);
    EXPECT_EQ(used, std::floor(used));
    EXPECT_FALSE(mesh.overflowed);
    EXPECT_LE(mesh.size.y, box.y);

    auto fixed = s;
    fixed.bestFit = false;
    // Sizes are whole numbers, so used + 1 is the next candidate. If that overflows at a fixed
    // size, the search did stop at the largest one that fits.
    fixed.size = used + 1;
    engine::BuildTextMesh(text, fixed, box, mesh);
    EXPECT_TRUE(mesh.overflowed) << "one pixel larger must not fit";

    // Nothing from 30 up fits this box: the size stays at the minimum and the overflow is
    // reported, rather than the text shrinking further.
    s.minSize = 30;
    engine::BuildTextMesh(text, s, {100, 20}, mesh);
    EXPECT_TRUE(mesh.overflowed);
    EXPECT_EQ(mesh.usedFontSize, 30);
}

TEST_F(TextLayout, RightToLeftTextStartsAtTheRight) {
    auto s = Plain();
    engine::BuildTextMesh("שלום", s, {0, 0}, mesh);
    auto shin = GlyphSpan(mesh, chain(), U'ש', 40), mem = GlyphSpan(mesh, chain(), U'ם', 40);
    ASSERT_TRUE(shin && mem);
    // Shin is the first letter of the word and final mem the last, so reading from the right puts
    // shin at the larger x.
    EXPECT_GT(shin->left, mem->left);

    // "Left" is the paragraph's start: the right edge for Hebrew.
    engine::BuildTextMesh("שלום", s, {800, 0}, mesh);
    EXPECT_NEAR(Ink(mesh).right, 800, 6);

    // Arabic joins: its letters come out as contextual forms, still first-rightmost.
    auto arabic = Plain();
    engine::BuildTextMesh("ابت", arabic, {0, 0}, mesh);
    EXPECT_EQ(mesh.missingGlyphs, 0);
    auto alef = GlyphSpan(mesh, chain(), U'ا', 40);  // alef does not join to its left: isolated form
    ASSERT_TRUE(alef);
    EXPECT_NEAR(alef->right, Ink(mesh).right, 6);
}

TEST_F(TextLayout, MixedDirectionsFollowTheBidiOrder) {
    auto s = Plain();
    // Finds a letter's left edge in the current mesh. A letter that is not found records a failure
    // and gives 0, so the remaining comparisons still run. The 40 has to match the size set by
    // Plain, or the lookup would ask the atlas for a different image.
    auto x = [&](char32_t c) {
        auto span = GlyphSpan(mesh, chain(), c, 40);
        EXPECT_TRUE(span) << static_cast<uint32_t>(c);
        return span ? span->left : 0.0f;
    };
    // Left to right: the number after the Hebrew joins its right-to-left
    // stretch (a neutral between R and a number resolves to R), so the line
    // reads "abc 123 גבא": the numbers stay left to right inside it.
    engine::BuildTextMesh("abc אבג 123", s, {0, 0}, mesh);
    EXPECT_LT(x(U'a'), x(U'c'));
    EXPECT_LT(x(U'c'), x(U'1'));
    EXPECT_LT(x(U'1'), x(U'3'));
    EXPECT_LT(x(U'3'), x(U'ג'));
    EXPECT_LT(x(U'ג'), x(U'ב'));
    EXPECT_LT(x(U'ב'), x(U'א'));

    s.direction = engine::TextDirection::RightToLeft;
    // With a right-to-left paragraph the same text reads "123 גבא abc" from left to right: the
    // Latin word moves to the right edge, while letters and digits keep their own order inside
    // their runs.
    engine::BuildTextMesh("abc אבג 123", s, {0, 0}, mesh);
    EXPECT_LT(x(U'1'), x(U'3'));
    EXPECT_LT(x(U'3'), x(U'ג'));
    EXPECT_LT(x(U'א'), x(U'a'));
    EXPECT_LT(x(U'a'), x(U'c'));

    // Auto: the first strong character decides, so this paragraph reads right to left.
    s.direction = engine::TextDirection::Auto;
    engine::BuildTextMesh("אבג abc", s, {0, 0}, mesh);
    // A left-to-right paragraph would put the Hebrew first and c to the right of it, so this
    // comparison tells the two directions apart.
    EXPECT_LT(x(U'c'), x(U'ג'));
}

TEST_F(TextLayout, FallsBackFaceByFaceAndCountsWhatNoFaceHas) {
    auto fonts = std::make_shared<engine::FontChain>();
    engine::FontChain& latinThenHebrew = *fonts;
    latinThenHebrew.regular = {text_test::ShippedFont("NotoSans-Regular"),
                               text_test::ShippedFont("NotoSansHebrew-Regular")};
    ASSERT_TRUE(latinThenHebrew.regular[0] && latinThenHebrew.regular[1]);
    EXPECT_EQ(latinThenHebrew.FaceFor(U'a'), latinThenHebrew.regular[0].get());
    EXPECT_EQ(latinThenHebrew.FaceFor(U'א'), latinThenHebrew.regular[1].get());

    auto s = Plain();
    s.fonts = fonts;
    // Four characters, of which neither face has the ideograph: one is counted missing and three
    // quads remain.
    engine::BuildTextMesh("aא日b", s, {0, 0}, mesh);
    EXPECT_EQ(mesh.missingGlyphs, 1);
    EXPECT_EQ(text_test::QuadCount(mesh), 3) << "nothing is drawn for the missing ideograph";
    EXPECT_TRUE(GlyphSpan(mesh, latinThenHebrew, U'א', 40));

    s.fonts = nullptr;  // the default chain, from resources/Fonts
    // One character from each of several scripts, six in all, so six quads means that each found a
    // face.
    engine::BuildTextMesh("aא中ก탭b", s, {0, 0}, mesh);
    EXPECT_EQ(mesh.missingGlyphs, 0);
    EXPECT_EQ(text_test::QuadCount(mesh), 6);
}

TEST_F(TextLayout, LanguagesPutTheirFacesFirst) {
    std::vector<const engine::Font*> faces;
    // Faces refills the shared vector with the order of search for a language, and the front entry
    // is the face tried first.
    auto first = [&](std::string_view language, bool bold = false) {
        chain().Faces(bold, language, faces);
        return faces.empty() ? std::string() : faces.front()->ResourcePath();
    };
    EXPECT_EQ(first(""), "Fonts/NotoSans-Regular");
    EXPECT_EQ(first("ja"), "Fonts/NotoSansCJKjp-Regular");
    EXPECT_EQ(first("ja-JP"), "Fonts/NotoSansCJKjp-Regular");
    EXPECT_EQ(first("ko"), "Fonts/NotoSansCJKkr-Regular");
    EXPECT_EQ(first("ko", true), "Fonts/NotoSansCJKkr-Bold");
    EXPECT_EQ(first("zh-TW"), "Fonts/NotoSansCJKtc-Regular");
    // Tags may use hyphens or underscores, and "Hant" selects the Traditional Chinese face just as
    // "TW" does. Plain "zh" has no face of its own and keeps the usual order. "jav" shows that a
    // language must match as a whole, not merely begin with "ja".
    EXPECT_EQ(first("zh_Hant_HK"), "Fonts/NotoSansCJKtc-Regular");
    EXPECT_EQ(first("zh"), "Fonts/NotoSans-Regular");
    EXPECT_EQ(first("jav"), "Fonts/NotoSans-Regular");
    chain().Faces(false, "ja", faces);
    EXPECT_EQ(std::count(faces.begin(), faces.end(), faces.front()), 1) << "an override is not listed twice";
    // The ideograph both Japanese and Traditional Chinese faces have takes the language's.
    EXPECT_EQ(chain().FaceFor(U'中', false, "zh-TW")->ResourcePath(), "Fonts/NotoSansCJKtc-Regular");
    EXPECT_EQ(chain().FaceFor(U'中', false, "")->ResourcePath(), "Fonts/NotoSansCJKjp-Regular");

    // Labels without a language of their own follow the process-wide one.
    const uint64_t before = engine::TextLanguage::Version();
    // The language is state shared by the whole process, so the mesh has to be built before the
    // next Set call changes it.
    engine::TextLanguage::Set("zh-TW");
    EXPECT_NE(engine::TextLanguage::Version(), before);
    EXPECT_EQ(engine::TextLanguage::Get(), "zh-TW");
    auto s = Plain();
    engine::BuildTextMesh("中", s, {0, 0}, mesh);
    engine::TextLanguage::Set("");
    const engine::Font* chinese = chain().FaceFor(U'中', false, "zh-TW");
    // The shared atlas returns the same entry for the same face, glyph and size. A quad with that
    // entry's uv was therefore drawn from the Traditional Chinese face, not the Japanese one that
    // comes first without a language.
    const auto& glyph =
        engine::GlyphAtlas::Shared().Get(*chinese, FT_Get_Char_Index(chinese->face(), U'中'), 40);
    ASSERT_EQ(text_test::QuadCount(mesh), 1);
    EXPECT_EQ(mesh.batches[0].vertices[0].uv, (Vec2{glyph.uv.x, glyph.uv.y}));
}

TEST_F(TextLayout, RichTextSizesBoldAndColoursReachTheMesh) {
    auto s = Plain(40);
    s.rich = true;
    engine::BuildTextMesh("a<size=80>a</size><color=#ff0000>a</color><b>a</b><br>x", s, {0, 0}, mesh);
    EXPECT_EQ(mesh.lineCount, 2);
    // The lookups name the exact size and weight, so each succeeds only if the tag changed the
    // image that was used, not just the quad's dimensions.
    EXPECT_TRUE(GlyphSpan(mesh, chain(), U'a', 80));
    EXPECT_TRUE(GlyphSpan(mesh, chain(), U'a', 40, true));
    bool red = false;
    for (const auto& b : mesh.batches)
        for (const auto& v : b.vertices) red |= v.color == engine::Color::Red();
    EXPECT_TRUE(red);
    // Neither an unclosed tag nor a colour that cannot be read may break the layout.
    engine::BuildTextMesh("<b>unclosed <color=nope>tag", s, {0, 0}, mesh);
    EXPECT_EQ(mesh.lineCount, 1);
}

TEST_F(TextLayout, OutlineAndShadowDrawUnderTheFill) {
    auto s = Plain();
    s.outlineWidth = 2;
    s.shadowOffset = {4, 4};
    engine::BuildTextMesh("A", s, {0, 0}, mesh);
    ASSERT_EQ(text_test::QuadCount(mesh), 3);
    ASSERT_EQ(mesh.batches.size(), 3u);  // shadow, outline, fill: drawn in that order
    EXPECT_EQ(mesh.batches[0].vertices[0].color, s.shadowColor);
    EXPECT_EQ(mesh.batches[1].vertices[0].color, s.outlineColor);
    EXPECT_EQ(mesh.batches[2].vertices[0].color, s.color);
    const float fillWidth = mesh.batches[2].vertices[1].position.x - mesh.batches[2].vertices[0].position.x;
    const float outlineWidth =
        mesh.batches[1].vertices[1].position.x - mesh.batches[1].vertices[0].position.x;
    // An outline of 2 adds 2 on each side, so 4 to the width; the rest of the tolerance is for
    // rounding to whole pixels.
    EXPECT_NEAR(outlineWidth, fillWidth + 4, 1.5f);
    for (const auto& b : mesh.batches)
        for (const auto& v : b.vertices) EXPECT_EQ(v.position.x, std::round(v.position.x));
}

TEST_F(TextLayout, EmptyAndDegenerateInputs) {
    auto s = Plain();
    engine::BuildTextMesh("", s, {100, 100}, mesh);
    EXPECT_TRUE(mesh.batches.empty());
    EXPECT_EQ(mesh.lineCount, 1);
    // Best fit gets a size of 0 and a negative minimum, and still has to finish. The two newlines
    // make three lines, and neither the blanks nor the zero-width joiner count as missing glyphs.
    s.size = 0;
    s.bestFit = true;
    s.minSize = -5;
    engine::BuildTextMesh("  \n\n\t\u200d", s, {1, 1}, mesh);
    EXPECT_EQ(mesh.lineCount, 3);
    EXPECT_EQ(mesh.missingGlyphs, 0);
}

}  // namespace
