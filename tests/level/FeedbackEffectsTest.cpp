/*
 * Each test puts one effect or meter into the headless world of FeedbackWorld, where game time
 * moves only when Frames or Seconds is called. Most of the effects must remove their own object,
 * so tests hold an engine::Ref, which turns false once the object is destroyed, and read the raw
 * pointer only while that Ref is still true. A LogCapture made at the start of a test or loop pass
 * collects the messages that are checked later. The last test loads the shipped effect templates
 * and expects a silent log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "level/AnimationAutoDestroy.h"
#include "level/ComicWordEffect.h"
#include "level/FeedbackFixture.h"
#include "level/IHitEffect.h"
#include "level/IMeter.h"
#include "level/ScaleDownEffect.h"
#include "level/SpriteMeter.h"

namespace Kestrune {
namespace {

using engine::GameObject;
using engine::Vec2;

// Keeps the fixture's frame time of 0.02 s, so Seconds(0.5f) steps exactly 25 frames.
class Effects : public testing_feedback::FeedbackWorld {};

TEST_F(Effects, ACratePieceWithTheDefaultShrinkIsGoneAboutASecondLater) {
    GameObject* piece = GameObject::Create("piece");
    piece->transform()->SetLocalScale({2, 2});
    auto* effect = piece->AddComponent<ScaleDownEffect>();
    engine::Ref<GameObject> alive(piece);
    effect->StartEffect();

    Seconds(0.5f);
    EXPECT_NEAR(piece->transform()->localScale().x, 1.0f, 1e-3f) << "halfway to nothing";
    // 25 + 22 frames make 0.94 s, just short of the one-second end. The five frames after the
    // check reach 1.04 s, so the test brackets the removal without fixing its exact frame.
    Seconds(0.44f);
    ASSERT_TRUE(alive);
    Seconds(0.1f);
    EXPECT_FALSE(alive);
}

TEST_F(Effects, AShrinkEndsAtItsTargetScale) {
    GameObject* piece = GameObject::Create("piece");
    auto* effect = piece->AddConfiguredComponent<ScaleDownEffect>([](ScaleDownEffect& e) {
        e.scaleTime = 0.2f;
        e.targetScale = {0.5f, 0.25f};
    });
    engine::Ref<GameObject> alive(piece);
    effect->StartEffect();
    Vec2 last = piece->transform()->localScale();
    // The scale is read before each frame and only while the piece lives, so `last` ends as the
    // scale after the last frame the piece survived. The checks below pass only if the piece is
    // seen at its target scale before it goes.
    while (alive) {
        last = piece->transform()->localScale();
        Frames(1);
    }
    EXPECT_NEAR(last.x, 0.5f, 1e-3f);
    EXPECT_NEAR(last.y, 0.25f, 1e-3f);
}

TEST_F(Effects, AShrinkStartedOnAHiddenPieceSaysItWillNotRun) {
    engine::LogCapture log;
    GameObject* piece = GameObject::Create("piece");
    auto* effect = piece->AddComponent<ScaleDownEffect>();
    piece->SetActive(false);
    effect->StartEffect();
    // The quotes are part of the expected text: the warning has to name the object that was
    // hidden.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "'piece'"));
}

// A state of 0.5 s played at double speed: 0.25 s long.
std::shared_ptr<engine::AnimatorController> QuarterSecondState() {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->length = 0.5f;
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->states.push_back({"Burst", clip, 2.0f, false});
    return controller;
}

TEST_F(Effects, AnimationAutoDestroyWaitsForTheStateAndTheDelay) {
    struct Case {
        bool withAnimator;
        float lifetime;  // seconds
    };
    // With an Animator the delay of 0.3 s starts after the state's 0.25 s, 0.55 s in all. Without
    // one only the delay counts.
    for (Case c : {Case{true, 0.25f + 0.3f}, Case{false, 0.3f}}) {
        engine::LogCapture log;
        GameObject* effect = GameObject::Create("effect");
        if (c.withAnimator) {
            effect->AddConfiguredComponent<engine::Animator>(
                [](engine::Animator& a) { a.controller = QuarterSecondState(); });
        }
        effect->AddConfiguredComponent<AnimationAutoDestroy>([](AnimationAutoDestroy& a) { a.delay = 0.3f; });
        engine::Ref<GameObject> alive(effect);
        // Rounded up to whole frames, 0.51 s becomes 26 frames (0.52 s) and 0.26 s becomes 13.
        // Five more frames then carry each case past its lifetime, to 0.62 s and 0.36 s.
        Seconds(c.lifetime - 0.04f);
        EXPECT_TRUE(alive) << "animator " << c.withAnimator;
        Seconds(0.1f);
        EXPECT_FALSE(alive) << "animator " << c.withAnimator;
        // Comparing with !withAnimator checks both ways: the warning must appear when the Animator
        // is absent and must not appear when it is present.
        EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "no Animator"), !c.withAnimator);
    }
}

struct MeterCase {
    float width;  // of the foreground at creation, world units
    float scaler;
    float shown;  // width after SetMeter
};

TEST_F(Effects, SpriteMeterScalesRoundsAndClampsTheForegroundOnly) {
    // The product of width and scaler is limited to 0..1 and rounded to hundredths. 2.0 x 0.75
    // gives 1.5 and shows 1.0; 0.125 is an exact tie at 12.5 hundredths and goes to the even 12;
    // -0.2 shows 0.
    const MeterCase cases[] = {
        {1.0f, 0.5f, 0.5f},         {1.0f, 1.5f, 1.0f},  {2.0f, 0.75f, 1.0f},  // wider bars clamp to 1 too
        {1.0f, 0.125f, 0.12f},                                                 // hundredths, half to even
        {1.0f, 1.0f / 3.0f, 0.33f}, {1.0f, -0.2f, 0.0f},
    };
    for (const MeterCase& c : cases) {
        GameObject* bar = GameObject::Create("meter");
        auto* back = GameObject::Create("Back", bar)
                         ->AddConfiguredComponent<engine::SpriteRenderer>([&](engine::SpriteRenderer& r) {
                             r.drawMode = engine::SpriteDrawMode::Tiled;
                             r.size = {c.width, 0.2f};
                         });
        auto* front = GameObject::Create("Front", bar)
                          ->AddConfiguredComponent<engine::SpriteRenderer>([&](engine::SpriteRenderer& r) {
                              r.drawMode = engine::SpriteDrawMode::Tiled;
                              r.size = {c.width, 0.2f};
                          });
        auto* meter = bar->AddConfiguredComponent<SpriteMeter>([&](SpriteMeter& m) {
            m.backgroungSpriteRenderer = back;
            m.foregroundSpriteRenderer = front;
        });
        IMeter* asMeter = bar->GetComponent<IMeter>();
        ASSERT_EQ(asMeter, meter) << "zombies set their health through IMeter";
        asMeter->SetMeter(c.scaler);
        EXPECT_FLOAT_EQ(front->size.x, c.shown) << c.width << " x " << c.scaler;
        EXPECT_FLOAT_EQ(front->size.y, 0.2f);
        // Both bars start at the same size, so a meter that resized the wrong renderer would show
        // up here.
        EXPECT_EQ(back->size, Vec2(c.width, 0.2f));
        GameObject::Destroy(bar);
    }
}

TEST_F(Effects, ShippedEffectTemplatesLoadWhole) {
    engine::LogCapture log;
    for (const char* word :
         {"Effects/Word_Crunch", "Effects/Word_Pow", "Effects/Word_Headshot", "Effects/Word_Splat"}) {
        GameObject* g = Spawn(word);
        ASSERT_TRUE(g) << word;
        EXPECT_TRUE(g->GetComponent<IHitEffect>()) << word;
        // Not every word template has to carry a ComicWordEffect; the fade-out sprite is required
        // only of those that do.
        if (auto* effect = g->GetComponent<ComicWordEffect>()) {
            EXPECT_TRUE(effect->fadeOutSprite) << word;
        }
        EXPECT_TRUE(g->GetComponentInChildren<engine::SpriteRenderer>()->sprite) << word;
    }
    for (const char* blood : {"Effects/BloodSplat", "Effects/BloodWide", "Effects/NeckBlood"}) {
        GameObject* g = Spawn(blood);
        ASSERT_TRUE(g) << blood;
        engine::Ref<GameObject> alive(g);
        auto* drops = g->GetComponentInChildren<engine::ParticleSystem>();
        ASSERT_TRUE(drops) << blood;
        Frames(2);
        EXPECT_GT(drops->particleCount(), 0) << blood;
        // With the two frames above this makes 72 frames, or 1.44 s, by which time the blood must
        // have destroyed its own object.
        Seconds(1.4f);
        EXPECT_FALSE(alive) << blood << " removes itself";
    }
    // The capture spans both loops, so a complaint logged while loading or playing any template
    // fails the test even if its objects looked complete.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

}  // namespace
}  // namespace Kestrune
