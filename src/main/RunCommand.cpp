#include <cstdio>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "main/Command.h"

namespace {

constexpr const char* START_SCENE = "Scenes/Start";

int Run(const std::vector<std::string>& args) {
    kestrune::cli::ArgReader reader(args);
    std::string scene = START_SCENE;
    reader.Value("--scene", scene);
    const bool headless = reader.Flag("--headless");
    int frames = -1;
    reader.Int("--frames", frames);
    int seed = 0;
    reader.Int("--seed", seed);
    std::string dataDir;
    if (reader.Value("--data-dir", dataDir)) engine::DataFolder::Set(dataDir);
    if (std::string error = reader.Finish(); !error.empty()) {
        std::fprintf(stderr, "kestrune run: %s\n", error.c_str());
        return 2;
    }
    if (frames < 0 && headless) frames = 60;

    engine::ApplicationConfig config;
    config.headless = true;  // the window arrives with the renderer
    (void)headless;
    config.seed = static_cast<uint32_t>(seed);
    engine::Application app(config);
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
    return 0;
}

}  // namespace

KESTRUNE_COMMAND({"run", "run [--scene <template>] [--headless] [--frames N] [--seed N] [--data-dir D]",
                  "runs a scene; headless, it steps N frames at a fixed frame time and prints the log", &Run});
