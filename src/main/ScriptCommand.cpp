/*
 * Plays a script of input steps against the running game and reports whether it passed. The
 * arguments and the whole script are checked first; then either a LevelSession is set up for one
 * level, or an Application is opened on a scene, with a scratch data folder if none was given.
 * Both ways end in one Application reference, which the ScriptRunner drives step by step. Exit
 * status 2 means a bad argument or script line, and 1 a failed start or a failed step. The order
 * in which the owning pointers are declared matters, because it decides what is torn down first.
 */
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>

#include "engine/app/Application.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PreferenceStore.h"
#include "flow/LevelSession.h"
#include "main/Command.h"
#include "main/DateOption.h"
#include "main/DisplayOptions.h"
#include "main/LanguageOption.h"
#include "main/StatsOption.h"
#include "script/ScriptParser.h"
#include "script/ScriptRunner.h"

namespace {

namespace fs = std::filesystem;

// The scene a player's game opens on.
constexpr const char* START_SCENE = "StartGame";

// A fresh data folder for one run, so a script starts as a new player and
// leaves the real saves alone; removed afterwards.
class ScratchFolder {
public:
    // create_directory returns false for a folder that already exists, so one left by another run
    // is never taken over and a new random name is tried instead. After 16 failures _path stays
    // empty, and the destructor then removes nothing.
    ScratchFolder() {
        std::random_device rd;
        for (int attempt = 0; attempt < 16 && _path.empty(); ++attempt) {
            fs::path p = fs::temp_directory_path() / ("kestrune-script-" + std::to_string(rd()));
            std::error_code ec;
            if (fs::create_directory(p, ec)) _path = p;
        }
    }
    ~ScratchFolder() {
        // The preference store writes itself when it goes, at exit: let it go
        // now, while its folder is still there.
        engine::PreferenceStore::Set(nullptr);
        // Failure to delete is ignored through the error code, because an exception leaving a
        // destructor would end the program.
        std::error_code ec;
        if (!_path.empty()) fs::remove_all(_path, ec);
    }
    const fs::path& path() const { return _path; }

private:
    fs::path _path;
};

// Hands the code back so that a caller can print and leave in one return statement.
int Fail(const std::string& message, int code) {
    std::fprintf(stderr, "kestrune script: %s\n", message.c_str());
    return code;
}

int Script(const std::vector<std::string>& args) {
    kestrune::cli::ArgReader reader(args);
    const bool headless = reader.Flag("--headless");
    std::string pictures, dataDir, scene, level;
    reader.Value("--screenshots", pictures);
    reader.Value("--data-dir", dataDir);
    const bool haveScene = reader.Value("--scene", scene);
    const bool haveLevel = reader.Value("--level", level);
    int seed = 0;
    reader.Int("--seed", seed);
    kestrune::cli::StatsOption stats;
    stats.Read(reader);
    std::string error;
    if (!kestrune::cli::ApplyLanguageOption(reader, error)) return Fail(error, 2);
    if (!kestrune::cli::ApplyDateOption(reader, error)) return Fail(error, 2);
    kestrune::cli::DisplayOptions display;
    if (!display.Read(reader, error)) return Fail(error, 2);
    // Taken before Finish, as in the save command, so that the script's name has been claimed when
    // the reader gives its final answer.
    const std::vector<std::string> files = reader.Positionals();
    if (std::string bad = reader.Finish(); !bad.empty()) return Fail(bad, 2);
    if (files.size() != 1)
        return Fail("needs one script file, for example resources/Scripts/FirstLevel.script", 2);
    if (haveScene && haveLevel) return Fail("--scene and --level both name where to start: give one", 2);

    // Every line is checked before anything opens, so a typo fails at once.
    std::vector<Kestrune::ScriptStep> steps;
    std::vector<std::string> errors;
    // The parser is also told whether a picture folder was given. It collects its complaints in a
    // list, so several bad lines can be reported in one go.
    if (!Kestrune::ScriptParser::ParseFile(files[0], !pictures.empty(), steps, errors)) {
        for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
        return 2;
    }

    Kestrune::ScriptRunner::Options options;
    options.fileName = files[0];
    options.screenshots = pictures;
    // Only a run with a window is paced in real time.
    options.realTime = !headless;

    // Locals are destroyed in reverse order, so app and session go before scratch and the folder
    // still exists while they shut down. This holds for the early returns below too; moving
    // scratch after app would delete the folder under a living Application.
    std::unique_ptr<ScratchFolder> scratch;
    std::unique_ptr<Kestrune::LevelSession> session;
    std::unique_ptr<engine::Application> app;
    // The session makes its own Application, so the app pointer stays empty on this path. No
    // scratch folder is made here either: dataDir is passed on as given.
    if (haveLevel) {
        // One level alone with its in-level screen, set up as the game manager would, without the menus.
        Kestrune::LevelSession::Options sessionOptions;
        sessionOptions.headless = headless;
        sessionOptions.seed = static_cast<uint32_t>(seed);
        sessionOptions.withInterface = true;  // the in-level controls, for the script to tap
        sessionOptions.dataFolder = dataDir;
        display.Apply(sessionOptions.windowWidth, sessionOptions.windowHeight);
        session = std::make_unique<Kestrune::LevelSession>(sessionOptions);
        if (!headless && session->app().WindowFailed())
            return Fail("no window could be opened (see the log); add --headless to run without one", 1);
        if (!session->Load(level, error)) return Fail(error, 1);
    } else {
        if (dataDir.empty()) {
            scratch = std::make_unique<ScratchFolder>();
            dataDir = scratch->path().string();
        }
        // Set before the Application is created, so that nothing it opens can use the previous
        // folder.
        engine::DataFolder::Set(dataDir);
        engine::ApplicationConfig config;
        config.headless = headless;
        config.seed = static_cast<uint32_t>(seed);
        config.headlessDrawEveryFrame = false;  // drawn only for a screenshot
        display.Apply(config.windowWidth, config.windowHeight);
        app = std::make_unique<engine::Application>(config);
        if (app->WindowFailed())
            return Fail("no window could be opened (see the log); add --headless to run without one", 1);
        if (!haveScene) {
            scene = START_SCENE;
            // Looked up before loading so that the message can point to --scene and --level; a
            // scene named by the user goes straight to LoadScene.
            if (!app->resources().Find(std::string("Scenes/") + START_SCENE, ".json")) {
                return Fail(std::string("the start scene 'Scenes/") + START_SCENE +
                                "' is not in the resources; start with --scene NAME or --level GROUP/LEVEL",
                            1);
            }
        }
        if (!app->LoadScene(scene))
            return Fail("the scene '" + scene + "' could not be loaded (see the log)", 1);
    }

    // Exactly one of the two pointers is set here, since every failure above has already returned.
    engine::Application& running = session ? session->app() : *app;
    Kestrune::ScriptRunner runner(running, options);
    runner.onStep = [](const Kestrune::ScriptStep& step) {
        std::printf("%4d  %s\n", step.line, step.source.c_str());
        // Flushed for each step so that the output shows how far the script got, even through a
        // pipe or if the run dies.
        std::fflush(stdout);
    };
    std::string failure;
    const bool passed = runner.Run(steps, failure);
    if (!passed) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        // The statistics are printed for a failed script as well, since the frames up to the
        // failure were played.
        stats.Print(running);
        return 1;
    }
    std::printf("script: %zu steps played\n", steps.size());
    stats.Print(running);
    return 0;
}

}  // namespace

KESTRUNE_COMMAND(
    {"script",
     "script FILE [--headless] [--screenshots DIR] [--scene NAME | --level GROUP/LEVEL] [--language CODE] "
     "[--data-dir D] [--date YYYY-MM-DD] [--seed N] [--stats] [--size WxH] [--safe-area T,R,B,L] "
     "[--fullscreen]",
     "plays a script of taps, shots and checks from the start scene (or --scene, or one --level) "
     "through the real input: tap TEXT | tap #Path/To/Object | shoot DEG | wait SECONDS | key back | "
     "expect TEXT | expect-level GROUP/LEVEL | screenshot NAME | tokens N; exit 1 names the failing line and "
     "what "
     "was on screen, 2 a bad line or argument; a fresh data folder unless --data-dir; " +
         std::string(kestrune::cli::STATS_HELP) + "; F2 in the window shows the same over the game",
     &Script});
