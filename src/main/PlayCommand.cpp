#include <charconv>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "flow/LevelSession.h"
#include "main/Command.h"

namespace {

bool ParseAngle(const std::string& text, float& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

int Play(const std::vector<std::string>& args) {
    kestrune::cli::ArgReader reader(args);
    std::string level, screenshot, dataDir;
    int seed = 0;
    const bool haveLevel = reader.Value("--level", level);
    const bool headless = reader.Flag("--headless");
    reader.Int("--seed", seed);
    reader.Value("--screenshot", screenshot);
    reader.Value("--data-dir", dataDir);
    std::vector<float> shots;
    for (const std::string& s : reader.Values("--shot")) {
        float a = 0;
        if (!ParseAngle(s, a)) {
            std::fprintf(stderr, "kestrune play: --shot needs an angle in degrees, not '%s'\n", s.c_str());
            return 2;
        }
        shots.push_back(a);
    }
    if (std::string error = reader.Finish(); !error.empty() || !haveLevel) {
        std::fprintf(stderr, "kestrune play: %s\n", error.empty() ? "--level <group>/<level> is needed" : error.c_str());
        return 2;
    }
    if (!shots.empty() && !headless) {
        std::fprintf(stderr, "kestrune play: scripted --shot angles are played --headless\n");
        return 2;
    }

    Kestrune::LevelSession::Options options;
    options.headless = headless;
    options.seed = static_cast<uint32_t>(seed);
    options.dataFolder = dataDir;
    Kestrune::LevelSession session(options);
    std::string error;
    if (!session.Load(level, error)) {
        std::fprintf(stderr, "kestrune play: %s\n", error.c_str());
        return 1;
    }

    if (headless) {
        session.QueueShots(shots);
        session.PlayToEnd();
        if (!screenshot.empty() && !session.app().SaveScreenshot(screenshot)) return 1;
        std::printf("%s\n", session.ResultLine().c_str());
        return 0;
    }

    // In the window the mouse is the finger; R starts the level again and Esc quits.
    session.app().Run([&session] {
        if (engine::Input::GetKeyDown(engine::Key::Escape)) return false;
        if (engine::Input::GetKeyDown(engine::Key::R)) {
            std::string why;
            if (!session.Restart(why)) engine::Log::Error(why);
        }
        return true;
    });
    if (!screenshot.empty()) session.app().SaveScreenshot(screenshot);
    return 0;
}

}  // namespace

KESTRUNE_COMMAND({"play",
                  "play --level <group>/<level> [--headless --shot DEG ...] [--seed N] [--screenshot FILE] "
                  "[--data-dir D]",
                  "plays a level in a window (mouse = finger, R restarts, Esc quits), or headless with scripted "
                  "shots (0 = right, counter-clockwise), printing the result",
                  &Play});
