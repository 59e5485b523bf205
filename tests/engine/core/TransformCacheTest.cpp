/*
 * Compares what a Transform answers about its world pose with the same values worked out afresh
 * from local values up the parent chain. The Chain functions are the reference, and
 * ExpectMatchesChain holds a transform against them exactly, with no tolerance. The parameterised
 * test reads a small rig so that kept values are filled, applies one change, then reads again: a
 * value left stale shows as a mismatch. It also checks that the version numbers of the affected
 * transforms rose. The last test does the same for a tree read before it is placed in the scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"

namespace {

using engine::Affine2;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;

// The world pose worked out from scratch up the parent chain, as a transform
// that kept nothing would.
Affine2 ChainMatrix(const Transform* t) {
    // The product is grouped from the root down, (root * arm) * hand. Since results are compared
    // for exact equality, another grouping could round differently and fail.
    Affine2 local = Affine2::TRS(t->localPosition(), t->localRotation(), t->localScale());
    if (Transform* p = t->parent()) return ChainMatrix(p) * local;
    return local;
}
bool ChainMirrored(const Transform* t) {
    // Mirrored means that exactly one axis is negative: (-2, 0.5) is mirrored, while (-1, -1) is
    // only a half turn. The != below works as an exclusive or, so two mirrored levels cancel out.
    bool mirrored = (t->localScale().x < 0) != (t->localScale().y < 0);
    if (Transform* p = t->parent()) return mirrored != ChainMirrored(p);
    return mirrored;
}
float ChainRotation(const Transform* t) {
    Transform* p = t->parent();
    if (!p) return t->localRotation();
    // Under a mirrored parent a local turn runs the other way, so it is subtracted. With the root
    // at 30 degrees and mirrored, the arm's -50 gives 30 + 50 = 80, and the hand's 15 gives 80 -
    // 15 = 65.
    return ChainRotation(p) + (ChainMirrored(p) ? -t->localRotation() : t->localRotation());
}

void ExpectSameMatrix(const Affine2& got, const Affine2& want) {
    EXPECT_EQ(got.a.x, want.a.x);
    EXPECT_EQ(got.a.y, want.a.y);
    EXPECT_EQ(got.b.x, want.b.x);
    EXPECT_EQ(got.b.y, want.b.y);
    EXPECT_EQ(got.t.x, want.t.x);
    EXPECT_EQ(got.t.y, want.t.y);
}

// Everything a transform answers about its world pose, bit for bit against the chain.
void ExpectMatchesChain(const Transform* t) {
    // Names the transform in any failure below, since the same checks run for several of them.
    SCOPED_TRACE(t->gameObject()->Name());
    const Affine2 chain = ChainMatrix(t);
    ExpectSameMatrix(t->LocalToWorldMatrix(), chain);
    ExpectSameMatrix(t->WorldToLocalMatrix(), chain.Inverse());
    const Transform* p = t->parent();
    // The expected position is the local position sent through the parent's matrix, not the
    // translation of the transform's own matrix. A root has no parent, so its local position is
    // already its world position.
    const Vec2 position = p ? ChainMatrix(p).TransformPoint(t->localPosition()) : t->localPosition();
    EXPECT_EQ(t->position().x, position.x);
    EXPECT_EQ(t->position().y, position.y);
    EXPECT_EQ(t->rotation(), ChainRotation(t));
    EXPECT_EQ(t->IsMirrored(), ChainMirrored(t));
    const Vec2 back = t->InverseTransformPoint({3, -2});
    const Vec2 want = chain.Inverse().TransformPoint({3, -2});
    EXPECT_EQ(back.x, want.x);
    EXPECT_EQ(back.y, want.y);
}

// root (turned, scaled) > arm > hand, and a second root elsewhere.
struct Rig {
    // Plain pointers that the rig does not own or delete. The tests create the Application before
    // the Rig, so that the objects have a world to go into.
    GameObject* root;
    GameObject* arm;
    GameObject* hand;
    GameObject* other;

    Rig() {
        root = GameObject::Create("root");
        arm = GameObject::Create("arm", root);
        hand = GameObject::Create("hand", arm);
        other = GameObject::Create("other");
        root->transform()->SetLocalPosition({4, 1});
        root->transform()->SetLocalRotation(30);
        // Uneven scale above turned children means that order matters in the chain: swapping a
        // turn and a scale would give a different matrix.
        root->transform()->SetLocalScale({2, 0.5f});
        arm->transform()->SetLocalPosition({1, 2});
        arm->transform()->SetLocalRotation(-50);
        hand->transform()->SetLocalPosition({0.5f, -1});
        hand->transform()->SetLocalRotation(15);
        hand->transform()->SetLocalScale({1.5f, 1.5f});
        other->transform()->SetLocalPosition({-7, 3});
        other->transform()->SetLocalRotation(-120);
        other->transform()->SetLocalScale({0.75f, 1.25f});
    }
    // The order is fixed by the members, not by the hierarchy, so it stays the same after a change
    // of parent. The test relies on this to match old versions to transforms by index.
    std::vector<Transform*> All() const {
        return {root->transform(), arm->transform(), hand->transform(), other->transform()};
    }
};

// One change to the rig and the transforms it must affect. The name becomes the last part of the
// test's name, so it has to be unique and made of letters and digits.
struct CacheCase {
    const char* name;
    std::function<void(Rig&)> change;
    // The transforms whose version must have gone up.
    std::function<std::vector<Transform*>(Rig&)> moved;
};

class TransformCache : public ::testing::TestWithParam<CacheCase> {};

TEST_P(TransformCache, ReadsAfterAChangeMatchTheParentChain) {
    engine::Application app;
    Rig rig;
    std::vector<uint64_t> before;
    for (Transform* t : rig.All()) {
        ExpectMatchesChain(t);  // fills whatever is kept
        before.push_back(t->version());
    }
    // From here on the values kept by the first round of reads may be out of date, and reading
    // must bring them up to date.
    GetParam().change(rig);
    for (Transform* t : rig.All()) ExpectMatchesChain(t);
    const std::vector<Transform*> all = rig.All();
    // The moved list is worked out after the change, so it walks the hierarchy as it now stands.
    // Only a rise is required, not a rise by one, because a change may use several setters.
    for (Transform* t : GetParam().moved(rig)) {
        SCOPED_TRACE(t->gameObject()->Name());
        size_t i = std::find(all.begin(), all.end(), t) - all.begin();
        EXPECT_GT(t->version(), before[i]);
    }
}

// Lists the object's own transform first, then its descendants depth first. For the rig's root
// that is root, arm, hand.
std::vector<Transform*> Below(GameObject* g) {
    std::vector<Transform*> out{g->transform()};
    for (int i = 0; i < g->ChildCount(); ++i) {
        for (Transform* t : Below(g->Child(i))) out.push_back(t);
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, TransformCache,
    ::testing::Values(CacheCase{"ParentMovedAfterTheChildWasRead",
                                [](Rig& r) {
                                    // Only the arm is set, yet the hand's world pose changes with
                                    // it.
                                    r.arm->transform()->SetLocalPosition({-3, 0.25f});
                                },
                                [](Rig& r) { return Below(r.arm); }},
                      CacheCase{"GrandparentTurnedAndScaled",
                                [](Rig& r) {
                                    // Two setters in a row with no read between them, seen from
                                    // two levels further down.
                                    r.root->transform()->SetLocalRotation(-75);
                                    r.root->transform()->SetLocalScale({0.5f, 3});
                                },
                                [](Rig& r) { return Below(r.root); }},
                      CacheCase{"GrandparentMirrored",
                                [](Rig& r) {
                                    // The negative x scale flips the direction in which the arm's
                                    // and the hand's own turns count.
                                    r.root->transform()->SetLocalScale({-2, 0.5f});
                                },
                                [](Rig& r) { return Below(r.root); }},
                      // Reading the arm alone in between leaves the hand stale, and the
                      // second move must still reach it.
                      CacheCase{"MovedTwiceWithAReadInBetween",
                                [](Rig& r) {
                                    r.root->transform()->SetLocalPosition({9, 9});
                                    (void)r.arm->transform()->position();
                                    r.arm->transform()->SetLocalRotation(80);
                                    (void)r.root->transform()->rotation();
                                    r.root->transform()->SetLocalRotation(5);
                                },
                                [](Rig& r) { return Below(r.root); }},
                      CacheCase{"ChildReparentedKeepingItsWorldPose",
                                [](Rig& r) { r.arm->transform()->SetParent(r.other->transform(), true); },
                                [](Rig& r) { return Below(r.arm); }},
                      CacheCase{"ChildReparentedKeepingItsLocalPose",
                                [](Rig& r) { r.arm->transform()->SetParent(r.other->transform(), false); },
                                [](Rig& r) { return Below(r.arm); }},
                      CacheCase{"ChildTakenToTheSceneRoot",
                                [](Rig& r) { r.hand->transform()->SetParent(nullptr, false); },
                                [](Rig& r) { return Below(r.hand); }},
                      CacheCase{"WorldSetterUnderAMovedParent",
                                [](Rig& r) {
                                    // The world setters on the hand come straight after this move,
                                    // before anything here has read the arm or the hand again.
                                    r.root->transform()->SetLocalPosition({-1, -6});
                                    r.hand->transform()->SetPosition({2, 3});
                                    r.hand->transform()->SetRotation(200);
                                },
                                [](Rig& r) { return Below(r.root); }},
                      CacheCase{"TranslatedThroughTheWorld",
                                [](Rig& r) {
                                    r.arm->transform()->Translate({0.5f, -0.25f});
                                },
                                [](Rig& r) { return Below(r.arm); }}),
    [](const ::testing::TestParamInfo<CacheCase>& info) { return std::string(info.param.name); });

// A tree built off-scene and read there answers for where it lands once placed.
TEST(TransformCache, PlacedTreeAnswersForItsNewParent) {
    engine::Application app;
    Rig rig;
    std::unique_ptr<GameObject> tree = GameObject::CreateDetached("tree");
    std::unique_ptr<GameObject> leaf = GameObject::CreateDetached("leaf");
    // Taken before the unique_ptr is moved into the tree, which leaves leaf empty.
    GameObject* leafRaw = leaf.get();
    leaf->transform()->SetLocalPosition({1, 1});
    tree->transform()->SetLocalRotation(40);
    tree->AddChild(std::move(leaf));
    // Reading the leaf now fills its kept pose relative to the detached tree alone. Placing the
    // tree under the hand must make that pose stale, although neither local pose has changed.
    ExpectMatchesChain(leafRaw->transform());
    // Place takes over ownership and returns a plain pointer. The leaf now hangs five levels deep:
    // root, arm, hand, tree, leaf.
    GameObject* placed = GameObject::Place(std::move(tree), rig.hand);
    ExpectMatchesChain(placed->transform());
    ExpectMatchesChain(leafRaw->transform());
}

}  // namespace
