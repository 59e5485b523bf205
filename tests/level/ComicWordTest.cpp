/*
 * These tests cover the words that pop up at a hit: the function that turns them, and two
 * components that move them and remove them. Both components start through EffectStart with a
 * position and a direction. ComicWordEffect then runs on timers: it scales in, raises its finished
 * event, holds, fades if it has a sprite for that, and destroys its object. ComicWordAnimation
 * glides to an end point, and an event in its animation clip finishes it. Time advances in frames
 * of 0.02 s, and a Ref to the word shows when it is gone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "level/ComicWordAnimation.h"
#include "level/ComicWordEffect.h"
#include "level/ComicWordPose.h"
#include "level/FeedbackFixture.h"
#include "level/IHitEffect.h"

namespace Kestrune {
namespace {

using engine::GameObject;
using engine::Vec2;
using testing_feedback::FeedbackWorld;
using testing_feedback::RaiseCounter;

struct PoseCase {
    // Need not have unit length, as (-1, -1) shows; its angle is what counts.
    Vec2 direction;
    bool readable;
    float rotation;  // degrees, angleOffset 90
};

// The rotation is the direction's angle plus the offset, with 180 more for a readable word that
// points left. It is not wrapped into one turn, so 450 is expected where 90 would look the same.
TEST(ComicWordPose, LeftPointingWordsTurnHalfATurnOnlyWhenReadable) {
    const PoseCase cases[] = {
        {{-1, 0}, false, 270.0f},                          // 180 + 90
        {{-1, 0}, true, 450.0f},                           // 360 + 90: the letters stay upright
        {{1, 0}, true, 90.0f},     {{0, 0}, true, 90.0f},  // no direction counts as pointing right
        {{0, -1}, true, 0.0f},                             // straight down is not past 90 degrees
        {{-1, -1}, true, 135.0f},                          // -135 + 180 + 90
        {{-1, -1}, false, -45.0f},
    };
    for (const PoseCase& c : cases) {
        EXPECT_NEAR(ComicWordRotation(c.direction, c.readable, 90.0f), c.rotation, 1e-4f)
            << "direction (" << c.direction.x << ", " << c.direction.y << ") readable " << c.readable;
    }
}

class ComicWords : public FeedbackWorld {};

TEST_F(ComicWords, BothKindsPlaceAndTurnTheWordAtTheHit) {
    engine::LogCapture quiet;  // the animated kind warns that it has no animator
    for (bool readable : {false, true}) {
        GameObject* a = GameObject::Create("effect");
        auto* effect = a->AddConfiguredComponent<ComicWordEffect>(
            [&](ComicWordEffect& e) { e.isReadableText = readable; });
        GameObject* b = GameObject::Create("animation");
        auto* animation = b->AddConfiguredComponent<ComicWordAnimation>(
            [&](ComicWordAnimation& e) { e.isReadableText = readable; });
        // Both are called through the interface, which is how the code that starts words sees
        // them.
        for (IHitEffect* word : {static_cast<IHitEffect*>(effect), static_cast<IHitEffect*>(animation)}) {
            word->EffectStart({3, -2}, {-1, 0});
        }
        const float expected = readable ? 450.0f : 270.0f;
        // No frame has run yet: EffectStart itself must place and turn the word. The transform
        // keeps 450 as it is.
        EXPECT_FLOAT_EQ(a->transform()->rotation(), expected);
        EXPECT_FLOAT_EQ(b->transform()->rotation(), expected);
        EXPECT_EQ(a->transform()->position(), Vec2(3, -2));
        EXPECT_EQ(b->transform()->position(), Vec2(3, -2));
    }
}

// A word with a fade sprite: pop-in 0.5 s, hold 0.4 s, fade 0.3 s, drifting all along.
class PoppingWord : public ComicWords {
protected:
    void SetUp() override {
        ComicWords::SetUp();
        finished = std::make_shared<TamberHelper::Events::VoidEvent>();
        counter = std::make_unique<RaiseCounter>(*finished);
        word = GameObject::Create("word");
        GameObject* sprite = GameObject::Create("Sprite", word);
        renderer = sprite->AddComponent<engine::SpriteRenderer>();
        // The alpha starts below 1 so that a fade which wrongly began from full opacity would show
        // up.
        renderer->color = {1, 0.5f, 0.5f, 0.8f};
        effect = word->AddConfiguredComponent<ComicWordEffect>([&](ComicWordEffect& e) {
            // With linear easing the scale equals the progress t, which lets the test predict
            // exact values.
            e.easeType = engine::EaseType::Linear;
            e.onFinishedEvent = finished;
            e.delayToDestroyTime = 0.4f;
            e.fadeOutTime = 0.3f;
            e.fadeOutSprite = renderer;
        });
    }
    // The counter lets go of the event before the world is taken down, so nothing raised during
    // the clean-up is counted.
    void TearDown() override {
        counter.reset();
        ComicWords::TearDown();
    }

    // Shared with the effect. It is declared before the counter, which refers to it, and so is
    // destroyed after it.
    std::shared_ptr<TamberHelper::Events::VoidEvent> finished;
    std::unique_ptr<RaiseCounter> counter;
    GameObject* word = nullptr;
    engine::SpriteRenderer* renderer = nullptr;
    ComicWordEffect* effect = nullptr;
};

TEST_F(PoppingWord, PopsInDriftsHoldsFadesAndGoes) {
    engine::Ref<GameObject> alive(word);
    effect->EffectStart({0, 0}, {0, 1});
    Frames(1);
    EXPECT_FLOAT_EQ(word->transform()->localScale().x, 0.0f) << "the first frame shows fromScale";
    Frames(12);  // 0.26 s: t = 0.52 before this frame's step
    // A frame adds 0.02 / 0.5 = 0.04 to t, but only after the scale has been set. The 13th frame
    // therefore shows 12 * 0.04 = 0.48.
    EXPECT_NEAR(word->transform()->localScale().x, 0.48f, 1e-4f);
    EXPECT_TRUE(effect->IsPoppingIn());
    EXPECT_EQ(counter->count, 0);

    Frames(13);  // t reaches 1 in the 26th frame
    EXPECT_FALSE(effect->IsPoppingIn());
    EXPECT_FLOAT_EQ(word->transform()->localScale().x, 1.0f);
    // The finished event marks the end of the pop-in, not the word's removal; the count must still
    // be 1 at the very end.
    EXPECT_EQ(counter->count, 1);
    EXPECT_NEAR(word->transform()->position().y, 26 * 0.02f * 2.0f, 1e-3f) << "2 units a second upwards";
    EXPECT_FLOAT_EQ(word->transform()->position().x, 0.0f);

    Frames(19);  // the hold ends in the 20th frame after the pop-in
    EXPECT_FLOAT_EQ(renderer->color.a, 0.8f) << "held at full colour";
    // That is 27 frames after the pop-in: 20 of hold and about 7 of the fade's 15. The alpha
    // should be near 0.8 * 8 / 15 = 0.43, and the bounds leave room for a frame or two either way.
    Frames(8);
    EXPECT_GT(renderer->color.a, 0.2f);
    EXPECT_LT(renderer->color.a, 0.6f);
    EXPECT_FLOAT_EQ(renderer->color.r, 1.0f) << "only the alpha fades";
    ASSERT_TRUE(alive);
    const float yMidFade = word->transform()->position().y;

    Frames(4);
    ASSERT_TRUE(alive);
    EXPECT_GT(word->transform()->position().y, yMidFade) << "drifting until destroyed";
    // Now 37 frames after the pop-in, just past the 20 of hold and 15 of fade.
    Frames(6);
    EXPECT_FALSE(alive) << "gone once the fade has run out";
    EXPECT_EQ(counter->count, 1);
}

TEST_F(ComicWords, WithoutAFadeSpriteTheWordGoesRightAfterTheHold) {
    GameObject* word = GameObject::Create("word");
    auto* effect = word->AddComponent<ComicWordEffect>();  // defaults: 0.5 s pop-in, 1 s hold
    engine::Ref<GameObject> alive(word);
    effect->EffectStart({1, 1}, {1, 0});
    // Pop-in and hold add up to 1.5 s; the checks fall at 1.46 s and 1.56 s, on either side of it.
    Seconds(1.46f);
    EXPECT_TRUE(alive);
    Seconds(0.1f);
    EXPECT_FALSE(alive);
}

TEST_F(ComicWords, AZeroFadeTimeClearsTheWordWithoutDividingByZero) {
    GameObject* word = GameObject::Create("word");
    auto* renderer = GameObject::Create("Sprite", word)->AddComponent<engine::SpriteRenderer>();
    auto* effect = word->AddConfiguredComponent<ComicWordEffect>([&](ComicWordEffect& e) {
        e.easeSpeed = 10.0f;
        e.delayToDestroyTime = 0.0f;
        e.fadeOutTime = 0.0f;
        e.fadeOutSprite = renderer;
    });
    engine::Ref<GameObject> alive(word);
    effect->EffectStart({}, {1, 0});
    Frames(6);
    // The word may already be gone by now, and its renderer with it, so the raw pointer is read
    // only while the word lives. Dividing zero elapsed time by a zero fade time would give a NaN
    // alpha.
    if (alive) {
        EXPECT_FALSE(std::isnan(renderer->color.a));
    }
    Frames(2);
    EXPECT_FALSE(alive);
}

TEST_F(ComicWords, TheSplatWordGlidesToItsEndAndItsAnimationEndsIt) {
    GameObject* word = Spawn("Effects/Word_Splat");
    ASSERT_TRUE(word);
    auto* animation = word->GetComponent<ComicWordAnimation>();
    ASSERT_TRUE(animation);
    auto finished = std::make_shared<TamberHelper::Events::VoidEvent>();
    RaiseCounter counter(*finished);
    animation->onFinishedEvent = finished;
    engine::Ref<GameObject> alive(word);

    auto* hit = word->GetComponent<IHitEffect>();
    ASSERT_TRUE(hit) << "zombies start words through IHitEffect";
    hit->EffectStart({2, 1}, {0.6f, 0.8f});
    EXPECT_EQ(word->GetComponent<engine::Animator>()->CurrentStateName(), "Word_Splat");
    // The direction has unit length (0.36 + 0.64 = 1), so the glide covers moveSpeed *
    // moveDuration.
    const Vec2 end = Vec2{2, 1} + Vec2{0.6f, 0.8f} * (animation->moveSpeed * animation->moveDuration);

    Seconds(animation->moveDuration * 0.5f);
    const Vec2 half = word->transform()->position();
    EXPECT_GT(Vec2::Distance(half, {2, 1}), 0.5f * Vec2::Distance(end, {2, 1})) << "eased out: fast first";
    // Two extra frames let the last step land. The exact comparison below needs the word to stop
    // on the end point, without overshoot or rounding drift.
    Seconds(animation->moveDuration * 0.5f + 0.04f);
    EXPECT_FALSE(animation->IsMoving());
    EXPECT_EQ(word->transform()->position(), end);
    // Arriving doesn't finish the word; the clip's last event does.
    EXPECT_EQ(counter.count, 0);

    Seconds(0.4f);
    EXPECT_EQ(word->transform()->position(), end) << "at rest";
    Seconds(0.4f);  // the clip's 1.2 s have run: its last event calls EffectEnd
    EXPECT_EQ(counter.count, 1);
    Frames(1);
    EXPECT_FALSE(alive);
}

TEST_F(ComicWords, AnAnimatedWordWithNoDurationStaysPutAndSaysWhy) {
    engine::LogCapture log;
    GameObject* word = GameObject::Create("word");
    // The fields are set before the component checks them: the warning about the zero duration is
    // already logged when this call returns.
    auto* animation =
        word->AddConfiguredComponent<ComicWordAnimation>([](ComicWordAnimation& a) { a.moveDuration = 0; });
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "moveDuration"));
    animation->EffectStart({1, 2}, {1, 0});
    Frames(3);
    // This also rules out a division by the zero duration, since a NaN position would compare
    // unequal.
    EXPECT_EQ(word->transform()->position(), Vec2(1, 2));
}

}  // namespace
}  // namespace Kestrune
