/*
 * Spawns coins from the object pool, pushes them off with random impulses and hands them back.
 * Both spill methods first make sure the shared template is loaded, then take each coin through
 * SpawnOne, which resets its state, before pushing it and playing its spawn sound. While a coin
 * moves, fast enough wall contacts play the bounce sound, and CheckIfTimeToStop marks it flat once
 * slow. The template and the despawn signal are static, so all coins share them.
 */
#include "level/Coin.h"

#include <cmath>

#include "audio/SimpleAudioEvent.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/ObjectPool.h"
#include "foundation/ObjectPoolSettings.h"
#include "level/CoinRuntimeItem.h"

namespace Kestrune {

std::shared_ptr<engine::Template> Coin::coinPrefab;
CoinOnDespawned Coin::onDespawned;

// Looks the template up once and keeps it. A failed lookup leaves it null, so the next call tries
// again; the result is false with no resource store, no settings or no matching entry.
bool Coin::EnsureCoinPrefab() {
    if (coinPrefab) return true;
    engine::ResourceStore* store = engine::ResourceStore::Current();
    if (!store) return false;
    auto settings = store->Load<ObjectPoolSettings>(OBJECT_POOL_SETTINGS_PATH);  // a missing file is logged
    if (!settings) return false;
    coinPrefab = settings->GetSpawnObject(COIN_POOL_ENTRY);
    if (!coinPrefab) {
        engine::Log::Error(std::string(OBJECT_POOL_SETTINGS_PATH) + ": no pool entry named \"" +
                           COIN_POOL_ENTRY + "\"; add the coin template to objectPool");
    }
    return coinPrefab != nullptr;
}

Coin* Coin::SpawnOne(engine::Vec2 position) {
    engine::GameObject* object = engine::ObjectPool::Spawn(coinPrefab, position, 0.0f);
    if (!object) return nullptr;
    Coin* coin = object->GetComponent<Coin>();
    if (!coin) {
        engine::Log::Error("Coin template '" + engine::TemplateObjectName(*coinPrefab) +
                           "' has no Coin component");
        // The object is already out of the pool, so it has to go back before the failure return.
        engine::ObjectPool::Release(object);
        return nullptr;
    }
    // Pooled coins come back with the last use's state.
    coin->_flat = false;
    coin->PlaySpin(engine::Random::Range(0.0f, 1.0f));
    return coin;
}

void Coin::SpawnCoins(int count, engine::Vec2 position, engine::Vec2 direction, float minForce,
                      float maxForce, float minUpForce, float maxUpForce) {
    if (!EnsureCoinPrefab() || count <= 0) return;
    for (int i = 0; i < count; ++i) {
        Coin* coin = SpawnOne(position);
        // A failed spawn ends the spill here; coins already thrown stay out.
        if (!coin) return;
        float along = engine::Random::Range(minForce, maxForce);
        float up = engine::Random::Range(minUpForce, maxUpForce);
        // With direction (1, 0), along 3 and up 2 the impulse is (3, 2). The direction is not
        // normalised, so its length scales the sideways part.
        coin->AddForce(direction * along + engine::Vec2(0, 1) * up);
        if (coin->audioEventSpawn) coin->audioEventSpawn->Play(coin->audioSource.Get());
    }
}

void Coin::SpawnCoinsCone(int count, engine::Vec2 position, engine::Vec2 direction, float minForce,
                          float maxForce, float minAngle, float maxAngle) {
    if (!EnsureCoinPrefab() || count <= 0) return;
    for (int i = 0; i < count; ++i) {
        // The angle is signed and relative to direction: -30 to 30 gives a cone centred on it,
        // while 0 to 30 covers one side only.
        float radians = engine::Random::Range(minAngle, maxAngle) * engine::math::DEG2RAD;
        float c = std::cos(radians), s = std::sin(radians);
        // Plain 2D rotation that keeps the length: (1, 0) turned by 90 degrees becomes (0, 1).
        engine::Vec2 rotated(direction.x * c - direction.y * s, direction.x * s + direction.y * c);
        Coin* coin = SpawnOne(position);
        if (!coin) return;
        coin->AddForce(rotated * engine::Random::Range(minForce, maxForce));
        if (coin->audioEventSpawn) coin->audioEventSpawn->Play(coin->audioSource.Get());
    }
}

void Coin::AddForce(engine::Vec2 force) {
    if (_rb2d) _rb2d->AddForce(force, engine::ForceMode2D::Impulse);
}

void Coin::CheckIfTimeToStop() {
    // Both sides are squared, so a limit of 0.7 means about 0.84 units per second.
    if (_rb2d && _rb2d->velocity().SqrLength() <= GoFlatSqrMag) SetGoFlat();
}

void Coin::DeSpawnCoin() {
    StopPlayback();
    // Listeners run before the release, so they get the coin ahead of its return to the pool.
    if (!onDespawned.Empty()) onDespawned(this);
    engine::ObjectPool::Release(gameObject());
}

void Coin::Awake() {
    _rb2d = gameObject()->GetComponent<engine::Rigidbody2D>();
    if (!_rb2d)
        engine::Log::Warning("Coin '" + gameObject()->Name() + "' has no Rigidbody2D; it cannot be pushed");
}

void Coin::Start() {
    EnsureCoinPrefab();
}

void Coin::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!collision.gameObject || !_rb2d) return;
    if (!layerMaskWall.Value().Contains(collision.gameObject->layer())) return;
    if (_rb2d->velocity().SqrLength() > BounceAudioSqrMag && audioEventBounce) {
        audioEventBounce->Play(audioSource.Get());
    }
}

void Coin::PlaySpin(float) {
    _flat = false;
}
void Coin::SetGoFlat() {
    _flat = true;
}
void Coin::StopPlayback() {}

// The coin set types have no source file of their own, so they are registered here beside Coin.
KESTRUNE_REGISTER_TYPE(CoinRuntimeSet, engine::Asset) {}
KESTRUNE_REGISTER_TYPE(CoinRuntimeItem, engine::Behaviour) {
    type.Field("RuntimeSet", &CoinRuntimeItem::RuntimeSet);
}

KESTRUNE_REGISTER_TYPE(Coin, engine::Behaviour) {
    type.Field("audioSource", &Coin::audioSource)
        .Field("audioEventBounce", &Coin::audioEventBounce)
        .Field("audioEventSpawn", &Coin::audioEventSpawn)
        .Field("layerMaskWall", &Coin::layerMaskWall)
        .Method("AddForce", &Coin::AddForce)
        .Method("CheckIfTimeToStop", &Coin::CheckIfTimeToStop)
        .Method("DeSpawnCoin", &Coin::DeSpawnCoin);
}

}  // namespace Kestrune
