/*
 * Plays one level, either in a window or headless with scripted shots. All arguments are read and
 * checked before the session exists, since the language, date and display settings should be in
 * place when it starts. After loading, a headless run queues its shots, plays to the end and
 * prints the result line, while a window hands control to the application's loop with a callback
 * that handles the keys and map reloads. Wrong arguments return 2, and failures to open, load or
 * save return 1.
 */
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "flow/LevelSession.h"
#include "flow/MapWatcher.h"
#include "main/Command.h"
#include "main/DateOption.h"
#include "main/DisplayOptions.h"
#include "main/LanguageOption.h"
#include "main/StatsOption.h"

namespace {

// The whole text must be a number, so "30deg" fails. from_chars also reads "inf" and "nan", hence
// the check that the value is finite.
bool ParseAngle(const std::string& text, float& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// Game seconds after the result: the result screen with its coins counting, then settled.
constexpr float RESULT_SCREEN_SECONDS = 2.6f;
constexpr float RESULT_SETTLED_SECONDS = 7.0f;

// Waits in game time by stepping whole frames, so it may run past the mark by part of a frame. It
// ends only because stepping moves GameTime forward.
void StepFor(Kestrune::LevelSession& session, float seconds) {
    const double until = engine::Time::GameTime() + seconds;
    while (engine::Time::GameTime() < until) session.StepFrame();
}

int Play(const std::vector<std::string>& args) {
    kestrune::cli::ArgReader reader(args);
    std::string level, map, screenshot, dataDir;
    int seed = 0;
    const bool haveLevel = reader.Value("--level", level);
    const bool haveMap = reader.Value("--map", map);
    const bool headless = reader.Flag("--headless");
    reader.Int("--seed", seed);
    reader.Value("--screenshot", screenshot);
    reader.Value("--data-dir", dataDir);
    std::string pictures;
    reader.Value("--screenshots", pictures);
    kestrune::cli::StatsOption stats;
    stats.Read(reader);
    std::vector<float> shots;
    // Shots are collected in the order given, which is the order they are queued in. A malformed
    // angle stops here, before the language or the clock is changed.
    for (const std::string& s : reader.Values("--shot")) {
        float a = 0;
        if (!ParseAngle(s, a)) {
            std::fprintf(stderr, "kestrune play: --shot needs an angle in degrees, not '%s'\n", s.c_str());
            return 2;
        }
        shots.push_back(a);
    }
    std::string languageError;
    if (!kestrune::cli::ApplyLanguageOption(reader, languageError)) {
        std::fprintf(stderr, "kestrune play: %s\n", languageError.c_str());
        return 2;
    }
    if (std::string dateError; !kestrune::cli::ApplyDateOption(reader, dateError)) {
        std::fprintf(stderr, "kestrune play: %s\n", dateError.c_str());
        return 2;
    }
    kestrune::cli::DisplayOptions display;
    if (std::string displayError; !display.Read(reader, displayError)) {
        std::fprintf(stderr, "kestrune play: %s\n", displayError.c_str());
        return 2;
    }
    // The two flags are equal when both options or neither were given, and exactly one is needed.
    // Finish comes after every other query on the reader, so an argument still unused here is
    // unknown.
    if (std::string error = reader.Finish(); !error.empty() || haveLevel == haveMap) {
        std::fprintf(stderr, "kestrune play: %s\n",
                     !error.empty() ? error.c_str()
                     : haveLevel    ? "--level and --map name the level twice; give one of them"
                                    : "--level <group>/<level> or --map FILE.tmj is needed");
        return 2;
    }
    if (!shots.empty() && !headless) {
        std::fprintf(stderr, "kestrune play: scripted --shot angles are played --headless\n");
        return 2;
    }

    Kestrune::LevelSession::Options options;
    options.headless = headless;
    // A negative seed wraps around: -1 becomes 4294967295. Without --seed it is 0.
    options.seed = static_cast<uint32_t>(seed);
    options.dataFolder = dataDir;
    options.withInterface = true;
    // Has to come before the session is constructed, because it writes the window size into the
    // options that the constructor receives.
    display.Apply(options.windowWidth, options.windowHeight);
    Kestrune::LevelSession session(options);
    if (!headless && session.app().WindowFailed()) {
        std::fprintf(
            stderr,
            "kestrune play: no window could be opened (see the log); add --headless to play without one\n");
        return 1;
    }
    std::string error;
    // Exactly one of the two loaders runs, chosen by the option that was given; both report
    // through error.
    if (haveMap ? !session.LoadMap(map, error) : !session.Load(level, error)) {
        std::fprintf(stderr, "kestrune play: %s\n", error.c_str());
        if (haveMap && std::filesystem::is_regular_file(map)) {
            std::fprintf(stderr,
                         "kestrune play: a map finds its tilesets and templates by the paths Tiled saved, "
                         "relative to the map; the game's resources are in %s\n",
                         engine::ResourceStore::DescribeSearch().c_str());
        }
        return 1;
    }
    // Checked apart from the load's own result, because a required resource can have failed even
    // though the level loaded. The headless run checks again at its end for failures that came up
    // during play.
    if (!session.app().resources().RequiredFailure().empty()) {
        std::fprintf(stderr,
                     "kestrune play: stopped: a file the game needs does not load (the error above)\n");
        return 1;
    }

    if (headless) {
        if (!pictures.empty()) {
            std::error_code ec;
            std::filesystem::create_directories(pictures, ec);
            auto save = [&session, &pictures](const std::string& name) {
                session.app().SaveScreenshot(std::filesystem::path(pictures) / (name + ".png"));
            };
            // The callback outlives this block, so it holds its own copy of save. The session and
            // pictures that save refers to live until Play returns. A moment's name is followed by
            // the shot number, so shot 2 of a moment "x" is saved as x2.png.
            session.onMoment = [save](const std::string& moment, int shot) {
                save(moment + std::to_string(shot));
            };
            // One frame is stepped before the start picture is taken, and the callback is already
            // set by then.
            session.StepFrame();
            save("start");
        }
        session.QueueShots(shots);
        session.PlayToEnd();
        // Taken now: the win screen sends the level's coins to the counter.
        const std::string result = session.ResultLine();
        if (!pictures.empty()) {
            // The result screen opens two seconds after the result: once while
            // its coins still count, once when all is done.
            session.app().SaveScreenshot(std::filesystem::path(pictures) / "end.png");
            StepFor(session, RESULT_SCREEN_SECONDS);
            session.app().SaveScreenshot(std::filesystem::path(pictures) / "result.png");
            StepFor(session, RESULT_SETTLED_SECONDS - RESULT_SCREEN_SECONDS);
            session.app().SaveScreenshot(std::filesystem::path(pictures) / "result_done.png");
        }
        // Together with --screenshots this shows the settled result screen; alone, it shows the
        // state in which PlayToEnd stopped. If it cannot be saved, the run returns 1 without
        // printing the result.
        if (!screenshot.empty() && !session.app().SaveScreenshot(screenshot)) return 1;
        if (!session.app().resources().RequiredFailure().empty()) {
            std::fprintf(stderr,
                         "kestrune play: stopped: a file the game needs does not load (the error above)\n");
            return 1;
        }
        std::printf("%s\n", result.c_str());
        stats.Print(session.app());
        return 0;
    }

    // In the window the mouse is the finger and the interface's buttons work;
    // R reads the map again from its file and starts it afresh, as does saving
    // the map while it plays; N moves on to the next level of the group once
    // this one is won, and Esc or the home button quits.
    Kestrune::LevelSession* playing = &session;
    // Real time from a steady clock, which does not jump when the system time is changed; the
    // watcher gets seconds since this point.
    const auto started = std::chrono::steady_clock::now();
    // Makes a watcher for the file of the level now playing, or a default one when no map file is
    // found for its path.
    auto watchLevel = [playing] {
        auto file = playing->app().resources().Find(playing->LevelPath(), ".tmj");
        return file ? Kestrune::MapWatcher(*file) : Kestrune::MapWatcher();
    };
    Kestrune::MapWatcher watcher = watchLevel();
    // The callback returns false to end the loop and true to go on. It captures by reference,
    // which works because Run returns before the locals go out of scope.
    playing->app().Run([&] {
        if (engine::Input::GetKeyDown(engine::Key::Escape) || playing->LeftLevel()) return false;
        const double now = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        // Asked before the test of the R key, so the watcher is polled on every pass, even when R
        // is pressed.
        const bool saved = watcher.Changed(now);
        if (saved || engine::Input::GetKeyDown(engine::Key::R)) {
            std::string why;
            if (playing->ReloadFromDisk(why)) {
                engine::Log::Info("Reloaded " + watcher.file().string());
            } else {
                engine::Log::Error(why);
            }
            // Reached whether the reload worked or failed, and after R as well as after a save.
            watcher.Seen();
        }
        if (engine::Input::GetKeyDown(engine::Key::N) &&
            playing->outcome() == Kestrune::LevelSession::Outcome::Won) {
            playing->LoadNextLevel();
            // The level's path may be a different one now, so the watcher is made anew; the old
            // one would still follow the previous map.
            watcher = watchLevel();
        }
        return true;
    });
    if (!screenshot.empty()) session.app().SaveScreenshot(screenshot);
    stats.Print(session.app());
    return 0;
}

}  // namespace

// The usage and help texts repeat the options that Play reads, so a change to one needs the other.
// The std::string around STATS_HELP lets + join it to the literals on both sides.
KESTRUNE_COMMAND(
    {"play",
     "play (--level <group>/<level> | --map FILE.tmj) [--headless --shot DEG ...] [--seed N] [--screenshot "
     "FILE] [--screenshots DIR] [--stats] [--data-dir D] [--date YYYY-MM-DD] [--language CODE] [--size WxH] "
     "[--safe-area "
     "T,R,B,L] [--fullscreen]",
     "plays a level of the catalogue, or with --map any Tiled map file (in the catalogue or not; it plays in "
     "the group its folder is named after, else the first group, and finds its tilesets and templates by "
     "the paths Tiled saved), in a window (mouse = finger, R reloads the map from its file and restarts, "
     "saving the map reloads it too, N next level after a win, Esc quits), or "
     "headless with scripted "
     "shots (0 = right, counter-clockwise), printing the result; --screenshots saves the start, each aim, "
     "each shot in flight, the end, and the result screen counting (result) and settled (result_done); "
     "home quits; --language shows the texts in CODE (EN_GB, JA); " +
         std::string(kestrune::cli::STATS_HELP) +
         "; F2 in the window shows the same over the game with a graph of the last frames",
     &Play});
