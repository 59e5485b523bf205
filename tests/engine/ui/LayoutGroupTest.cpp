/*
 * Checks where row, column and grid groups put their children, and how a fitter sizes a list. The
 * first two tests are tables: a Case holds a function that adds the group, the children and the
 * expected rectangles, and RunCase builds a fresh scene from it, runs one frame and compares.
 * Placement happens during that frame, so the group, the children and their sizes must be set
 * before it. The last test keeps one scene alive and changes the list between frames.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/Texture.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/UITestScene.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;

namespace {

// A child of a group: sizes through a LayoutElement (negative: unset), its
// own rectangle size, or a sprite's size through an Image.
struct Child {
    float minW = -1, minH = -1, prefW = -1, prefH = -1, flexW = -1, flexH = -1;
    Vec2 ownSize{0, 0};
    bool active = true, ignore = false;
    Vec2 spritePixels{0, 0};
};

Child Pref(float w, float h) {
    Child c;
    c.prefW = w;
    c.prefH = h;
    return c;
}

Child Own(float w, float h) {
    Child c;
    c.ownSize = {w, h};
    return c;
}

struct Case {
    const char* what;
    Vec2 groupSize;
    std::function<void(GameObject*)> setup;  // adds and sets the group
    std::vector<Child> children;
    std::vector<Rect> expected;  // per active child in order, from the group's top-left
};

// G can't be deduced from a lambda, so callers name it, as in Group<V>(...), and the lambda then
// converts to std::function. The component is added when RunCase calls the result, and fields the
// lambda leaves alone keep the component's defaults.
template <typename G>
std::function<void(GameObject*)> Group(std::function<void(G&)> configure) {
    return [configure](GameObject* g) { configure(*g->AddComponent<G>()); };
}

void RunCase(const Case& c) {
    ui_test::UIScene scene;
    GameObject* group = scene.Element("Group", {100, 200}, c.groupSize);
    c.setup(group);
    std::vector<RectTransform*> placed;
    for (const Child& wanted : c.children) {
        // No case expects a child at (7, 7), so one that the group fails to move shows up as a
        // mismatch.
        GameObject* g = scene.Element("Child", {7, 7}, wanted.ownSize, group);
        auto* e = g->AddComponent<LayoutElement>();
        e->minWidth = wanted.minW;
        e->minHeight = wanted.minH;
        e->preferredWidth = wanted.prefW;
        e->preferredHeight = wanted.prefH;
        e->flexibleWidth = wanted.flexW;
        e->flexibleHeight = wanted.flexH;
        e->ignoreLayout = wanted.ignore;
        if (wanted.spritePixels.x > 0) {
            g->AddComponent<Image>()->sprite = Sprite::WholeImage(
                Texture::Solid(int(wanted.spritePixels.x), int(wanted.spritePixels.y), Color::White()));
        }
        g->SetActive(wanted.active);
        // Inactive and ignored children have no entry in expected; their effect shows only in
        // where the others end up.
        if (wanted.active && !wanted.ignore) placed.push_back(g->GetComponent<RectTransform>());
    }
    scene.app.RunFrames(1);
    // A mismatch returns from RunCase here, before expected could be indexed past its end; the
    // caller's loop still goes on to the next case.
    ASSERT_EQ(placed.size(), c.expected.size()) << c.what;
    for (size_t i = 0; i < placed.size(); ++i) {
        const Rect r = placed[i]->CanvasRect();
        const Rect& e = c.expected[i];
        EXPECT_NEAR(r.x - 100, e.x, 1e-3f) << c.what << ", child " << i;
        EXPECT_NEAR(r.y - 200, e.y, 1e-3f) << c.what << ", child " << i;
        EXPECT_NEAR(r.width, e.width, 1e-3f) << c.what << ", child " << i;
        EXPECT_NEAR(r.height, e.height, 1e-3f) << c.what << ", child " << i;
    }
}

}  // namespace

TEST(LayoutGroupTest, RowsAndColumnsPlaceTheirChildren) {
    using V = VerticalLayoutGroup;
    using H = HorizontalLayoutGroup;
    Child inactive = Pref(100, 100), ignored = Pref(100, 100), squeezable = Pref(100, 40), image;
    inactive.active = false;
    ignored.ignore = true;
    // Two of these in a width of 120 need at least 40 and prefer 200. The room covers (120 - 40) /
    // (200 - 40) = half of the way, so each gets 20 + 0.5 * 80 = 60.
    squeezable.minW = 20;
    // The LayoutElement leaves its sizes unset here, so the 64x32 can only come from the Image.
    image.spritePixels = {64, 32};
    Child greedy = Pref(100, 40);
    // The only flexible child of its row, so it takes the whole surplus whatever its weight: 600 -
    // 100 - 100 = 400, which makes it 500 wide.
    greedy.flexW = 2;
    const Case cases[] = {
        {"column with padding and spacing, widths stretched",
         {500, 1000},
         Group<V>([](V& g) {
             // The order is left, right, top, bottom. Widths are 500 - 10 - 10 = 480, and the rows
             // start at 20, 20 + 100 + 5 = 125 and 230: the inactive and the ignored child take
             // neither room nor spacing.
             g.padding = {10, 10, 20, 0};
             g.spacing = 5;
             g.childForceExpandHeight = false;
         }),
         {Pref(50, 100), inactive, Pref(50, 100), ignored, Pref(50, 100)},
         {{10, 20, 480, 100}, {10, 125, 480, 100}, {10, 230, 480, 100}}},
        {"row shares the room out evenly when forced to expand",
         {600, 100},
         Group<H>([](H&) {}),
         {Pref(100, 40), Pref(100, 40), Pref(100, 40)},
         {{0, 0, 200, 100}, {200, 0, 200, 100}, {400, 0, 200, 100}}},
        {"flexible child takes the surplus",
         {600, 100},
         Group<H>([](H& g) { g.childForceExpandWidth = g.childForceExpandHeight = false; }),
         {Pref(100, 40), greedy},
         {{0, 0, 100, 40}, {100, 0, 500, 40}}},
        {"centred row keeps preferred sizes",
         {600, 100},
         Group<H>([](H& g) {
             g.childForceExpandWidth = g.childForceExpandHeight = false;
             // The row as a whole is centred across, (600 - 200) / 2 = 200, but each child is
             // centred on its own in height: (100 - 40) / 2 = 30 and (100 - 60) / 2 = 20.
             g.childAlignment = LayoutAlignment::MiddleCenter;
         }),
         {Pref(100, 40), Pref(100, 60)},
         {{200, 30, 100, 40}, {300, 20, 100, 60}}},
        {"reversed row, from the right",
         {600, 100},
         Group<H>([](H& g) {
             g.childForceExpandWidth = g.childForceExpandHeight = false;
             g.childAlignment = LayoutAlignment::LowerRight;
             // Reversing swaps the order, not the alignment: the 150 wide block still ends at the
             // right edge, with the second child first at 450 and the first one after it at 500.
             g.reverseArrangement = true;
         }),
         {Pref(100, 40), Pref(50, 60)},
         {{500, 60, 100, 40}, {450, 40, 50, 60}}},
        {"too narrow: between minimum and preferred",
         {120, 100},
         Group<H>([](H& g) { g.childForceExpandWidth = false; }),
         {squeezable, squeezable},
         {{0, 0, 60, 100}, {60, 0, 60, 100}}},
        {"uncontrolled children keep their size",
         {300, 500},
         Group<V>([](V& g) {
             // Without control the group only positions. The right edge is 300 - 10 = 290, so the
             // children start at 290 - 50 = 240 and 290 - 80 = 210.
             g.childControlWidth = g.childControlHeight = g.childForceExpandHeight = false;
             g.childAlignment = LayoutAlignment::UpperRight;
             g.padding.right = 10;
             g.spacing = 10;
         }),
         {Own(50, 100), Own(80, 100)},
         {{240, 0, 50, 100}, {210, 110, 80, 100}}},
        {"an image reports its sprite's size",
         {600, 300},
         Group<H>([](H& g) { g.childForceExpandWidth = g.childForceExpandHeight = false; }),
         {image},
         {{0, 0, 64, 32}}},
    };
    for (const Case& c : cases) RunCase(c);
}

TEST(LayoutGroupTest, GridsFillCellsFromTheirStartCorner) {
    using G = GridLayoutGroup;
    // The 1x1 size must not survive: a grid gives its children the cell size, 100x100 where a case
    // doesn't set it.
    const std::vector<Child> five(5, Own(1, 1));
    const Case cases[] = {
        {"flexible: as many columns as fit",
         {340, 400},
         Group<G>([](G& g) {
             // Three columns need 3 * 100 + 2 * 10 = 320 of the 340 units and a fourth would need
             // 430, so the fourth child starts a new row at 110.
             g.spacing = {10, 10};
         }),
         five,
         {{0, 0, 100, 100},
          {110, 0, 100, 100},
          {220, 0, 100, 100},
          {0, 110, 100, 100},
          {110, 110, 100, 100}}},
        {"from the upper right",
         {340, 400},
         Group<G>([](G& g) {
             g.spacing = {10, 10};
             // The corner changes the filling order inside the block, not the block's place: it
             // still covers x 0 to 320, so the first cell is at 220 and not at the group's right
             // edge.
             g.startCorner = G::Corner::UpperRight;
         }),
         five,
         {{220, 0, 100, 100},
          {110, 0, 100, 100},
          {0, 0, 100, 100},
          {220, 110, 100, 100},
          {110, 110, 100, 100}}},
        {"two fixed rows, column by column, padded",
         {1000, 1000},
         Group<G>([](G& g) {
             g.constraint = G::Constraint::FixedRowCount;
             g.constraintCount = 2;
             // Fills downwards first: y 7, then 7 + 40 = 47, and after two rows the next column at
             // x 5 + 50 = 55. The fifth child opens a third column at 105.
             g.startAxis = G::Axis::Vertical;
             g.cellSize = {50, 40};
             g.padding = {5, 0, 7, 0};
         }),
         five,
         {{5, 7, 50, 40}, {5, 47, 50, 40}, {55, 7, 50, 40}, {55, 47, 50, 40}, {105, 7, 50, 40}}},
        {"centred block",
         {500, 500},
         Group<G>([](G& g) {
             g.constraint = G::Constraint::FixedColumnCount;
             g.constraintCount = 2;
             // The block of two columns and two rows is centred, (500 - 200) / 2 = 150. The third
             // child keeps to the first column; an incomplete row is not centred by itself.
             g.childAlignment = LayoutAlignment::MiddleCenter;
         }),
         {Own(1, 1), Own(1, 1), Own(1, 1)},
         {{150, 150, 100, 100}, {250, 150, 100, 100}, {150, 250, 100, 100}}},
        {"from the lower left",
         {300, 300},
         Group<G>([](G& g) {
             g.constraint = G::Constraint::FixedColumnCount;
             // The column count is left at its default, and the expected cells need it to be two.
             // The first row is then the lower one, at y 100, and the third child goes above it.
             g.startCorner = G::Corner::LowerLeft;
         }),
         {Own(1, 1), Own(1, 1), Own(1, 1)},
         {{0, 100, 100, 100}, {100, 100, 100, 100}, {0, 0, 100, 100}}},
    };
    for (const Case& c : cases) RunCase(c);
}

TEST(LayoutGroupTest, ContentSizeFitterGrowsAListWithItsEntries) {
    ui_test::UIScene scene;
    GameObject* content = scene.Element("Content", {0, 0}, {600, 10});
    auto* list = content->AddComponent<VerticalLayoutGroup>();
    list->padding = {0, 0, 10, 10};
    list->childForceExpandHeight = false;
    content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    auto addRow = [&] {
        // A row of two labels side by side: a group inside the group reports its height.
        GameObject* row = scene.Element("Row", {0, 0}, {0, 0}, content);
        auto* h = row->AddComponent<HorizontalLayoutGroup>();
        // Keeps the cells at their preferred heights of 30 and 50; the row itself reports the
        // taller one, 50.
        h->childForceExpandHeight = false;
        for (float height : {30.0f, 50.0f}) {
            auto* e = scene.Element("Cell", {0, 0}, {0, 0}, row)->AddComponent<LayoutElement>();
            e->preferredHeight = height;
            e->minHeight = 10;
        }
    };
    for (int i = 0; i < 200; ++i) addRow();
    scene.app.RunFrames(1);
    auto* rt = content->GetComponent<RectTransform>();
    EXPECT_FLOAT_EQ(rt->size().y, 200 * 50 + 20);
    addRow();
    // One row added and one switched off leaves 200 active, so the height must come out the same
    // as before.
    content->Child(3)->SetActive(false);
    scene.app.RunFrames(1);
    EXPECT_FLOAT_EQ(rt->size().y, 200 * 50 + 20);
    // Child still counts the inactive row, so index 4 is the fourth row laid out: three rows of 50
    // lie above it, below the top padding of 10.
    EXPECT_FLOAT_EQ(content->Child(4)->GetComponent<RectTransform>()->CanvasRect().y, 10 + 3 * 50);
    // The row's cells share its width and sit at the top of it.
    const Rect cell = content->Child(4)->Child(1)->GetComponent<RectTransform>()->CanvasRect();
    EXPECT_FLOAT_EQ(cell.x, 300);
    EXPECT_FLOAT_EQ(cell.width, 300);
    EXPECT_FLOAT_EQ(cell.height, 50);

    // Under MinSize a row counts with its cells' minimum of 10 instead of 50, so the list shrinks
    // to 2020.
    content->GetComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::MinSize;
    scene.app.RunFrames(1);
    EXPECT_FLOAT_EQ(rt->size().y, 200 * 10 + 20);
}
