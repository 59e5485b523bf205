/*
 * Decodes a small GIF fixture and checks its composed frames pixel by pixel, then feeds damaged
 * copies to the decoder to see each refused with its reason. The player tests run the same bytes
 * through a loopback server, the loader and an Image in a headless application. Loading spans
 * several frames, so they call Load, wait with a bounded loop, and only then look at the playback
 * or the failure.
 */
#include "engine/render/GifAnimation.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/GifPlayer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestApp.h"

using engine::GifAnimation;

namespace {

std::string FixtureBytes() {
    // Binary mode keeps the bytes unchanged. A fixture that cannot be opened yields an empty
    // string, which the decoder then refuses.
    std::ifstream in(std::string(KESTRUNE_FIXTURES_DIR) + "/gif/Disposal.gif", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// "R", "G", "B" or "." (clear) for each pixel of a 4x4 frame, row by row.
std::string Picture(const GifAnimation::Frame& frame) {
    std::string out;
    for (size_t i = 0; i < frame.rgba.size(); i += 4) {
        const uint8_t* p = &frame.rgba[i];
        // Alpha is tested first, so colour left behind in a clear pixel does not matter. Anything
        // that is not a full channel shows as '?', which makes a blended pixel fail the
        // comparison.
        out += p[3] == 0 ? '.' : p[0] == 255 ? 'R' : p[1] == 255 ? 'G' : p[2] == 255 ? 'B' : '?';
        // Puts a bar after pixels 3, 7 and 11 but not after the last, 15, so 16 pixels give 19
        // characters.
        if ((i / 4) % 4 == 3 && i + 4 < frame.rgba.size()) out += '|';
    }
    return out;
}

TEST(GifAnimation, FramesComeOutWithDisposalTransparencyDelaysAndRepeats) {
    GifAnimation gif;
    std::string error;
    ASSERT_TRUE(GifAnimation::Decode(FixtureBytes(), gif, error)) << error;
    EXPECT_EQ(gif.width, 4);
    EXPECT_EQ(gif.height, 4);
    EXPECT_EQ(gif.repeats, 2);
    ASSERT_EQ(gif.frames.size(), 4u);
    EXPECT_EQ(Picture(gif.frames[0]), "RRRR|RRRR|RRRR|RRRR");
    // The transparent corner of the green square shows the red under it.
    EXPECT_EQ(Picture(gif.frames[1]), "RRRR|RGGR|RGRR|RRRR");
    // The square was cleared to transparent before the blue pixel.
    EXPECT_EQ(Picture(gif.frames[2]), "BRRR|R..R|R..R|RRRR");
    // The blue pixel asked for the picture before it back.
    EXPECT_EQ(Picture(gif.frames[3]), "RRRR|R..R|R..R|RRRG");
    EXPECT_FLOAT_EQ(gif.frames[0].delay, 0.2f);
    EXPECT_FLOAT_EQ(gif.frames[1].delay, 0.05f);
    EXPECT_FLOAT_EQ(gif.frames[2].delay, GifAnimation::DEFAULT_DELAY);  // 0 in the file
    // 0.2 + 0.05 + 0.1 + 0.1, with the default delay standing in for the third frame's zero.
    EXPECT_NEAR(gif.Duration(), 0.45f, 1e-5f);
}

TEST(GifAnimation, DamagedFilesAreRefusedWithAReason) {
    const std::string good = FixtureBytes();
    std::string huge = good;
    // Width and height are two bytes each, right after the six-byte signature. The rest stays
    // intact, so only the size limit can refuse this copy.
    huge[6] = huge[7] = huge[8] = huge[9] = '\xff';  // a 65535 x 65535 picture
    const struct {
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"", "not a GIF file"},
        {"\x89PNG\r\n\x1a\n....", "not a GIF file"},
        {good.substr(0, 40), "damaged GIF data"},
        {good.substr(0, 10), "cannot read the GIF header"},
        {huge, "at most 2048 a side"},
    };
    // The cuts reach different stages: 10 bytes end inside the 13-byte header, while 40 bytes get
    // past it and break off in the data.
    for (const auto& c : cases) {
        GifAnimation gif;
        std::string error;
        EXPECT_FALSE(GifAnimation::Decode(c.bytes, gif, error)) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

class GifPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto config = testing_support::FixtureConfig();
        // As long as the shortest delay in the fixture, so no picture is skipped between two
        // steps.
        config.headlessFrameTime = 0.05f;
        config.headlessDrawEveryFrame = false;
        app = std::make_unique<engine::Application>(config);
        auto* object = engine::GameObject::Create("Banner");
        image = object->AddComponent<engine::Image>();
        player = object->AddConfiguredComponent<engine::GifPlayer>(
            [this](engine::GifPlayer& p) { p.image = engine::Ref<engine::Image>(image); });
    }
    // Frames until the player has its file (bounded: a broken load must not hang the suite).
    void WaitForLoad() {
        // The sleep gives the load real time and the frame lets the player take in the result.
        // After 400 rounds, at least 2 s, it gives up silently, so callers must check the outcome
        // themselves.
        for (int i = 0; i < 400 && player->IsLoading(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            app->StepFrame();
        }
    }
    std::unique_ptr<engine::Application> app;
    // Plain pointers to objects living in the application's world, valid only as long as it is.
    engine::Image* image = nullptr;
    engine::GifPlayer* player = nullptr;
};

TEST_F(GifPlayerTest, DownloadedAnimationPlaysByItsDelaysAndStopsAfterItsRepeats) {
    testing_support::LoopbackHttpServer server(FixtureBytes(), "image/gif");
    player->Load(server.Url("/banner.gif"));
    EXPECT_FALSE(player->IsPlaying());
    WaitForLoad();
    ASSERT_TRUE(player->IsLoaded()) << player->Error();
    EXPECT_TRUE(player->IsPlaying());
    ASSERT_TRUE(image->sprite);
    EXPECT_EQ(image->sprite->texture->width(), 4);

    // 0.05 s frames: 0.2 s on the first, 0.05 on the second, 0.1 on the third ...
    std::vector<int> seen;
    const float playFrames = 0.45f / 0.05f;
    // One play is 9 steps and three are 27; the four extra carry it past the end despite rounding.
    for (int i = 0; i < static_cast<int>(playFrames * 3) + 4; ++i) {
        // Recorded before the step, so the first entry is the picture at time 0.
        seen.push_back(player->CurrentFrame());
        app->StepFrame();
    }
    // At 0.05 s a step, the delays give 4, 1, 2 and 2 entries, then the second play begins at 0.
    EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + 10),
              (std::vector<int>{0, 0, 0, 0, 1, 2, 2, 3, 3, 0}));
    EXPECT_FALSE(player->IsPlaying());  // three plays, then the last frame stays
    EXPECT_EQ(player->CurrentFrame(), 3);
}

TEST_F(GifPlayerTest, AFileThatCannotBeLoadedIsLoggedAndNeverPlays) {
    for (const char* address : {"CrossPromo/Missing.gif", "../../etc/passwd", "file:///etc/passwd"}) {
        // A new capture for each address, so an earlier failure's message cannot satisfy the
        // check.
        engine::LogCapture log;
        player->Load(address);
        WaitForLoad();
        EXPECT_TRUE(player->HasFailed()) << address;
        EXPECT_FALSE(player->IsPlaying()) << address;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, address)) << address;
        EXPECT_FALSE(image->sprite) << address;
    }
}

}  // namespace
