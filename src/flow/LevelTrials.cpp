/*
 * Plays shot sequences on a loaded level and measures what each did to zombies and other bodies.
 * Load must succeed first; without a session a trial returns a default result. Each trial restarts
 * the session unless it is still untouched, notes the level's starting state, plays the queued
 * shots to the end and compares. A batch runs here one by one, or goes to worker processes whose
 * replies are merged back in batch order, with the shot and simulation counters kept in this
 * process.
 */
#include "flow/LevelTrials.h"

#include <cmath>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/MovingPlatform.h"
#include "engine/physics/Rigidbody2D.h"
#include "flow/LevelSession.h"
#include "flow/TrialWorkers.h"
#include "gameplay/BetweenShotMovement.h"
#include "gameplay/Hero.h"
#include "gameplay/LevelPlayState.h"
#include "gameplay/ZombieController.h"
#include "gameplay/ZombieRuntimeSet.h"
#include "level/LevelManager.h"
#include "level/SpecialBlock.h"

namespace Kestrune {
namespace {

// Moved this far (world units) or turned this much (degrees), a body counts as changed.
constexpr float MOVED_DISTANCE = 0.1f;
constexpr float TURNED_DEGREES = 5.0f;

int ZombiesStanding() {
    LevelPlayState* state = LevelPlayState::Instance();
    return state && state->zombieRuntimeSet ? static_cast<int>(state->zombieRuntimeSet->Items.size()) : 0;
}

}  // namespace

// The level's own bodies at the start of a trial, to see which the shots changed.
// Zombies count through their own figures; movers on a path (platforms,
// patrolling zombies) move whatever the shots do.
struct LevelTrials::Tracked {
    // The starting pose is stored by value beside a reference to the live body, so Changed can
    // compare the two after the shots.
    struct Body {
        engine::Ref<engine::Rigidbody2D> body;
        engine::Vec2 position;
        float rotation;
    };
    std::vector<Body> bodies;
    // Blocks without a body of their own (number, ammo, jackpot blocks): changed once gone.
    std::vector<engine::Ref<SpecialBlock>> blocks;
    int zombiesAtStart = 0;

    // Must run before the shots are queued, since everything Changed and the kill count report is
    // relative to this moment. A block that has its own rigid body is left to the second loop, so
    // it is not counted twice.
    void Take(LevelManager* level) {
        bodies.clear();
        blocks.clear();
        zombiesAtStart = ZombiesStanding();
        if (!level) return;
        for (SpecialBlock* block : level->gameObject()->GetComponentsInChildren<SpecialBlock>()) {
            if (!block->gameObject()->GetComponent<engine::Rigidbody2D>()) blocks.emplace_back(block);
        }
        for (engine::Rigidbody2D* rb : level->gameObject()->GetComponentsInChildren<engine::Rigidbody2D>()) {
            engine::GameObject* go = rb->gameObject();
            if (go->GetComponent<ZombieController>() || go->GetComponent<BetweenShotMovement>() ||
                go->GetComponent<engine::MovingPlatform>()) {
                continue;
            }
            bodies.push_back({engine::Ref<engine::Rigidbody2D>(rb), rb->position(), rb->rotation()});
        }
    }

    int Changed() const {
        int changed = 0;
        for (const engine::Ref<SpecialBlock>& block : blocks) {
            if (!block || !block->gameObject()->activeInHierarchy()) ++changed;
        }
        for (const Body& b : bodies) {
            engine::Rigidbody2D* rb = b.body.Get();
            if (!rb || !rb->gameObject()->activeInHierarchy()) {
                ++changed;
                continue;
            }
            // The remainder takes the short way round the circle: from 359 to 2 degrees the
            // difference is -357, which becomes 3 and stays under the threshold.
            const float turned = std::fabs(std::remainder(rb->rotation() - b.rotation, 360.0f));
            if (engine::Vec2::Distance(rb->position(), b.position) > MOVED_DISTANCE ||
                turned > TURNED_DEGREES)
                ++changed;
        }
        return changed;
    }
};

LevelTrials::LevelTrials(Options options) : _options(std::move(options)) {
    // hardware_concurrency may return 0 when the core count is unknown, hence the floor of one
    // worker.
    _workers = _options.workers > 0 ? _options.workers
                                    : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

// Defined here because the header only forward-declares LevelSession and TrialWorkers, and their
// unique_ptr members need the complete types to be destroyed.
LevelTrials::~LevelTrials() = default;

bool LevelTrials::Load(const std::string& groupAndLevel, std::string& error) {
    _pool.reset();  // its workers hold the level played before
    LevelSession::Options sessionOptions;
    sessionOptions.seed = _options.seed;
    sessionOptions.resourceRoots = _options.resourceRoots;
    sessionOptions.simulation = true;
    // The old session goes first: make_unique runs before the assignment, so without this both
    // would exist for a moment, while the hero and play state are reached through static
    // accessors.
    _session.reset();
    _session = std::make_unique<LevelSession>(sessionOptions);
    if (!_session->Load(groupAndLevel, error)) {
        _session.reset();
        return false;
    }
    _starsBudget = _session->level() ? _session->level()->stars3 : 0;
    _pristine = true;
    return true;
}

LevelTrials::Result LevelTrials::Play(const std::vector<float>& shots) {
    if (!_session) return {};
    ++_simulations;
    std::string error;
    // After a failed restart the flag stays false, so the next trial tries to restart again. The
    // failed trial still counts as a simulation and returns a default result, neither won nor
    // lost.
    if (!_pristine && !_session->Restart(error)) {
        engine::Log::Error(error);
        return {};
    }
    _pristine = false;
    const Result r = PlayHere(shots);
    _shotsSimulated += _session->ShotsFired();
    return r;
}

LevelTrials::Result LevelTrials::PlayHere(const std::vector<float>& shots) {
    Result r;
    Tracked tracked;
    tracked.Take(_session->level());
    _session->QueueShots(shots);
    _session->PlayToEnd(_options.maxGameSeconds);

    r.shotsUsed = _session->ShotsUsed();
    // A win counts only if it took the whole sequence: with two angles given and one shot used,
    // won stays false, so a sequence with spare shots is not taken for a solution.
    r.won =
        _session->outcome() == LevelSession::Outcome::Won && r.shotsUsed == static_cast<int>(shots.size());
    r.lost = _session->outcome() == LevelSession::Outcome::Lost;
    r.stars = _session->Stars();
    if (Hero* hero = LevelManager::GetHero()) r.ammoGained = hero->BonusAmmo();
    r.zombiesKilled = tracked.zombiesAtStart - ZombiesStanding();
    if (LevelManager* level = _session->level()) {
        // Only survivors add damage, as killed zombies are already in zombiesKilled. A survivor
        // with a maximum of 3 and health 1 adds 2; health above the maximum adds nothing.
        for (ZombieController* z : level->gameObject()->GetComponentsInChildren<ZombieController>()) {
            if (!z->IsKilled()) r.damageDealt += std::max(0, z->MaxHealth() - z->health);
        }
    }
    r.objectsChanged = tracked.Changed();
    return r;
}

std::vector<LevelTrials::Result> LevelTrials::PlayAll(const std::vector<std::vector<float>>& batch) {
    // A single trial is played here, as spreading it would gain nothing.
    if (_workers > 1 && batch.size() > 1 && _session) return PlayInWorkers(batch);
    std::vector<Result> out;
    out.reserve(batch.size());
    for (const auto& shots : batch) out.push_back(Play(shots));
    return out;
}

std::vector<LevelTrials::Result> LevelTrials::PlayInWorkers(const std::vector<std::vector<float>>& batch) {
    if (!_pool) {
        // Each worker is a copy of this process with the level loaded, kept for every later batch.
        _pool = std::make_unique<TrialWorkers>(_workers, [this](const std::vector<float>& shots) {
            // Play raises the counter in the worker's own copy, which this process never sees, so
            // the difference made by this one trial travels back with the result.
            const long before = _shotsSimulated;
            const Result r = Play(shots);
            return TrialReply{r, static_cast<int32_t>(_shotsSimulated - before)};
        });
    }
    const std::vector<std::optional<TrialReply>> replies = _pool->PlayAll(batch);
    std::vector<Result> out(batch.size());
    for (size_t i = 0; i < batch.size(); ++i) {
        if (!replies[i]) {
            // A worker that could not start or died: its trials are played here.
            out[i] = Play(batch[i]);
            continue;
        }
        out[i] = replies[i]->result;
        // Adds what the worker's trial did to this process's totals. The fallback above skips this
        // because Play has already counted there.
        ++_simulations;
        _shotsSimulated += replies[i]->shotsFired;
    }
    return out;
}

double LevelTrials::WorkerCpuSeconds() const {
    return _pool ? _pool->CpuSeconds() : 0.0;
}

}  // namespace Kestrune
