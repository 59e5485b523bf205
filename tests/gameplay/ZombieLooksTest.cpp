#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteLibraryAsset.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteResolver.h"
#include "gameplay/ZombieController.h"
#include "gameplay/ZombieRuntimeSet.h"
#include "gameplay/ZombieSpriteSwitch.h"
#include "gameplay/ZombieWorld.h"

namespace Kestrune::test {
namespace {

const std::vector<std::string> PARTS = {"head", "torso", "upper_arm", "lower_arm", "upper_leg", "lower_leg"};

// Whether the world point lies on a drawn (opaque) pixel of the renderer's sprite.
bool OnDrawnPixel(engine::SpriteRenderer* renderer, engine::Vec2 world) {
    const engine::Sprite* sprite = renderer->sprite.get();
    if (!sprite || !sprite->texture) return false;
    engine::Vec2 local = renderer->transform()->InverseTransformPoint(world);
    engine::Rect rect = sprite->PixelRect();
    float x = sprite->pivot.x * rect.width + local.x * sprite->pixelsPerUnit;
    float y = (1.0f - sprite->pivot.y) * rect.height - local.y * sprite->pixelsPerUnit;
    // The sprite's rect may lie anywhere on its texture (an atlas page).
    return sprite->texture->GetPixel(static_cast<int>(rect.x + x), static_cast<int>(rect.y + y)).a > 0.5f;
}

class ZombieSkins : public ZombieWorld, public ::testing::WithParamInterface<const char*> {
protected:
    ZombieController* Spawn() {
        engine::GameObject* g = Instantiate("Zombies/TestZombie", {0, 0});
        return g ? g->GetComponent<ZombieController>() : nullptr;
    }
    // One per bone of the figure.
    static std::vector<engine::SpriteResolver*> Resolvers(engine::GameObject* figure) {
        return figure->GetComponentsInChildren<engine::SpriteResolver>(true);
    }
};

// Each skin has a sprite for every part, at the art's 128 px per unit, and
// each part's joint lands on the drawing of the part it hangs from.
TEST_P(ZombieSkins, DressEveryBoneWithPartsThatJoin) {
    const std::string skin = GetParam();
    auto library = Store().Load<engine::SpriteLibraryAsset>("Zombies/ZombieSkins");
    ASSERT_NE(library, nullptr);
    for (const std::string& part : PARTS) {
        auto sprite = library->GetSprite(part, skin);
        ASSERT_NE(sprite, nullptr) << part;
        ASSERT_NE(sprite->texture, nullptr) << part;
        EXPECT_GT(sprite->texture->width(), 0) << part;
        EXPECT_EQ(sprite->pixelsPerUnit, 128.0f) << part;
        // Skins swap without moving a joint.
        EXPECT_EQ(sprite->pivot, library->GetSprite(part, "Green")->pivot) << part;
    }

    ZombieController* z = Spawn();
    ASSERT_NE(z, nullptr);
    z->SetZombieSkin(skin);
    Frames(3);
    ASSERT_EQ(z->spriteSwitch->spriteResolvers.size(), 10u);
    ASSERT_EQ(z->spriteSwitch->ragdollResolvers.size(), 10u);
    auto checkFigure = [&](engine::GameObject* figure) {
        std::vector<engine::SpriteResolver*> resolvers = Resolvers(figure);
        ASSERT_EQ(resolvers.size(), 10u) << figure->Name();
        for (engine::SpriteResolver* resolver : resolvers) {
            const std::string bone = resolver->gameObject()->Name();
            auto* renderer = resolver->gameObject()->GetComponent<engine::SpriteRenderer>();
            ASSERT_NE(renderer, nullptr) << bone;
            EXPECT_EQ(renderer->sprite, library->GetSprite(resolver->GetCategory(), skin)) << bone;
            // Both drawings meet at the joint: the bone's origin is on its own part and its parent's.
            EXPECT_TRUE(OnDrawnPixel(renderer, resolver->transform()->position()))
                << figure->Name() << ": " << bone << " is not drawn at its joint";
            auto* parent = resolver->gameObject()->parent()->GetComponent<engine::SpriteRenderer>();
            if (parent) {
                EXPECT_TRUE(OnDrawnPixel(parent, resolver->transform()->position()))
                    << figure->Name() << ": " << bone << " does not join " << parent->gameObject()->Name();
            }
        }
    };
    checkFigure(z->animatedZombie.Get());
    // It stands on its shoes: their drawings reach down to the ground under it, not through it.
    for (const char* shin : {"Torso/LegFrontUpper/LegFrontLower", "Torso/LegBackUpper/LegBackLower"}) {
        engine::Rect drawn;
        ASSERT_TRUE(
            z->animatedZombie->Find(shin)->GetComponent<engine::SpriteRenderer>()->GetWorldBounds(drawn));
        EXPECT_NEAR(drawn.y, z->transform()->position().y, 4.0f / 128) << shin;  // 4 px
    }

    // The ragdoll takes the skin and the pose at death.
    engine::GameObject* ragdoll = z->ragdollZombie.Get();
    z->BodyShot(nullptr, {0, 0.8f}, {1, 0}, 1, 0, ZombieEffectType::None);
    checkFigure(ragdoll);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ZombieSkins, ::testing::Values("Green", "Pale", "Rotten"),
                         [](const auto& info) { return std::string(info.param); });

using ZombieLooks = ZombieSkins;

TEST_F(ZombieLooks, ARagdollOfAZombieNeverGivenASkinKeepsItsTemplateLooks) {
    ZombieController* z = Spawn();
    Frames(1);
    z->BodyShot(nullptr, {0, 0.8f}, {1, 0}, 1, 0, ZombieEffectType::None);
    for (engine::SpriteResolver* resolver : Resolvers(z->ragdollZombie.Get())) {
        EXPECT_EQ(resolver->GetLabel(), "Green") << resolver->gameObject()->Name();
        EXPECT_NE(resolver->gameObject()->GetComponent<engine::SpriteRenderer>()->sprite, nullptr);
    }
}

// The walk stops the zombie while a planted foot takes its weight and lets
// it go on as the other foot lifts: over one cycle it stands still twice,
// for the plant's length each time, and no event goes unanswered.
TEST_F(ZombieLooks, WalkCycleEventsPauseAndResumeThePath) {
    auto walk = Store().Load<engine::AnimationClip>("Zombies/Anim/Zombie_walk");
    ASSERT_NE(walk, nullptr);
    std::vector<float> pauses, resumes;
    for (const auto& e : walk->events) (e.function == "PauseMovement" ? pauses : resumes).push_back(e.time);
    ASSERT_EQ(pauses.size(), 2u);
    ASSERT_EQ(resumes.size(), 2u);

    engine::LogCapture log;
    engine::GameObject* g = Instantiate("Zombies/WalkingZombie", {0, 0});
    Frames(1);
    std::vector<int> stillRuns;  // lengths of the runs of frames without motion
    engine::Vec2 last = g->transform()->position();
    const float frame = 0.02f;
    const int cycleFrames = static_cast<int>(walk->length / frame + 0.5f);
    bool still = false;
    for (int i = 0; i < cycleFrames; ++i) {
        Frames(1);
        engine::Vec2 now = g->transform()->position();
        bool moved = now != last;
        if (!moved && !still) stillRuns.push_back(0);
        if (!moved) ++stillRuns.back();
        still = !moved;
        last = now;
    }
    EXPECT_LT(g->transform()->position().x, 2.0f) << "the leg must outlast the cycle";
    ASSERT_EQ(stillRuns.size(), 2u);
    const float plant = (resumes[1] - pauses[0]) / frame;
    for (int run : stillRuns) EXPECT_NEAR(run, plant, 1.5f);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "animation event"));
}

// The scene the look-at screenshots are taken from plays cleanly: the crate
// crushes its zombie into a ragdoll, the others stand or walk.
TEST_F(ZombieLooks, ParadeSceneCrushesOneAndKeepsTheRest) {
    engine::LogCapture log;
    ASSERT_TRUE(app->LoadScene("Scenes/ZombieParade"));
    Frames(90);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0)
        << (log.Entries().empty() ? "" : log.Entries().front().message);
    EXPECT_EQ(zombies->Items.size(), 4u);
    int walking = 0;
    for (auto* item : zombies->Items) {
        auto* zombie = item->gameObject()->GetComponent<ZombieController>();
        EXPECT_NE(item->gameObject()->Name(), "Crushed");
        walking += zombie->IsMoving() ? 1 : 0;
    }
    EXPECT_EQ(walking, 1);
    EXPECT_FALSE(coins->Items.empty());
}

}  // namespace
}  // namespace Kestrune::test
