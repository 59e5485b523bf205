#include "flow/LevelTrials.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/MovingPlatform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/DataFolder.h"
#include "flow/LevelSession.h"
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

// One trial's result as a worker sends it back.
struct WireResult {
    int32_t index;
    int32_t won, lost, shotsUsed, stars, zombiesKilled, ammoGained, damageDealt, objectsChanged, shotsFired;
};

WireResult ToWire(size_t index, const LevelTrials::Result& r, int shotsFired) {
    WireResult wire{};
    wire.index = static_cast<int32_t>(index);
    wire.won = r.won;
    wire.lost = r.lost;
    wire.shotsUsed = r.shotsUsed;
    wire.stars = r.stars;
    wire.zombiesKilled = r.zombiesKilled;
    wire.ammoGained = r.ammoGained;
    wire.damageDealt = r.damageDealt;
    wire.objectsChanged = r.objectsChanged;
    wire.shotsFired = shotsFired;
    return wire;
}

LevelTrials::Result FromWire(const WireResult& wire) {
    LevelTrials::Result r;
    r.won = wire.won != 0;
    r.lost = wire.lost != 0;
    r.ammoGained = wire.ammoGained;
    r.shotsUsed = wire.shotsUsed;
    r.stars = wire.stars;
    r.zombiesKilled = wire.zombiesKilled;
    r.damageDealt = wire.damageDealt;
    r.objectsChanged = wire.objectsChanged;
    return r;
}

bool WriteAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

// The level's own bodies at the start of a trial, to see which the shots changed.
// Zombies count through their own figures; movers on a path (platforms,
// patrolling zombies) move whatever the shots do.
struct LevelTrials::Tracked {
    struct Body {
        engine::Ref<engine::Rigidbody2D> body;
        engine::Vec2 position;
        float rotation;
    };
    std::vector<Body> bodies;
    // Blocks without a body of their own (number, ammo, jackpot blocks): changed once gone.
    std::vector<engine::Ref<SpecialBlock>> blocks;
    int zombiesAtStart = 0;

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
            const float turned = std::fabs(std::remainder(rb->rotation() - b.rotation, 360.0f));
            if (engine::Vec2::Distance(rb->position(), b.position) > MOVED_DISTANCE ||
                turned > TURNED_DEGREES)
                ++changed;
        }
        return changed;
    }
};

LevelTrials::LevelTrials(Options options) : _options(std::move(options)) {
    _workers = _options.workers > 0 ? _options.workers
                                    : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

LevelTrials::~LevelTrials() = default;

bool LevelTrials::Load(const std::string& groupAndLevel, std::string& error) {
    LevelSession::Options sessionOptions;
    sessionOptions.seed = _options.seed;
    sessionOptions.resourceRoots = _options.resourceRoots;
    sessionOptions.simulation = true;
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
    r.won =
        _session->outcome() == LevelSession::Outcome::Won && r.shotsUsed == static_cast<int>(shots.size());
    r.lost = _session->outcome() == LevelSession::Outcome::Lost;
    r.stars = _session->Stars();
    if (Hero* hero = LevelManager::GetHero()) r.ammoGained = hero->BonusAmmo();
    r.zombiesKilled = tracked.zombiesAtStart - ZombiesStanding();
    if (LevelManager* level = _session->level()) {
        for (ZombieController* z : level->gameObject()->GetComponentsInChildren<ZombieController>()) {
            if (!z->IsKilled()) r.damageDealt += std::max(0, z->MaxHealth() - z->health);
        }
    }
    r.objectsChanged = tracked.Changed();
    return r;
}

std::vector<LevelTrials::Result> LevelTrials::PlayAll(const std::vector<std::vector<float>>& batch) {
    if (_workers > 1 && batch.size() > 1 && _session) return PlayInWorkers(batch);
    std::vector<Result> out;
    out.reserve(batch.size());
    for (const auto& shots : batch) out.push_back(Play(shots));
    return out;
}

std::vector<LevelTrials::Result> LevelTrials::PlayInWorkers(const std::vector<std::vector<float>>& batch) {
    const int count = std::min<int>(_workers, static_cast<int>(batch.size()));
    std::vector<Result> out(batch.size());
    std::vector<bool> got(batch.size(), false);
    std::vector<pid_t> children;
    std::vector<int> pipes;
    std::fflush(stdout);
    std::fflush(stderr);
    for (int w = 0; w < count; ++w) {
        int fds[2];
        if (::pipe(fds) != 0) break;
        const pid_t pid = ::fork();
        if (pid < 0) {
            ::close(fds[0]);
            ::close(fds[1]);
            break;
        }
        if (pid == 0) {
            // A worker: its own copy of the loaded level; every count-th trial.
            ::close(fds[0]);
            for (int fd : pipes) ::close(fd);
            // Saves (records, achievement counts) go to a folder of its own, so workers never race on a file.
            const std::filesystem::path folder =
                std::filesystem::temp_directory_path() / ("kestrune-worker-" + std::to_string(::getpid()));
            std::error_code ec;
            std::filesystem::create_directories(folder, ec);
            engine::DataFolder::Set(folder.string());
            for (size_t i = static_cast<size_t>(w); i < batch.size(); i += static_cast<size_t>(count)) {
                const long before = _shotsSimulated;
                const Result r = Play(batch[i]);
                const WireResult wire = ToWire(i, r, static_cast<int>(_shotsSimulated - before));
                if (!WriteAll(fds[1], &wire, sizeof wire)) break;
            }
            std::filesystem::remove_all(folder, ec);
            std::fflush(stderr);
            ::_exit(0);
        }
        ::close(fds[1]);
        children.push_back(pid);
        pipes.push_back(fds[0]);
    }

    // Read every worker's pipe as results come, so none blocks on a full pipe.
    std::vector<pollfd> polls;
    for (int fd : pipes) polls.push_back({fd, POLLIN, 0});
    std::vector<std::string> pending(pipes.size());
    size_t open = polls.size();
    while (open > 0) {
        if (::poll(polls.data(), polls.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (size_t p = 0; p < polls.size(); ++p) {
            if (polls[p].fd < 0 || !(polls[p].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[4096];
            const ssize_t n = ::read(polls[p].fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                ::close(polls[p].fd);
                polls[p].fd = -1;
                --open;
                continue;
            }
            pending[p].append(buffer, static_cast<size_t>(n));
            while (pending[p].size() >= sizeof(WireResult)) {
                WireResult wire;
                std::memcpy(&wire, pending[p].data(), sizeof wire);
                pending[p].erase(0, sizeof wire);
                if (wire.index < 0 || static_cast<size_t>(wire.index) >= batch.size()) continue;
                out[static_cast<size_t>(wire.index)] = FromWire(wire);
                got[static_cast<size_t>(wire.index)] = true;
                ++_simulations;
                _shotsSimulated += wire.shotsFired;
            }
        }
    }
    for (pid_t pid : children) {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    // A worker that could not start or died: its trials are played here.
    for (size_t i = 0; i < batch.size(); ++i) {
        if (!got[i]) out[i] = Play(batch[i]);
    }
    return out;
}

}  // namespace Kestrune
