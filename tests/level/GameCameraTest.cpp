/*
 * Spawns the shipped camera rig and checks how shake requests reach its noise component and,
 * through that, the main camera. GameCamera::BulletShake is static and acts on the one registered
 * instance, so tests trigger a shake, step frames and then read the gains or the camera's
 * transform. The fixture's 15 ms frames decide how many frames each shake is visible, and the
 * expected counts depend on them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraNoise.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "level/FeedbackFixture.h"
#include "level/GameCamera.h"
#include "level/SpriteRendererBackgroundScale.h"

namespace Kestrune {
namespace {

using engine::GameObject;

// 15 ms frames do not line up with the 40 ms and 100 ms shakes, so no
// countdown lands on zero exactly.
class CameraShakes : public testing_feedback::FeedbackWorld {
protected:
    float FrameTime() const override { return 0.015f; }

    // The base SetUp has to come first because it creates the application that Spawn loads from. A
    // failed ASSERT here keeps the test body from running, so tests can use the three pointers
    // unchecked.
    void SetUp() override {
        FeedbackWorld::SetUp();
        rig = Spawn("Level/GameCamera");
        ASSERT_TRUE(rig);
        camera = rig->GetComponent<GameCamera>();
        ASSERT_EQ(GameCamera::instance(), camera);
        noise = camera->Noise();
        ASSERT_TRUE(noise) << "found on the rig at creation";
        Frames(1);
    }

    // Plain pointers into the world, which own nothing. After a test destroys the rig none of them
    // may be followed.
    GameObject* rig = nullptr;
    GameCamera* camera = nullptr;
    engine::CameraNoise* noise = nullptr;
};

TEST_F(CameraShakes, TheShippedRigShowsNineBySixteenUnitsAndMovesOnlyWhileShaking) {
    engine::Camera* main = camera->mainCamera.Get();
    ASSERT_TRUE(main);
    EXPECT_EQ(engine::Camera::main(), main);
    const engine::Rect view = main->ViewRect();
    EXPECT_NEAR(view.width, 9.0f, 1e-4f);
    EXPECT_NEAR(view.height, 16.0f, 1e-4f);
    EXPECT_FLOAT_EQ(noise->amplitudeGain, 0.0f);
    EXPECT_EQ(main->transform()->position(), rig->transform()->position());

    GameCamera::BulletShake(LARGE);
    Frames(3);
    EXPECT_NE(main->transform()->position(), rig->transform()->position())
        << "the rig's noise moves the camera";
    // 13 frames make 195 ms, longer than either shake length. The comparison is exact, so the
    // camera has to return to the rig's position itself and not merely near it.
    Frames(10);
    EXPECT_EQ(main->transform()->position(), rig->transform()->position());
}

TEST_F(CameraShakes, EachPowerShowsItsGainsForItsDurationThenTheCameraIsStill) {
    for (CameraShakePower power : {SMALL, MEDIUM, LARGE}) {
        const GameCamera::ShakeProfile& profile = GameCamera::SHAKE_PROFILES[power];
        GameCamera::BulletShake(power);
        int shaking = 0;
        // Twelve frames, 180 ms, are more than any of the shakes needs, and the loop leaves at the
        // first still frame.
        for (int frame = 0; frame < 12; ++frame) {
            Frames(1);
            if (noise->amplitudeGain == 0.0f) break;
            EXPECT_FLOAT_EQ(noise->amplitudeGain, profile.amplitudeGain) << "power " << power;
            EXPECT_FLOAT_EQ(noise->frequencyGain, profile.frequencyGain) << "power " << power;
            ++shaking;
        }
        // The cast drops the frame in which the time runs out: 100 / 15 = 6.67 gives 6 shaking
        // frames and 40 / 15 = 2.67 gives 2.
        EXPECT_EQ(shaking, static_cast<int>(profile.duration / FrameTime())) << "power " << power;
        EXPECT_FLOAT_EQ(noise->amplitudeGain, 0.0f);
    }
}

TEST_F(CameraShakes, ASmallShakeDuringAMediumOneDoesNotWeakenItAndShowsAfterIt) {
    GameCamera::BulletShake(MEDIUM);
    Frames(6);  // 10 ms of the medium shake left
    EXPECT_FLOAT_EQ(noise->amplitudeGain, 1.0f);
    GameCamera::BulletShake(SMALL);

    std::vector<float> amplitude, frequency;
    for (int i = 0; i < 4; ++i) {
        Frames(1);
        amplitude.push_back(noise->amplitudeGain);
        frequency.push_back(noise->frequencyGain);
    }
    // The small shake starts at 90 ms and lasts 40 ms, to 130 ms. The frame at 105 ms still shows
    // the medium gain, the one at 120 ms shows the small gain, and from 135 ms on the camera is
    // still.
    EXPECT_EQ(amplitude, (std::vector<float>{1.0f, 0.6f, 0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(frequency[0], 1.2f);
    EXPECT_FLOAT_EQ(frequency[1], 0.4f);
}

TEST_F(CameraShakes, TheBackgroundCoversTheViewThroughoutTheStrongestShake) {
    GameObject* background = GameObject::Create("MainBackgroundSprite");
    auto* renderer =
        background->AddConfiguredComponent<engine::SpriteRenderer>([&](engine::SpriteRenderer& r) {
            r.sprite = app->resources().Load<engine::Sprite>("Sprites/Backgrounds/Graveyard");
        });
    ASSERT_TRUE(renderer->sprite);
    background->AddComponent<SpriteRendererBackgroundScale>();
    Frames(1);
    engine::Camera* main = camera->mainCamera.Get();
    float farthestTurn = 0.0f;
    for (int frame = 0; frame < 300; ++frame) {
        // Asking again in every frame keeps the shake from lapsing, so the 300 frames (4.5 s)
        // sample many different offsets and turns.
        GameCamera::BulletShake(LARGE);
        Frames(1);
        farthestTurn = std::max(farthestTurn, std::abs(main->transform()->rotation()));
        engine::Rect cover, view = main->ViewRect();
        ASSERT_TRUE(renderer->GetWorldBounds(cover));
        ASSERT_LE(cover.x, view.x) << "frame " << frame;
        ASSERT_LE(cover.y, view.y) << "frame " << frame;
        ASSERT_GE(cover.x + cover.width, view.x + view.width) << "frame " << frame;
        ASSERT_GE(cover.y + cover.height, view.y + view.height) << "frame " << frame;
    }
    // Guards the coverage checks: they would prove little about shaking if the camera had hardly
    // turned.
    EXPECT_GT(farthestTurn, 0.5f) << "the shake turned the camera";
}

TEST_F(CameraShakes, ASecondCameraDoesNotTakeOverAndShakesWithoutACameraAreIgnored) {
    GameObject* second = Spawn("Level/GameCamera");
    auto* other = second->GetComponent<GameCamera>();
    EXPECT_EQ(GameCamera::instance(), camera);
    // The second rig stays unregistered and has no noise, even though it comes from the same
    // template as the first.
    EXPECT_EQ(other->Noise(), nullptr) << "only the registered camera shakes";

    GameObject::Destroy(rig);
    Frames(1);
    // The second camera does not step in when the registered one goes; the instance stays null and
    // BulletShake has to cope with that.
    EXPECT_EQ(GameCamera::instance(), nullptr);
    GameCamera::BulletShake(LARGE);  // nothing to shake
    Frames(1);
    EXPECT_LT(other->largeShakeElapsedTime, 0.0f) << "the unregistered camera was not told";
}

}  // namespace
}  // namespace Kestrune
