/*
 * Runs a level from code: it sets up an application with its own data folder, loads a level, feeds
 * it queued shots and reports how it ended. Load or LoadMap comes first, then QueueShots and
 * PlayToEnd, which alternates Update with one application frame until there is an outcome. With
 * the interface, the game manager owns the level and its events start each run; without it, the
 * session instantiates the level itself, and a simulation rewinds the play scene between runs
 * instead of rebuilding it. Game state, data folder and preferences are process-wide, so sessions
 * may follow one another but must not overlap.
 */
#include "flow/LevelSession.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/assets/Template.h"
#include "engine/backend/headless/ScriptedInputSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/JsonPreferenceStore.h"
#include "engine/platform/ObjectPool.h"
#include "engine/render/RenderSystem.h"
#include "flow/GameManager.h"
#include "flow/LevelGroupManager.h"
#include "flow/LevelOrder.h"
#include "flow/ScriptedShot.h"
#include "foundation/ObjectPoolSettings.h"
#include "foundation/VoidEvent.h"
#include "gameplay/Hero.h"
#include "gameplay/LevelPlayState.h"
#include "level/Coin.h"
#include "level/CoinRuntimeSet.h"
#include "level/ExplodingBarrel.h"
#include "level/GameCamera.h"
#include "level/LevelManager.h"
#include "level/TileMapSwapSettings.h"
#include "progression/GameSettings.h"
#include "services/AchievementManager.h"
#include "services/GooglePlayManager.h"

namespace Kestrune {
namespace {

namespace fs = std::filesystem;

// Everything the game keeps in statics from one run of a level, forgotten so
// the next session starts as a fresh game would.
void ResetGameStatics() {
    LevelPlayState::SetInstance(nullptr);
    GameManager::ResetStatics();
    GameSettings::Reset();
    AchievementManager::Reset();
    LevelOrder::ResetInstance();
    GooglePlayManager::ResetForTests();
    GameManager::SetCurrentLevel(nullptr, {}, 0, nullptr);
}

// create_directory returns false when the name is taken, so a folder that already exists is not
// adopted and another random number is tried. After 16 failures the path is empty, and the
// destructor then has nothing to remove.
fs::path MakeOwnFolder() {
    std::random_device rd;
    for (int attempt = 0; attempt < 16; ++attempt) {
        fs::path p = fs::temp_directory_path() / ("kestrune-session-" + std::to_string(rd()));
        std::error_code ec;
        if (fs::create_directory(p, ec)) return p;
    }
    return {};
}

// Frames after a release at which the bullet is well on its way.
constexpr uint64_t FLIGHT_PICTURE_FRAMES = 15;
// Frames with nothing happening before a session whose script is spent calls it a day.
constexpr int SETTLE_FRAMES = 90;
// The same when no dynamic body is awake (a simulation only): falling and rolling are over.
constexpr int QUICK_SETTLE_FRAMES = 2;

}  // namespace

// Ties callbacks to game events for as long as it lives. The events get the plain addresses of the
// hooks inside this object, so it must stay where it was allocated and unregister before it goes.
// Holding the events as shared pointers keeps them alive until that is done.
struct LevelSession::Listener {
    struct Hook : TamberHelper::Events::IGameEventListener<TamberHelper::Events::Void> {
        std::function<void()> fn;
        void OnEventRaised(TamberHelper::Events::Void) override { fn(); }
    };
    Hook win, lose, level, levelWithFade, menu;
    std::shared_ptr<TamberHelper::Events::VoidEvent> winEvent, loseEvent, levelEvent, levelWithFadeEvent,
        menuEvent;
    // Set the hook's `fn` before the event can be raised, since calling an empty std::function
    // throws. A null event is accepted and leaves the hook unregistered.
    static void Hold(std::shared_ptr<TamberHelper::Events::VoidEvent>& slot,
                     std::shared_ptr<TamberHelper::Events::VoidEvent> event, Hook& hook) {
        slot = std::move(event);
        if (slot) slot->RegisterListener(&hook);
    }
    ~Listener() {
        for (auto [event, hook] : {std::pair{&winEvent, &win},
                                   {&loseEvent, &lose},
                                   {&levelEvent, &level},
                                   {&levelWithFadeEvent, &levelWithFade},
                                   {&menuEvent, &menu}}) {
            if (*event) (*event)->UnregisterListener(hook);
        }
    }
};

// The order matters: old game state is cleared first, then the data folder and preferences are
// redirected, and only then is the application created and the settings initialised, so they start
// on this session's folder and not on the one used before.
LevelSession::LevelSession(Options options) : _options(std::move(options)) {
    ResetGameStatics();
    fs::path folder = _options.dataFolder;
    if (folder.empty()) {
        _ownedFolder = MakeOwnFolder();
        folder = _ownedFolder;
    }
    engine::DataFolder::Set(folder.string());
    // The session's own preferences, written into its folder before that goes.
    _previousPreferences = engine::PreferenceStore::Set(
        std::make_shared<engine::JsonPreferenceStore>((folder / "preferences.json").string()));

    engine::ApplicationConfig config;
    config.headless = _options.headless;
    config.seed = _options.seed;
    config.headlessDrawEveryFrame = _options.drawEveryFrame;
    config.resourceRoots = _options.resourceRoots;
    config.windowWidth = _options.windowWidth;
    config.windowHeight = _options.windowHeight;
    _app = std::make_unique<engine::Application>(config);
    if (_options.simulation) {
        _app->resources().KeepLoadedAssets(true);
        if (auto* render = _app->GetSystem<engine::RenderSystem>())
            render->SetTrackOnlyWatchedVisibility(true);
        // This switch is static and would outlast the session, so the destructor turns it back on.
        LevelPlayState::SetRecordsKept(false);
        // Nobody sees or hears these frames: what only shows or sounds is skipped.
        _app->SetSimulating(true);
    }
    GameSettings::Init();
}

// Undoes the constructor in reverse. The listener leaves its events while the application still
// exists, and the application ends before preferences and folder are switched back, so whatever it
// writes on the way out still lands in this session's folder. Only a folder the session made
// itself is deleted; one passed in the options stays.
LevelSession::~LevelSession() {
    _listener.reset();
    _app.reset();
    LevelPlayState::SetRecordsKept(true);
    ResetGameStatics();
    engine::PreferenceStore::Set(std::move(_previousPreferences));
    engine::DataFolder::Reset();
    if (!_ownedFolder.empty()) {
        std::error_code ec;
        fs::remove_all(_ownedFolder, ec);
    }
}

// With the interface the level can change without this class, through the next or replay button,
// so the game manager is asked each time and no pointer is kept.
LevelManager* LevelSession::level() const {
    if (_options.withInterface) return GameManager::LoadedLevel();
    return _levelObject ? _levelObject->GetComponent<LevelManager>() : nullptr;
}

// Splits the name at the first slash, finds the group and the level's number, and then takes one
// of three ways: hand over to a game manager that already runs, let Restart build everything for a
// simulation, or build the play scene here first. On failure `error` says why.
bool LevelSession::Load(const std::string& groupAndLevel, std::string& error) {
    const size_t slash = groupAndLevel.find('/');
    // Refuses a name without a slash as well as an empty half, such as "/L01" or "Graveyard/".
    if (slash == std::string::npos || slash == 0 || slash + 1 == groupAndLevel.size()) {
        error = "a level is named <group>/<level>, for example Graveyard/L01, not '" + groupAndLevel + "'";
        return false;
    }
    const std::string groupName = groupAndLevel.substr(0, slash);
    const std::string levelName = groupAndLevel.substr(slash + 1);
    if (LevelManager* old = level(); old && !_options.withInterface) {
        // Another level was playing: what it made outside itself goes first.
        old->CleanUpLevel();
        engine::GameObject::Destroy(_levelObject);
        _app->world().TearDownDestroyed();
        _levelObject = nullptr;
    }
    _levelPath = "Levels/" + groupAndLevel;

    engine::ResourceStore& store = _app->resources();
    auto manager = store.Load<LevelGroupManager>(LevelGroupManager::RESOURCE_PATH);
    _group.reset();
    if (manager) {
        for (const auto& g : manager->levelGroups) {
            if (g.groupType && g.groupType->groupName == groupName) _group = g.groupType;
        }
    }
    if (!_group) {
        error = "no level group '" + groupName + "' in " + LevelGroupManager::RESOURCE_PATH;
        return false;
    }
    // Numbers are 1-based, so 0 is free to mean "not listed". Such a level still plays, but
    // without a sub-group.
    int number = 0;
    if (const auto* listed = LevelOrder::GetLevelDataGroup(groupName)) {
        for (size_t i = 0; i < listed->levels.size(); ++i) {
            if (listed->levels[i] == levelName) number = static_cast<int>(i) + 1;
        }
    }
    if (number == 0) {
        engine::Log::Warning("'" + groupAndLevel +
                             "' is not in the level catalogue; it plays without its group's look");
    }
    // `manager` cannot be null here, because `_group` is only found through it. The lookup takes a
    // 0-based index, hence the minus one.
    _subGroup = number > 0 ? manager->FindLevelSubGroupData(groupName, number - 1) : nullptr;
    // Set before the level is created, so that code running during its setup already sees the
    // right group and number.
    GameManager::SetCurrentLevel(_group, levelName, number, _subGroup);
    if (_options.withInterface && GameManager::Instance()) {
        // The game manager replaces the level in the scene it already runs.
        GameManager::LoadLevel(_group, levelName, number, _subGroup, false, false);
        if (level()) return true;
        error = "the level '" + _levelPath + "' could not be loaded (see the errors above)";
        return false;
    }

    // Restart builds the scene itself for a simulation, because it must note the scene's root
    // objects before a level is added to them.
    if (_options.simulation && !_options.withInterface) return Restart(error);
    if (!BuildPlayScene(error)) return false;
    if (!_options.withInterface) return Restart(error);

    if (!StartInterface(error)) return false;
    GameManager::LoadLevel(_group, levelName, number, _subGroup, false, false);
    if (!level()) {
        error = "the level '" + _levelPath + "' could not be loaded (see the errors above)";
        return false;
    }
    return true;
}

// Plays a map file from anywhere on disk by placing it among the resources as a level of some
// group and then loading it by that name. The group is the one named like the file's folder, or
// else the first in the list: Graveyard/test.tmj becomes Graveyard/test.
bool LevelSession::LoadMap(const fs::path& file, std::string& error) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        error = "no map file '" + file.string() + "'";
        return false;
    }
    if (file.extension() != ".tmj") {
        error = "'" + file.string() + "' is not a Tiled map in JSON (.tmj); save it from Tiled as a .tmj";
        return false;
    }
    auto manager = _app->resources().Load<LevelGroupManager>(LevelGroupManager::RESOURCE_PATH);
    std::string group;
    if (manager) {
        // Made absolute first, because a bare file name has no parent folder to read a group from.
        const std::string folder = fs::absolute(file).parent_path().filename().string();
        for (const auto& g : manager->levelGroups) {
            if (!g.groupType) continue;
            // The first group is taken provisionally and replaced when a later one matches the
            // folder.
            if (group.empty() || g.groupType->groupName == folder) group = g.groupType->groupName;
            if (g.groupType->groupName == folder) break;
        }
    }
    if (group.empty()) {
        error = std::string("no level group in ") + LevelGroupManager::RESOURCE_PATH + " to play the map in";
        return false;
    }
    const std::string level = file.stem().string();
    _app->resources().PlaceFile("Levels/" + group + "/" + level, fs::absolute(file).lexically_normal());
    return Load(group + "/" + level, error);
}

// The player may have moved on to another level since Load, so with the interface the path is put
// together from the game manager's current level.
std::string LevelSession::LevelPath() const {
    if (_options.withInterface && GameManager::CurrentLevelGroup()) {
        return "Levels/" + GameManager::CurrentLevelGroup()->groupName + "/" +
               GameManager::CurrentLevelName();
    }
    return _levelPath;
}

bool LevelSession::ReloadFromDisk(std::string& error) {
    engine::ResourceStore& store = _app->resources();
    const std::string path = LevelPath();
    // The map itself always, and what it pulled in when those files changed;
    // then any other changed file, such as a template the level's pools make later.
    store.Forget(path);
    store.ReleaseChanged();
    std::string why;
    // The new version is loaded before the running level is touched, so a map that does not load
    // leaves the game as it was.
    auto fresh = store.Load(path, typeid(engine::Template), &why);
    if (!fresh) {
        error = why + " (the level as it was keeps playing)";
        return false;
    }
    // Clearing the flag makes RewindPlayScene refuse, which sends a simulation through a full
    // rebuild with newly filled pools.
    _built = false;  // a pooled template may have changed too
    return Restart(error);
}

bool LevelSession::BuildPlayScene(std::string& error) {
    if (!_app->LoadScene(PLAY_SCENE)) {
        error = std::string("the play scene '") + PLAY_SCENE + "' could not be loaded";
        return false;
    }
    // The pools hold the coins and the bullets: a level cannot be played without them.
    engine::ResourceStore& store = _app->resources();
    // Resources without pool settings are accepted and the scene plays without the warm-up;
    // settings that exist but do not load as the expected type are reported as a required asset
    // that failed.
    if (store.Find(Coin::OBJECT_POOL_SETTINGS_PATH, ".json")) {
        std::string why;
        auto pools = std::dynamic_pointer_cast<ObjectPoolSettings>(
            store.Load(Coin::OBJECT_POOL_SETTINGS_PATH, typeid(ObjectPoolSettings), &why));
        if (pools) {
            pools->WarmUp();
        } else {
            store.FailRequired(why);
        }
    }
    return true;
}

// Cleans up after the level and forgets it without destroying its object. Both callers do that
// next, one by destroying all scenes, the other by destroying every root it did not record.
// Calling it again is harmless, since level() is then null.
void LevelSession::LetGoOfLevel() {
    if (LevelManager* old = level()) old->CleanUpLevel();
    _listener.reset();
    _levelObject = nullptr;
}

// The full way back to an empty world, used when rewinding is not possible. Destroyed objects must
// be torn down before the physics reset, which can fail while bodies are still there; here that
// only leads to a warning.
void LevelSession::TearDownForRebuild() {
    LetGoOfLevel();
    _playSceneObjects.clear();
    engine::World& world = _app->world();
    world.scenes().DestroyAll();
    world.TearDownDestroyed();
    if (!ResetWorldForRun()) {
        engine::Log::Warning("LevelSession: bodies outlived their scene; the physics world is kept");
    }
    _built = false;
}

// The quick way back to the state before the level: the recorded roots and prepared pools stay,
// and everything else goes. False at any step means the scene cannot be trusted as a starting
// point, and Restart rebuilds it. The level has been let go by then, which the rebuild allows for.
bool LevelSession::RewindPlayScene() {
    if (!_built) return false;
    LetGoOfLevel();
    for (const auto& kept : _playSceneObjects) {
        // A recorded root that was destroyed during the run cannot be brought back by rewinding.
        if (!kept) return false;
    }
    if (!engine::ObjectPool::RewindToPrepared()) return false;
    engine::World& world = _app->world();
    for (engine::Scene* scene : world.scenes().LoadedScenes()) {
        for (engine::GameObject* root : scene->Roots()) {
            const bool kept = std::any_of(_playSceneObjects.begin(), _playSceneObjects.end(),
                                          [root](const auto& r) { return r.Get() == root; });
            // Removes the level itself and whatever the run left at the top of a scene.
            if (!kept) engine::GameObject::Destroy(root);
        }
    }
    world.TearDownDestroyed();
    // The only state of the scene itself a run changes: a shake moves the camera the shots aim by.
    if (GameCamera* camera = GameCamera::instance()) camera->StopShakes();
    return ResetWorldForRun();
}

// Resets clock, input and physics for the next run. False means that the physics world could not
// be reset; having no physics system counts as success.
bool LevelSession::ResetWorldForRun() {
    _app->world().ResetClock();
    if (auto* input = _app->GetSystem<engine::ScriptedInputSystem>()) {
        // A finger still down from the last run lifts, as when the game leaves the screen.
        input->ClearPending();
        input->OnApplicationPause(true);
        input->OnApplicationPause(false);
    }
    // This is an absolute frame number. Left over from a long run, it would make Update wait until
    // the new frame count had passed it.
    _shotFrame = 0;
    auto* physics = _app->GetSystem<engine::PhysicsSystem>();
    return !physics || physics->ResetWorld();
}

// Creates the game manager and the two screens in code and hooks the session to their events. It
// runs once, after the play scene is built and before the first level is loaded, so the event
// raised for that level already reaches BeginRun.
bool LevelSession::StartInterface(std::string& error) {
    engine::ResourceStore& store = _app->resources();
    auto game = engine::GameObject::Create("Game");
    auto* manager = game->AddComponent<GameManager>();
    manager->levelGroupManager = store.Load<LevelGroupManager>(LevelGroupManager::RESOURCE_PATH);
    manager->goToLevelEvent = store.Load<TamberHelper::Events::VoidEvent>("Events/GoToLevel");
    manager->goToLevelWithFadeEvent = store.Load<TamberHelper::Events::VoidEvent>("Events/GoToLevelWithFade");
    manager->goToMenuEvent = store.Load<TamberHelper::Events::VoidEvent>("Events/GoToMenu");
    for (const char* screen : {"UI/InGameUI", "UI/LevelTransition"}) {
        auto tmpl = store.Load<engine::Template>(screen);
        if (!tmpl || !engine::Instantiate(*tmpl)) {
            error = std::string("the screen '") + screen + "' could not be loaded (see the errors above)";
            return false;
        }
    }
    _listener = std::make_unique<Listener>();
    // Both ways of entering a level start a new run, so replay and next level reset the counters
    // without a call from outside.
    _listener->level.fn = _listener->levelWithFade.fn = [this] { BeginRun(); };
    _listener->menu.fn = [this] { _leftLevel = true; };
    Listener::Hold(_listener->levelEvent, manager->goToLevelEvent, _listener->level);
    Listener::Hold(_listener->levelWithFadeEvent, manager->goToLevelWithFadeEvent, _listener->levelWithFade);
    Listener::Hold(_listener->menuEvent, manager->goToMenuEvent, _listener->menu);
    if (LevelPlayState* state = LevelPlayState::Instance()) {
        // The first result stands: a loss after a win, or the reverse, is ignored. Stars are
        // copied at once, because the play state moves on with the next level.
        _listener->win.fn = [this] {
            if (_outcome != Outcome::Running) return;
            _outcome = Outcome::Won;
            if (LevelPlayState* s = LevelPlayState::Instance()) _stars = s->GetStarCount();
        };
        _listener->lose.fn = [this] {
            if (_outcome == Outcome::Running) _outcome = Outcome::Lost;
        };
        Listener::Hold(_listener->winEvent, state->gameEventLevelWin, _listener->win);
        Listener::Hold(_listener->loseEvent, state->gameEventLoseLose, _listener->lose);
    }
    return true;
}

// Resets everything that belongs to one run. The queue is emptied too, so shots must be queued
// after loading or restarting, not before. Seeding again lets each run draw the same random
// sequence.
void LevelSession::BeginRun() {
    _outcome = Outcome::Running;
    _stars = 0;
    _fired = 0;
    _idleFrames = 0;
    _quietFrames = 0;
    _queued.clear();
    engine::Random::InitState(_options.seed);
}

void LevelSession::LoadNextLevel() {
    if (_options.withInterface) GameManager::LoadNextLevel();
}

std::optional<std::string> LevelSession::NextLevelName() const {
    if (!_group) return std::nullopt;
    const int number = GameManager::CurrentLevelNumber();
    const auto* listed = LevelOrder::GetLevelDataGroup(_group->groupName);
    // The 1-based number of this level is also the 0-based index of the next one: in a group of
    // five, level 3 reads entry 3, the fourth level, and level 5 has no successor. An unlisted
    // level has number 0 and gets none either.
    if (!listed || number <= 0 || number >= static_cast<int>(listed->levels.size())) return std::nullopt;
    return _group->groupName + "/" + listed->levels[number];
}

// Starts the current level afresh in one of three ways: the game manager reloads it, a simulation
// rewinds or rebuilds the scene under it, or just the level object is replaced in the scene as it
// stands.
bool LevelSession::Restart(std::string& error) {
    if (_options.withInterface) {
        GameManager::ReloadCurrentLevel();
        if (level()) return true;
        error = "the level '" + _levelPath + "' could not be loaded again (see the errors above)";
        return false;
    }
    if (_options.simulation) {
        if (!RewindPlayScene()) {
            TearDownForRebuild();
            if (!BuildPlayScene(error)) return false;
            for (engine::Scene* scene : _app->world().scenes().LoadedScenes()) {
                // Noted after the pools are warmed up and before the level exists, so the list
                // holds exactly what a rewind has to keep.
                for (engine::GameObject* root : scene->Roots()) _playSceneObjects.emplace_back(root);
            }
            _built = true;
        }
    } else if (LevelManager* old = level()) {
        old->CleanUpLevel();
        engine::GameObject::Destroy(_levelObject);
        _app->world().TearDownDestroyed();
    }
    _levelObject = nullptr;
    // Comes before the level is created, so that random draws made during its setup repeat from
    // run to run as well.
    BeginRun();

    auto tmpl = _app->resources().Load<engine::Template>(_levelPath);
    if (!tmpl) {
        error = "the level '" + _levelPath + "' could not be loaded (see the errors above)";
        return false;
    }
    _levelObject = engine::Instantiate(*tmpl);
    LevelManager* manager = level();
    if (!manager) {
        error = "'" + _levelPath + "' has no LevelManager on its root";
        return false;
    }
    // Events are hooked up only after this succeeds; a level that fails its setup reports no
    // result.
    if (!manager->InitLevel(_subGroup)) {
        error = "'" + _levelPath + "' could not be set up (see the errors above)";
        return false;
    }

    LevelPlayState* state = LevelPlayState::Instance();
    _listener = std::make_unique<Listener>();
    if (state) {
        _listener->winEvent = state->gameEventLevelWin;
        _listener->loseEvent = state->gameEventLoseLose;
        // Unlike the interface's listeners, these also accept a result while the run stands at
        // Unfinished; only a win or loss already recorded blocks a win, and only a win blocks a
        // loss.
        _listener->win.fn = [this] {
            if (_outcome == Outcome::Won || _outcome == Outcome::Lost) return;
            _outcome = Outcome::Won;
            if (LevelPlayState* s = LevelPlayState::Instance()) _stars = s->GetStarCount();
        };
        _listener->lose.fn = [this] {
            if (_outcome != Outcome::Won) _outcome = Outcome::Lost;
        };
        if (_listener->winEvent) _listener->winEvent->RegisterListener(&_listener->win);
        if (_listener->loseEvent) _listener->loseEvent->RegisterListener(&_listener->lose);
    }
    return true;
}

// Adds to the end. Fired shots stay in the list, and `_fired` is the index of the next one, so
// shots can be added in the middle of a run.
void LevelSession::QueueShots(const std::vector<float>& angles) {
    _queued.insert(_queued.end(), angles.begin(), angles.end());
}

// Schedules the whole gesture ahead, counted from the current frame, and moves `_shotFrame` to its
// end. Update holds back until then, so two gestures cannot overlap.
void LevelSession::PressAndRelease(float degrees) {
    auto* input = _app->GetSystem<engine::ScriptedInputSystem>();
    if (!input) return;
    const uint64_t now = engine::Time::FrameCount();
    for (const ScriptedShot::TimedEvent& e : ScriptedShot::Gesture(degrees)) {
        input->Schedule(engine::InputTime::Frame(now + e.frameOffset), e.event);
    }
    _shotFrame = now + ScriptedShot::FRAMES;
}

// True when the next shot could be taken: nothing burns, no bullet flies, and the hero stands
// still and is ready to aim. A level without a hero counts as idle.
bool LevelSession::Idle() const {
    Hero* hero = LevelManager::GetHero();
    // A burning barrel is a shot still playing out.
    if (ExplodingBarrel::AnyBurning()) return false;
    return !hero || (!hero->IsBulletActive() && !hero->IsMoving() && hero->IsReadyToAim());
}

// Runs once before each frame. It reports picture moments, waits for the current gesture to end,
// fires the next queued shot when the hero is ready, and starts counting still frames only once
// the queue is spent.
void LevelSession::Update() {
    if (_outcome != Outcome::Running) return;
    const uint64_t now = engine::Time::FrameCount();
    if (onMoment && _fired > 0) {
        // These compare for equality, so a skipped frame would lose the moment. With a release at
        // frame 40, "aim" comes at 39 and "flight" at 55.
        if (now == _shotFrame - 1) onMoment("aim", _fired);
        if (now == _shotFrame + FLIGHT_PICTURE_FRAMES) onMoment("flight", _fired);
    }
    if (now <= _shotFrame) return;  // a scripted shot is still being played in
    Hero* hero = LevelManager::GetHero();
    if (_fired < static_cast<int>(_queued.size())) {
        if (hero && hero->IsReadyToAim()) {
            PressAndRelease(_queued[_fired]);
            ++_fired;
            _idleFrames = 0;
            _quietFrames = 0;
        }
        return;
    }
    // Both count frames in a row; a single busy frame sets them back to zero.
    _idleFrames = Idle() ? _idleFrames + 1 : 0;
    _quietFrames = ShotPlayedOut() ? _quietFrames + 1 : 0;
}

// Weaker than Idle: it does not ask whether the hero can aim again, which the quick end of a
// simulation can do without.
bool LevelSession::ShotPlayedOut() const {
    Hero* hero = LevelManager::GetHero();
    if (ExplodingBarrel::AnyBurning()) return false;
    return !hero || (!hero->IsBulletActive() && !hero->IsMoving());
}

// Decides whether waiting any longer is pointless. The comparisons are strict, so the general rule
// holds from the 91st idle frame and the quick one from the third quiet frame.
bool LevelSession::Settled() const {
    if (_idleFrames > SETTLE_FRAMES) return true;
    // A simulation does not wait for the hero to be ready to aim again once
    // the script is spent: no shot follows, and the wait changes nothing else.
    if (!_options.simulation || _quietFrames <= QUICK_SETTLE_FRAMES) return false;
    // Idle with nothing dynamic awake: only a kinematic mover (a platform, a
    // patrolling zombie's path) could still change anything, and those wait
    // for the next shot.
    auto* physics = _app->GetSystem<engine::PhysicsSystem>();
    return physics && !physics->AnyDynamicBodyAwake();
}

// Plays frames until a result, a standstill or the time limit. The limit is game time counted from
// this call, so calling again grants the full span anew; with 0 seconds no frame runs and a level
// still open returns Unfinished.
LevelSession::Outcome LevelSession::PlayToEnd(float maxGameSeconds) {
    // An unfinished level goes on where it stopped, with whatever shots were queued since.
    if (_outcome == Outcome::Unfinished) {
        _outcome = Outcome::Running;
        _idleFrames = 0;
        _quietFrames = 0;
    }
    const double until = engine::Time::GameTime() + maxGameSeconds;
    while (_outcome == Outcome::Running && engine::Time::GameTime() < until) {
        Update();
        _app->StepFrame();
        // The script is spent and nothing moves: the level will not end by
        // itself, and shots are left, so it is not lost either.
        if (Settled() && _app->GetSystem<engine::ScriptedInputSystem>()) {
            _outcome = Outcome::Unfinished;
        }
    }
    // Reached with Running only when the time ran out.
    if (_outcome == Outcome::Running) _outcome = Outcome::Unfinished;
    return _outcome;
}

int LevelSession::ShotsUsed() const {
    LevelPlayState* state = LevelPlayState::Instance();
    // Counts down from the level's supply: 5 at the start and 3 left makes 2 used. Without a play
    // state, the number of scripted shots stands in.
    return state ? state->StartShotCount() - state->CurrentShotCount() : _fired;
}

// Reads the coin set as it is now, so the number belongs to the moment of the call and not to the
// moment of the win.
int LevelSession::Coins() const {
    auto set = _app->resources().Load<CoinRuntimeSet>("Sets/CoinRuntimeSet");
    return set ? static_cast<int>(set->Items.size()) : 0;
}

// Gives one line of key=value pairs, such as "result: won shots=2 stars=3 coins=4". Stars and
// coins appear only for a win, and a run still going reads as unfinished.
std::string LevelSession::ResultLine() const {
    if (_outcome == Outcome::Won) {
        return "result: won shots=" + std::to_string(ShotsUsed()) + " stars=" + std::to_string(_stars) +
               " coins=" + std::to_string(Coins());
    }
    if (_outcome == Outcome::Lost) return "result: lost shots=" + std::to_string(ShotsUsed());
    return "result: unfinished shots=" + std::to_string(ShotsUsed());
}

}  // namespace Kestrune
