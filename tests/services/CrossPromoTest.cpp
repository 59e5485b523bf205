/*
 * Runs the cross-promotion loader and banner from end to end: a loopback server or a cache file
 * supplies the remote settings, and the loader and the banner share one data object through which
 * a name and an animated picture reach the screen. Start installs the settings and builds the
 * scene, Settle steps frames until the background work is over, and TearDown puts the global
 * settings and URL handler back. Start must run before TearDown does, because Start is what saves
 * `previous`.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/GifPlayer.h"
#include "engine/platform/RemoteSettings.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/CrossPromoGifData.h"
#include "services/CrossPromoGifLoader.h"
#include "services/CrossPromoGifUI.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempFolder.h"
#include "support/TestApp.h"

namespace Kestrune {
namespace {

using Origin = engine::RemoteSettings::Origin;

// A game with a loader and a banner over remote settings at `address`; the
// banner's GIF is the decoder's fixture, shipped as a resource path.
class CrossPromo : public ::testing::Test {
protected:
    void Start(const std::string& address, bool withCache = false) {
        const std::string cache = folder.File("remote_settings.json");
        // The defaults allow the banner but carry no picture address or name, so the defaults-only
        // case shows that the flag alone does not bring it up. The temporary stream closes at the
        // end of the statement, so the file is complete before the settings object is made.
        std::ofstream(folder.File("defaults.json")) << R"({"settings": {"CrossPromoGif": true}})";
        // Without a wanted cache, a file left in this folder by an earlier Start is removed, or it
        // could feed a case that expects none.
        if (withCache)
            std::ofstream(cache) << Document(true, "Cached Game");
        else
            std::filesystem::remove(cache);
        // Set hands back the settings it displaced. Calling Start twice without a TearDown between
        // would save the test's own settings as `previous` and lose the real ones.
        previous = engine::RemoteSettings::Set(
            std::make_shared<engine::RemoteSettings>(engine::RemoteSettings::Options{
                address, std::chrono::milliseconds(2000), cache, folder.File("defaults.json")}));
        auto config = testing_support::FixtureConfig();
        config.headlessDrawEveryFrame = false;
        app = std::make_unique<engine::Application>(config);
        data = std::make_shared<CrossPromoGifData>();
        // No test expects this name, so text that was not replaced by the remote settings would be
        // noticed.
        data->gameName = "Asset Game";

        engine::GameObject::Create("Loader")->AddConfiguredComponent<CrossPromoGifLoader>(
            [this](CrossPromoGifLoader& l) { l.gifData = data; });
        auto* banner = engine::GameObject::Create("Banner");
        // The frame is a child of the banner, so hiding it leaves the object that carries the
        // player and the UI component active.
        frame = engine::GameObject::Create("Frame", banner);
        auto* picture = frame->AddComponent<engine::Image>();
        name = engine::GameObject::Create("Name", frame)->AddComponent<engine::Text>();
        auto* player = banner->AddConfiguredComponent<engine::GifPlayer>(
            [&](engine::GifPlayer& p) { p.image = engine::Ref<engine::Image>(picture); });
        ui = banner->AddConfiguredComponent<CrossPromoGifUI>([&](CrossPromoGifUI& u) {
            u.gifData = data;
            u.gameNameText = engine::Ref<engine::Text>(name);
            u.crosspromoFrame = engine::Ref<engine::GameObject>(frame);
            u.gifPlayer = engine::Ref<engine::GifPlayer>(player);
        });
        // The local `player` hides the member of the same name; Settle polls the member.
        this->player = player;
    }
    // The app goes first, while the test's settings are still installed. Clearing the handler
    // matters because it may capture a test's local variables. A second call does no harm: the
    // empty pointer resets to nothing and the same `previous` is set again.
    void TearDown() override {
        app.reset();
        engine::RemoteSettings::Set(previous);
        engine::UrlOpener::SetHandler({});
    }
    // `game` is pasted in without escaping, so it must not contain quotes or backslashes.
    static std::string Document(bool show, const std::string& game) {
        return R"({"assignmentId": "a1", "settings": {"CrossPromoGif": )" +
               std::string(show ? "true" : "false") +
               R"(, "CrossPromoGifURL": "gif/Disposal.gif", "CrossPromoGif_ID_Google": "org.kestrune.nightwatch",
               "CrossPromoGif_GameName": ")" +
               game + R"(", "CrossPromoGif_Description": "Play it"}})";
    }
    // Frames until the fetch and the GIF load are both over (bounded).
    void Settle() {
        // Both flags are also false before the work has begun, so the loop runs at least seven
        // frames (i = 0 to 6) before it may stop. The sleeps give other threads time and add up to
        // at least 1.2 s over 600 rounds. Running out of rounds is not a failure here; the
        // expectations after it decide.
        for (int i = 0; i < 600; ++i) {
            app->StepFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            if (!engine::RemoteSettings::Current().IsFetching() && !player->IsLoading() && i > 5) break;
        }
        // Loading may have ended just before the loop did, so two more frames let the components
        // act on the result.
        app->StepFrame();
        app->StepFrame();
    }

    testing_support::TempFolder folder;
    std::shared_ptr<engine::RemoteSettings> previous;
    std::unique_ptr<engine::Application> app;
    std::shared_ptr<CrossPromoGifData> data;
    engine::GameObject* frame = nullptr;
    engine::Text* name = nullptr;
    engine::GifPlayer* player = nullptr;
    CrossPromoGifUI* ui = nullptr;
};

TEST_F(CrossPromo, FreshSettingsShowTheBannerOnceItsAnimationPlaysAndATapOpensTheStore) {
    testing_support::LoopbackHttpServer server(Document(true, "Night Watch"));
    Start(server.Url());
    EXPECT_FALSE(frame->activeSelf());
    Settle();
    EXPECT_TRUE(CrossPromoGifLoader::Instance()->gifDataLoaded);
    EXPECT_EQ(CrossPromoGifLoader::Instance()->assignmentId, "a1");
    EXPECT_TRUE(ui->IsShowing());
    EXPECT_TRUE(frame->activeSelf());
    EXPECT_EQ(name->text, "Night Watch");

    std::vector<std::string> opened;
    // Records the address instead of opening it. Comparing with a one-element list below also
    // catches a tap that opens the store twice.
    engine::UrlOpener::SetHandler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    ui->ButtonClick();
    EXPECT_EQ(opened, std::vector<std::string>{
                          "https://play.google.com/store/apps/details?id=org.kestrune.nightwatch"});
}

TEST_F(CrossPromo, TheBannerStaysHiddenWhenSettingsForbidItOrOnlyTheDefaultsAreThere) {
    struct Case {
        // `serve`, `show` and `cache` set up the case; `loaded`, `showing` and `shownName` are
        // what it must lead to.
        const char* what;
        bool serve, show, cache;
        bool loaded, showing;
        const char* shownName;
    };
    // In the first case the document does arrive, so the data counts as loaded although its flag
    // keeps the banner hidden. The cached document always has the flag on, so `show` has no effect
    // in the last case.
    const Case cases[] = {
        {"remote says no", true, false, false, true, false, ""},
        {"defaults only", false, false, false, false, false, ""},
        {"the cache of an earlier run", false, false, true, true, true, "Cached Game"},
    };
    for (const Case& c : cases) {
        testing_support::LoopbackHttpServer server(Document(c.show, "Remote Game"));
        // With `serve` off the server still runs, but the settings are not given its address.
        Start(c.serve ? server.Url() : "");
        if (c.cache) {  // written before the loader starts
            // Taking the first app down before starting again keeps `previous` pointing at the
            // settings from before the test.
            TearDown();
            Start("", true);
        }
        Settle();
        EXPECT_EQ(CrossPromoGifLoader::Instance()->gifDataLoaded, c.loaded) << c.what;
        EXPECT_EQ(ui->IsShowing(), c.showing) << c.what;
        EXPECT_EQ(frame->activeSelf(), c.showing) << c.what;
        EXPECT_EQ(name->text, c.shownName) << c.what;
        // Ends the app before `server` leaves scope and before the next Start saves `previous`
        // again.
        TearDown();
    }
}

}  // namespace
}  // namespace Kestrune
