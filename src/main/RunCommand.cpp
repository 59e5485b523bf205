/*
 * Plays one scene, in a window or headless, then saves a picture of the last frame and prints
 * frame statistics if asked. The options are read first, and the data folder, language and date
 * are applied as they are read, before the Application is built from a config that already holds
 * its size and seed. The scene is loaded next and runs either for a fixed number of frames or
 * until Run() returns. Exit status 2 means a bad argument, 1 a window, scene or screenshot that
 * failed, and 0 a finished run.
 */
#include <cstdio>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "main/Command.h"
#include "main/DateOption.h"
#include "main/DisplayOptions.h"
#include "main/LanguageOption.h"
#include "main/StatsOption.h"
#include "services/GooglePlayManager.h"

namespace {

// Without --scene: the engine demo (the game itself starts with `kestrune` alone).
constexpr const char* DEFAULT_SCENE = "Scenes/Demo";

int Run(const std::vector<std::string>& args) {
    kestrune::cli::ArgReader reader(args);
    std::string scene = DEFAULT_SCENE;
    reader.Value("--scene", scene);
    const bool headless = reader.Flag("--headless");
    // A negative number stands for no count, so --frames 0 is still a real request and takes the
    // RunFrames path with zero frames.
    int frames = -1;
    reader.Int("--frames", frames);
    int seed = 0;
    reader.Int("--seed", seed);
    std::string screenshot;
    reader.Value("--screenshot", screenshot);
    kestrune::cli::StatsOption stats;
    stats.Read(reader);
    std::string dataDir;
    if (reader.Value("--data-dir", dataDir)) engine::DataFolder::Set(dataDir);
    std::string languageError;
    if (!kestrune::cli::ApplyLanguageOption(reader, languageError)) {
        std::fprintf(stderr, "kestrune run: %s\n", languageError.c_str());
        return 2;
    }
    if (std::string dateError; !kestrune::cli::ApplyDateOption(reader, dateError)) {
        std::fprintf(stderr, "kestrune run: %s\n", dateError.c_str());
        return 2;
    }
    kestrune::cli::DisplayOptions display;
    std::string displayError;
    if (!display.Read(reader, displayError)) {
        std::fprintf(stderr, "kestrune run: %s\n", displayError.c_str());
        return 2;
    }
    // Called once every option has been read; a non-empty text is an error and ends the command
    // before a window opens.
    if (std::string error = reader.Finish(); !error.empty()) {
        std::fprintf(stderr, "kestrune run: %s\n", error.c_str());
        return 2;
    }
    // Without a count a headless run would fall through to app.Run() below, so it gets 60 frames;
    // a windowed run keeps -1 and does go there.
    if (frames < 0 && headless) frames = 60;

    engine::ApplicationConfig config;
    config.headless = headless;
    // Headless frames are drawn only for the screenshot: a run that shows
    // nothing decodes no sprite pixels, it needs only their sizes.
    config.headlessDrawEveryFrame = false;
    // A negative seed wraps rather than failing: -1 becomes 4294967295.
    config.seed = static_cast<uint32_t>(seed);
    // Has to happen before the Application is constructed, since the config is handed over there.
    display.Apply(config.windowWidth, config.windowHeight);
    engine::Application app(config);
    if (app.WindowFailed()) {
        std::fprintf(
            stderr,
            "kestrune run: no window could be opened (see the log); add --headless to run without one\n");
        return 1;
    }
    // The games service signs in as the app loads, before its first scene.
    Kestrune::GooglePlayManager::InitializeGooglePlayManagerOnLoad();
    if (!app.LoadScene(scene)) {
        std::fprintf(stderr, "kestrune run: scene '%s' could not be loaded\n", scene.c_str());
        return 1;
    }
    if (frames >= 0) {
        app.RunFrames(frames);
    } else {
        app.Run();
    }
    engine::Log::Info("ran " + std::to_string(engine::Time::FrameCount()) + " frames of '" + scene + "'");
    if (!screenshot.empty()) {
        std::string error;
        if (!app.SaveScreenshot(screenshot, &error)) {
            std::fprintf(stderr, "kestrune run: %s\n", error.c_str());
            return 1;
        }
        engine::Log::Info("screenshot of the last frame saved to " + screenshot);
    }
    stats.Print(app);
    return 0;
}

}  // namespace

// The std::string around STATS_HELP is what makes the + legal: the literals beside it and
// STATS_HELP itself are plain character pointers, which cannot be added.
KESTRUNE_COMMAND(
    {"run",
     "run [--scene <template>] [--headless] [--frames N] [--seed N] [--data-dir D] [--date YYYY-MM-DD] "
     "[--screenshot out.png] [--stats] [--language CODE] [--size WxH] [--safe-area T,R,B,L] [--fullscreen]",
     "runs a scene in a window, or headless for N frames at a fixed frame time; "
     "--screenshot saves the last frame as a PNG; --language shows the texts in CODE (EN_GB, JA); --size "
     "sets the output in pixels, --safe-area the "
     "insets a phone's notch and home bar would take; " +
         std::string(kestrune::cli::STATS_HELP) +
         "; F2 in the window shows the same over the game with a graph of the last frames",
     &Run});
