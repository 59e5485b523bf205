#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "foundation/LayerMaskVariable.h"

namespace engine {
class AudioSource;
class Rigidbody2D;
class Template;
}  // namespace engine

namespace Kestrune {

class SimpleAudioEvent;
class Coin;

using CoinOnDespawned = engine::Signal<Coin*>;

// A pooled coin spilled by kills, balloons and jackpot blocks. It flies out
// with a push, clinks on walls, spins, and lies flat once slow. Coins are
// credited by counting the coin set when a level is won, never picked up.
class Coin : public engine::Behaviour {
public:
    // Squared speed (units²/s²) at or below which a spinning coin lies flat.
    static constexpr float GoFlatSqrMag = 0.7f;
    // Squared speed (units²/s²) above which a wall contact clinks.
    static constexpr float BounceAudioSqrMag = 0.4f;
    // The pool entry coins are spawned from.
    static constexpr const char* COIN_POOL_ENTRY = "Coin";
    // The pool settings asset that lists the coin template.
    static constexpr const char* OBJECT_POOL_SETTINGS_PATH = "Settings/ObjectPoolSettings";
    // Animator state of the spin and trigger that lays the coin flat.
    static constexpr const char* COIN_ANIMATION = "CoinAnim";
    static constexpr const char* GO_FLAT_TRIGGER = "GoFlat";

    engine::Ref<engine::AudioSource> audioSource;
    std::shared_ptr<SimpleAudioEvent> audioEventBounce;
    std::shared_ptr<SimpleAudioEvent> audioEventSpawn;
    TamberHelper::Variables::LayerMaskReference layerMaskWall;

    // The coin template; looked up in the pool settings when a coin starts or a spill finds it unset.
    static std::shared_ptr<engine::Template> coinPrefab;
    // Told about every coin going back to the pool.
    static CoinOnDespawned onDespawned;

    // Sprays `count` coins from `position`, each pushed along `direction` by
    // minForce..maxForce plus straight up by minUpForce..maxUpForce (impulses).
    static void SpawnCoins(int count, engine::Vec2 position, engine::Vec2 direction, float minForce,
                           float maxForce, float minUpForce, float maxUpForce);
    // Sprays `count` coins from `position` in a cone of minAngle..maxAngle
    // degrees about `direction`, pushed by minForce..maxForce. A zero
    // direction gives no push.
    static void SpawnCoinsCone(int count, engine::Vec2 position, engine::Vec2 direction, float minForce,
                               float maxForce, float minAngle, float maxAngle);

    // An impulse on the coin's body.
    void AddForce(engine::Vec2 force);
    // Called by the spin animation once a cycle: lies flat when slow enough.
    void CheckIfTimeToStop();
    // Back to the pool.
    void DeSpawnCoin();

    bool IsFlat() const { return _flat; }

    void Awake() override;
    void Start() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    static bool EnsureCoinPrefab();
    static Coin* SpawnOne(engine::Vec2 position);

    // Animator hooks. The spin and the flat pose belong to the coin's
    // animator; until the engine has one, they only keep the state.
    void PlaySpin(float normalizedTime);
    void SetGoFlat();
    void StopPlayback();

    engine::Ref<engine::Rigidbody2D> _rb2d;
    bool _flat = false;
};

}  // namespace Kestrune
