#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/platform/PreferenceStore.h"

namespace Kestrune {

class LevelManager;
class LevelGroupType;
class LevelSubGroupData;

// One level of the catalogue played in its own application: the play scene
// around it (camera, background, sounds), the level from "Levels/<group>/<level>"
// set up as the game manager would, and the outcome as the level rules raise it.
// Headless, shots can be scripted by angle; they go through the engine's input
// as a player's would (touch down on the playfield, drag, release), each once
// the hero is ready again. The same session drives `play`, `solve`, the
// level-corpus test and the benchmarks.
class LevelSession {
public:
    static constexpr const char* PLAY_SCENE = "Scenes/LevelPlay";

    struct Options {
        bool headless = true;
        uint32_t seed = 0;
        std::filesystem::path dataFolder;  // empty: a fresh folder of its own, removed afterwards
        bool drawEveryFrame = false;       // headless: draw only frames that are saved
        std::vector<std::filesystem::path> resourceRoots;  // empty: the project's resources/
        int windowWidth = 540;  // output pixels of the window or the headless image
        int windowHeight = 960;
        // The in-level interface over the level (HUD, intro, win and lose screens,
        // the wipe), with a game manager loading the levels as the game does.
        bool withInterface = false;
        // For the solver's trials: every file is read once and kept, each
        // Restart builds the level again on a new physics world and a clock
        // from zero, in a play scene and pools kept from the first run but put
        // back as they were made (so a trial plays exactly as in a fresh
        // session, whatever ran before it), and a spent script ends as soon as
        // its last shot has played out and nothing falls or rolls any more.
        bool simulation = false;
    };

    // Unfinished: the play stopped (the scripted shots ran out and everything
    // settled, or the time was up) while the level could still be won or lost.
    enum class Outcome { Running, Won, Lost, Unfinished };

    explicit LevelSession(Options options);
    ~LevelSession();
    LevelSession(const LevelSession&) = delete;
    LevelSession& operator=(const LevelSession&) = delete;

    // "Graveyard/L01". False with `error` naming what is missing.
    bool Load(const std::string& groupAndLevel, std::string& error);
    // A map file played by its path, in the catalogue or not ("drafts/Tower.tmj"):
    // a level of the group its folder is named after (else the catalogue's
    // first group), named after the file.
    bool LoadMap(const std::filesystem::path& file, std::string& error);
    // The level read again from its files rather than the copies kept in
    // memory, then started afresh. False, the old level still in play, when
    // the edited map does not load.
    bool ReloadFromDisk(std::string& error);
    // "Levels/Graveyard/L01": the level in play.
    std::string LevelPath() const;
    // "Graveyard/L02" after "Graveyard/L01"; none after a group's last level.
    std::optional<std::string> NextLevelName() const;
    // The level again from its start, as the replay button would.
    bool Restart(std::string& error);
    // With the interface: the player asked for the menus (home) or moved past the group's end.
    bool LeftLevel() const { return _leftLevel; }
    // With the interface: the next level of the group, as the win screen's next button would.
    void LoadNextLevel();

    engine::Application& app() { return *_app; }
    LevelManager* level() const;

    // Aim angles in degrees (0 right, counter-clockwise), fired in order.
    void QueueShots(const std::vector<float>& angles);
    int ShotsQueued() const { return static_cast<int>(_queued.size()); }
    int ShotsFired() const { return _fired; }

    // Called at the moments worth a picture: "aim" while the finger of shot n
    // (from 1) is down and dragging, "flight" a quarter second after its release.
    std::function<void(const std::string& moment, int shot)> onMoment;

    void StepFrame() { _app->StepFrame(); }
    // Frames until the level is won or lost, or the script has run out and
    // everything has settled, or `maxGameSeconds` have passed (Unfinished).
    Outcome PlayToEnd(float maxGameSeconds = 120.0f);

    Outcome outcome() const { return _outcome; }
    int ShotsUsed() const;
    int Stars() const { return _stars; }
    int Coins() const;
    // "result: won shots=2 stars=3 coins=7", "result: lost shots=10", or
    // "result: unfinished shots=1" when the script ran out first.
    std::string ResultLine() const;

private:
    void Update();
    bool Idle() const;
    // No bullet flying, no barrel burning, the hero not walking: only the
    // hero's getting ready for another shot may still run.
    bool ShotPlayedOut() const;
    void PressAndRelease(float degrees);
    void BeginRun();
    bool StartInterface(std::string& error);
    bool BuildPlayScene(std::string& error);
    // Simulation: the last run's level cleaned up and no longer listened to.
    void LetGoOfLevel();
    // Simulation: everything of the last run gone, as in a new application.
    void TearDownForRebuild();
    // Simulation: the last run's level and what it made gone, the play scene
    // and the pools back as just built. False when they cannot be (something
    // of theirs was destroyed): then only a rebuild gives a fresh start.
    bool RewindPlayScene();
    // Simulation: what every run starts over with, a new physics world, clock
    // and input. False, the physics world kept, when bodies are still in it.
    bool ResetWorldForRun();
    bool Settled() const;

    Options _options;
    std::unique_ptr<engine::Application> _app;
    std::filesystem::path _ownedFolder;
    std::string _levelPath;
    bool _built = false;  // simulation: the play scene of the last run stands
    // Simulation: the play scene's own objects and the pools, kept between runs.
    std::vector<engine::Ref<engine::GameObject>> _playSceneObjects;
    std::shared_ptr<LevelGroupType> _group;
    std::shared_ptr<LevelSubGroupData> _subGroup;
    engine::GameObject* _levelObject = nullptr;
    std::vector<float> _queued;
    int _fired = 0;
    uint64_t _shotFrame = 0;  // frame of the last scripted release
    Outcome _outcome = Outcome::Running;
    int _stars = 0;
    int _idleFrames = 0;
    int _quietFrames = 0;  // frames with the last shot played out, the hero ready or not
    bool _leftLevel = false;
    std::shared_ptr<engine::PreferenceStore> _previousPreferences;
    struct Listener;
    std::unique_ptr<Listener> _listener;
};

}  // namespace Kestrune
