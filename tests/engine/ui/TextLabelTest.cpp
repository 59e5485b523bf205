/*
 * Checks when a label rebuilds its mesh, what size it reports to layouts and how rich text differs
 * from plain text. The tests set fields, run frames and then read BuildCount, the rectangle or the
 * mesh, since the label brings these up to date during a frame.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/text/TextLanguage.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITestScene.h"

using namespace engine;

namespace {

// Sums over the batches, as a mesh may be split into several.
int VertexCount(const TextMesh& mesh) {
    int n = 0;
    for (const auto& b : mesh.batches) n += static_cast<int>(b.vertices.size());
    return n;
}

}  // namespace

TEST(TextLabelTest, BuildsItsMeshOnlyWhenSomethingItDependsOnChanges) {
    ui_test::UIScene scene;
    // The comma operator runs a frame first, so the pixel is read from a drawn canvas that has no
    // label yet.
    const Color background = (scene.app.RunFrames(1), scene.PixelAt({150, 150}));
    auto* label = scene.Element("Label", {100, 100}, {400, 100})->AddComponent<Text>();
    label->SetText("HELLO");
    label->fontSize = 80;
    label->alignment = Text::Alignment::Left;
    scene.app.RunFrames(3);
    // The text and settings made before the first frame share one build, and the two frames after
    // it add none.
    EXPECT_EQ(label->BuildCount(), 1);
    bool inked = false;  // some pixel of the glyphs differs from the background
    // Scans the middle line of the label, y 150 between 100 and 200; a step of 2 units is one
    // output pixel.
    for (int x = 100; x < 300 && !inked; x += 2) inked = scene.PixelAt({float(x), 150}) != background;
    EXPECT_TRUE(inked);

    struct Change {
        const char* what;
        std::function<void()> apply;
        bool rebuilds;
    };
    // The changes run in this order on the same label and add up: setting "HELLO" again is only a
    // repeat while "WORLD" has not been set. The fade touches alpha alone, while the later colour
    // change also alters red, green or blue.
    const Change changes[] = {
        {"a fade", [&] { label->color.a = 0.5f; }, false},
        {"a move",
         [&] {
             label->rectTransform()->anchoredPosition = {120, 300};
         },
         false},
        {"the same text again", [&] { label->SetText("HELLO"); }, false},
        {"new words", [&] { label->SetText("WORLD"); }, true},
        {"a resize",
         [&] {
             label->rectTransform()->sizeDelta = {300, 100};
         },
         true},
        {"a setting", [&] { label->outlineWidth = 2; }, true},
        {"a colour", [&] { label->color = Color::Red(); }, true},
        {"the text language", [&] { TextLanguage::Set("ja"); }, true},
    };
    for (const Change& c : changes) {
        const int before = label->BuildCount();
        c.apply();
        scene.app.RunFrames(2);
        // Two frames are run per change, so a label that rebuilt on each frame would count 2 and
        // fail.
        EXPECT_EQ(label->BuildCount(), before + (c.rebuilds ? 1 : 0)) << c.what;
    }
    TextLanguage::Set("");
}

TEST(TextLabelTest, ReportsItsTextSizeToLayouts) {
    ui_test::UIScene scene;
    // A label sized by a fitter: one line wide; wrapped at a narrow width it grows taller.
    GameObject* g = scene.Element("Fitted", {0, 0}, {10, 10});
    auto* label = g->AddComponent<Text>();
    label->SetText("one two three four five six");
    auto* fitter = g->AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    scene.app.RunFrames(1);
    const Vec2 oneLine = g->GetComponent<RectTransform>()->size();
    EXPECT_GT(oneLine.x, 300);
    EXPECT_GT(oneLine.y, 30);
    EXPECT_LT(oneLine.y, 80);

    fitter->horizontalFit = ContentSizeFitter::FitMode::Unconstrained;
    // A third of the one-line width forces at least three lines; asking for 2.5 times the height
    // leaves some slack for line spacing.
    g->GetComponent<RectTransform>()->sizeDelta.x = oneLine.x / 3;
    scene.app.RunFrames(1);
    EXPECT_GT(g->GetComponent<RectTransform>()->size().y, oneLine.y * 2.5f)
        << "wrapped onto three lines or more";
    EXPECT_EQ(label->MinSize(0), 0);
    const int builds = label->BuildCount();
    scene.app.RunFrames(2);
    EXPECT_EQ(label->BuildCount(), builds) << "laying out again shapes nothing new";
}

TEST(TextLabelTest, RichTextReadsMarkupAndPlainTextShowsIt) {
    ui_test::UIScene scene;
    auto* rich = scene.Element("Rich", {0, 0}, {800, 100})->AddComponent<RichText>();
    auto* plain = scene.Element("Plain", {0, 200}, {800, 100})->AddComponent<Text>();
    // The casts give the list a single element type; both labels receive the same string.
    for (Text* t : {static_cast<Text*>(rich), plain}) t->SetText("<color=#FF0000>AB</color>");
    scene.app.RunFrames(1);
    // The plain label draws the tags as glyphs too, so it needs more vertices than the two
    // letters.
    EXPECT_LT(VertexCount(rich->Mesh()), VertexCount(plain->Mesh()));
    // Stops the test before an empty mesh is indexed below.
    ASSERT_GT(VertexCount(rich->Mesh()), 0);
    EXPECT_EQ(rich->Mesh().batches[0].vertices[0].color, Color::Red());
}
