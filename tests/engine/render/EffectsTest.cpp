/*
 * Tests particle bursts and sprite resolvers in a world stepped by frames of 1/60 s. A burst is
 * set up by a helper, started with Play and followed until it destroys its own object. A resolver
 * takes a category and label, looks them up in the nearest library above it and writes the sprite
 * to the renderer beside it. Changing the label acts at once, while a change of library or of
 * ancestors is picked up during a later frame.
 */
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteResolver.h"
#include "support/RenderWorld.h"

namespace {

using engine::GameObject;
using engine::ParticleSystem;

// Builds a burst without starting it, so the caller can move or detach it before Play. With both
// ends of the lifetime and speed ranges equal, particles live exactly 0.5 s and start at rest, so
// gravity alone moves them. A null parent makes it a root object.
ParticleSystem* MakeBurst(GameObject* parent, int count) {
    auto* go = GameObject::Create("Splinters", parent);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->duration = 0.1f;
    ps->bursts = {{0.0f, count}};
    ps->startLifetime = {0.5f, 0.5f};
    ps->startSpeed = {0.0f, 0.0f};
    ps->gravityModifier = 1.0f;
    ps->stopAction = ParticleSystem::StopAction::Destroy;
    return ps;
}

// A library of one sprite, "Body"/"Whole", in a solid colour.
std::shared_ptr<engine::SpriteLibraryAsset> LibraryOf(engine::Color color) {
    // The names match in libraries of different colours, so a resolver can keep its label while
    // the sprite shows which library answered.
    auto asset = std::make_shared<engine::SpriteLibraryAsset>();
    asset->categories = {
        {"Body", {{"Whole", engine::Sprite::WholeImage(engine::Texture::Solid(4, 4, color))}}}};
    return asset;
}

TEST(ParticleSystem, ABurstFallsFadesAndEnds) {
    render_test::RenderWorld w;
    ParticleSystem* ps = MakeBurst(nullptr, 12);
    ps->Play();
    // The burst is due at time 0, so its particles exist right after Play, before a frame has run.
    EXPECT_EQ(ps->particleCount(), 12);
    {
        engine::Rect before, after;
        ASSERT_TRUE(ps->GetWorldBounds(before));
        w.app.RunFrames(15);  // 0.25 s of gravity
        ASSERT_TRUE(ps->GetWorldBounds(after));
        EXPECT_LT(after.y, before.y - 0.2f);
    }
    // The helper sets no colour, so this is the built-in fade: half way through, alpha is one
    // half.
    EXPECT_NEAR(ps->ColorAt(0.5f).a, 0.5f, 1e-4f);
    // The system destroys its own object, so a raw pointer would dangle; the Ref turns false
    // instead.
    engine::Ref<GameObject> object(ps->gameObject());
    // 15 + 20 = 35 frames are about 0.58 s, past the 0.5 s lifetime.
    w.app.RunFrames(20);
    EXPECT_FALSE(object);  // destroyed once the last particle died
}

TEST(ParticleSystem, DetachedFromItsDyingParentItPlaysOut) {
    render_test::RenderWorld w;
    auto* crate = GameObject::Create("Crate");
    crate->transform()->SetPosition({1, 1});
    ParticleSystem* ps = MakeBurst(crate, 5);
    // Must come before the crate is destroyed, because children go down with their parent.
    ps->transform()->SetParent(nullptr);
    ps->Play();
    GameObject::Destroy(crate);
    engine::Ref<ParticleSystem> alive(ps);
    w.app.StepFrame();
    ASSERT_TRUE(alive);
    EXPECT_EQ(alive->particleCount(), 5);
    // 41 frames in all, about 0.68 s, so the particles have died and the stop action has removed
    // the object.
    w.app.RunFrames(40);
    EXPECT_FALSE(alive);
}

TEST(SpriteResolver, SwapsLabelsAndFollowsANewLibrary) {
    render_test::RenderWorld w;
    auto library = w.app.resources().Load<engine::SpriteLibraryAsset>("Render/Library");
    ASSERT_TRUE(library);
    auto* zombie = GameObject::Create("Zombie");
    auto* lib = zombie->AddComponent<engine::SpriteLibrary>();
    lib->spriteLibraryAsset = library;
    auto* part = GameObject::Create("Body", zombie);
    auto* renderer = part->AddComponent<engine::SpriteRenderer>();
    auto* resolver = part->AddComponent<engine::SpriteResolver>();
    resolver->SetCategoryAndLabel("Body", "Whole");
    // No frame has been stepped: setting the label swaps the sprite immediately.
    EXPECT_EQ(renderer->sprite, library->GetSprite("Body", "Whole"));
    resolver->SetCategoryAndLabel(resolver->GetCategory(), "Half");
    EXPECT_EQ(renderer->sprite->ResourcePath(), "Render/Quad_Left");

    // A library handed over by assignment shows from the next LateUpdate.
    auto other = std::make_shared<engine::SpriteLibraryAsset>();
    auto solid = engine::Sprite::WholeImage(engine::Texture::Solid(4, 4, engine::Color::Green()));
    // Holds just "Half", the label selected at this point, so the resolver has to look up its kept
    // label in the new library.
    other->categories = {{"Body", {{"Half", solid}}}};
    lib->spriteLibraryAsset = other;
    w.app.StepFrame();
    EXPECT_EQ(renderer->sprite, solid);
}

TEST(SpriteResolver, FollowsTheLibraryAboveWhenAnAncestorMoves) {
    render_test::RenderWorld w;
    auto red = LibraryOf(engine::Color::Red()), blue = LibraryOf(engine::Color::Blue());
    auto* redRoot = GameObject::Create("RedRoot");
    redRoot->AddComponent<engine::SpriteLibrary>()->spriteLibraryAsset = red;
    auto* blueRoot = GameObject::Create("BlueRoot");
    blueRoot->AddComponent<engine::SpriteLibrary>()->spriteLibraryAsset = blue;
    // The library is two levels up: the resolver's own parent stays the same when the arm moves.
    auto* arm = GameObject::Create("Arm", redRoot);
    auto* hand = GameObject::Create("Hand", arm);
    auto* renderer = hand->AddComponent<engine::SpriteRenderer>();
    hand->AddComponent<engine::SpriteResolver>()->SetCategoryAndLabel("Body", "Whole");
    w.app.StepFrame();
    EXPECT_EQ(renderer->sprite, red->GetSprite("Body", "Whole"));

    // Only the arm changes parent, so a resolver watching its direct parent alone would go on
    // showing red.
    arm->transform()->SetParent(blueRoot->transform());
    w.app.StepFrame();
    EXPECT_EQ(renderer->sprite, blue->GetSprite("Body", "Whole"));

    // A nearer library added on the way up takes over.
    arm->AddComponent<engine::SpriteLibrary>()->spriteLibraryAsset = red;
    w.app.StepFrame();
    EXPECT_EQ(renderer->sprite, red->GetSprite("Body", "Whole"));
}

// Simulating, a library change waits on renderers whose visibility nobody
// watches (only a watched renderer's bounds can reach the game) and shows as
// soon as someone does.
TEST(SpriteResolver, SimulatingItSwapsOnlyWhereVisibilityIsWatched) {
    render_test::RenderWorld w;
    auto red = LibraryOf(engine::Color::Red()), blue = LibraryOf(engine::Color::Blue());
    auto* zombie = GameObject::Create("Zombie");
    auto* library = zombie->AddComponent<engine::SpriteLibrary>();
    library->spriteLibraryAsset = red;
    // Setting the label here, before simulating begins, gives both renderers the red sprite that
    // the later checks rely on.
    auto Part = [zombie](const char* name) {
        auto* part = GameObject::Create(name, zombie);
        auto* renderer = part->AddComponent<engine::SpriteRenderer>();
        part->AddComponent<engine::SpriteResolver>()->SetCategoryAndLabel("Body", "Whole");
        return renderer;
    };
    engine::SpriteRenderer* watched = Part("Watched");
    engine::SpriteRenderer* unwatched = Part("Unwatched");
    // An empty handler is enough: being connected is what marks the renderer as watched.
    watched->onBecameVisible.Connect([](engine::Renderer*) {});
    w.app.SetSimulating(true);

    library->spriteLibraryAsset = blue;
    w.app.StepFrame();
    EXPECT_EQ(watched->sprite, blue->GetSprite("Body", "Whole"));
    EXPECT_EQ(unwatched->sprite, red->GetSprite("Body", "Whole"));

    // Listening for becoming invisible counts as watching too, and the swap that was held back is
    // made up in the next frame.
    unwatched->onBecameInvisible.Connect([](engine::Renderer*) {});
    w.app.StepFrame();
    EXPECT_EQ(unwatched->sprite, blue->GetSprite("Body", "Whole"));
}

}  // namespace
