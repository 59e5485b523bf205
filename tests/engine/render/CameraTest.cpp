/*
 * Checks the camera's conversions between screen, pointer and world points, how the main camera is
 * chosen, and how a rig with noise moves the camera. Conversions are compared with hand-worked
 * points and by going there and back. The rig test steps frames, since the rig places the camera
 * during the frame loop.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/render/CameraNoise.h"
#include "engine/render/CameraRig.h"
#include "support/RenderWorld.h"

namespace {

using engine::Vec2;

TEST(Camera, PortraitScreenCornersMapToHalfWidthAndHalfHeight) {
    render_test::RenderWorld w;
    w.camera->screenSize = {1080, 1920};
    // The view is 16 units high, so 1920 / 16 = 120 pixels make a unit and half the width is 540 /
    // 120 = 4.5.
    Vec2 topRight = w.camera->ScreenToWorldPoint({1080, 1920});
    EXPECT_NEAR(topRight.x, 4.5f, 1e-4f);
    EXPECT_NEAR(topRight.y, 8.0f, 1e-4f);
    Vec2 bottomLeft = w.camera->ScreenToWorldPoint({0, 0});
    EXPECT_NEAR(bottomLeft.x, -4.5f, 1e-4f);
    EXPECT_NEAR(bottomLeft.y, -8.0f, 1e-4f);
    // A pointer counts from the top-left: its top-left corner is the world's top-left.
    Vec2 pointer = w.camera->PointerToWorldPoint({0, 0});
    EXPECT_NEAR(pointer.x, -4.5f, 1e-4f);
    EXPECT_NEAR(pointer.y, 8.0f, 1e-4f);
}

TEST(Camera, ConversionsFollowTheCameraAndRoundTrip) {
    render_test::RenderWorld w;
    w.camera->transform()->SetPosition({10, -3});
    w.camera->transform()->SetRotation(90);
    // Turned a quarter to the left, the screen's right edge looks up the world.
    Vec2 rightEdge = w.camera->ScreenToWorldPoint({1080, 960});
    EXPECT_NEAR(rightEdge.x, 10.0f, 1e-3f);
    EXPECT_NEAR(rightEdge.y, 1.5f, 1e-3f);
    for (Vec2 p : {Vec2{10, -3}, Vec2{12.5f, 4}, Vec2{-7, 0.25f}}) {
        Vec2 back = w.camera->ScreenToWorldPoint(w.camera->WorldToScreenPoint(p));
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
    }
}

TEST(Camera, MainPrefersTheTaggedCamera) {
    render_test::RenderWorld w;
    auto* other = engine::GameObject::Create("Other")->AddComponent<engine::Camera>();
    EXPECT_EQ(engine::Camera::main(), w.camera);
    // An inactive camera is passed over even when tagged, so the untagged one takes its place.
    w.camera->gameObject()->SetActive(false);
    EXPECT_EQ(engine::Camera::main(), other);
}

TEST(CameraRig, NoiseShakesOnlyWhileTheGainIsUp) {
    render_test::RenderWorld w;
    auto* rigObject = engine::GameObject::Create("Rig");
    rigObject->transform()->SetPosition({1, 2});
    rigObject->AddComponent<engine::CameraRig>();
    auto* noise = rigObject->AddComponent<engine::CameraNoise>();
    noise->amplitudeGain = 0;
    w.app.RunFrames(3);
    EXPECT_EQ(w.camera->transform()->position(), (Vec2{1, 2}));

    noise->amplitudeGain = 2;
    noise->positionAmplitude = {0.5f, 0.5f};
    float largest = 0;
    for (int i = 0; i < 30; ++i) {
        w.app.StepFrame();
        Vec2 offset = w.camera->transform()->position() - Vec2{1, 2};
        largest = std::max({largest, std::abs(offset.x), std::abs(offset.y)});
        EXPECT_LE(std::abs(offset.x), 1.0f + 1e-4f);  // amplitude x gain
    }
    // The upper bound alone would also pass with a still camera, so some visible movement is
    // required too.
    EXPECT_GT(largest, 0.2f);

    noise->amplitudeGain = 0;
    // The offset must not build up: one frame without gain puts the camera back exactly on the
    // rig.
    w.app.StepFrame();
    EXPECT_EQ(w.camera->transform()->position(), (Vec2{1, 2}));
}

}  // namespace
