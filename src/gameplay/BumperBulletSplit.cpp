/*
 * Replaces a bullet that strikes the bumper with a fan of new ones and stops those from splitting
 * here again at once. The bullet's Bounce calls BulletEnter and subtracts the result from its
 * bounce count, so 0 lets it fly on and SPLIT_COST ends it. OnEnable and OnDisable maintain a
 * static list of bumpers, through which InheritIgnores copies ignore entries for new bullets.
 * Update counts those entries down and removes them.
 */
#include "gameplay/BumperBulletSplit.h"

#include <string>

#include "audio/SimpleAudioEvent.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/ObjectPool.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/Bullet.h"
#include "gameplay/BulletTripleGrenade.h"
#include "gameplay/Hero.h"
#include "level/LevelManager.h"

namespace Kestrune {

using engine::Vec2;

Vec2 BumperBulletSplit::Rotate(Vec2 v, float degrees) {
    return BulletTripleGrenade::Rotate(v, degrees);
}

void BumperBulletSplit::Awake() {
    _audioSource = engine::Ref<engine::AudioSource>(gameObject()->GetComponent<engine::AudioSource>());
    if (static_cast<int>(spreadAngle.size()) < splitCount) {
        engine::Log::Warning("BumperBulletSplit '" + gameObject()->Name() + "': splitCount " +
                             std::to_string(splitCount) + " needs as many spreadAngle entries, has " +
                             std::to_string(spreadAngle.size()) + "; the missing ones fly straight");
    }
}

void BumperBulletSplit::OnEnable() {
    _enabled.push_back(this);
}

void BumperBulletSplit::OnDisable() {
    // The list holds plain pointers, so a bumper left in it after being destroyed would still be
    // read by InheritIgnores.
    std::erase(_enabled, this);
}

// The child gets the time that remains, not a fresh period: if a bumper ignores the parent for
// another 0.05 seconds, it ignores the child for 0.05 as well.
void BumperBulletSplit::InheritIgnores(engine::GameObject* parent, engine::GameObject* child) {
    for (BumperBulletSplit* bumper : _enabled) {
        // Sized first: the entries are appended to the list being read.
        const size_t count = bumper->ignoreBullets.size();
        for (size_t i = 0; i < count; ++i) {
            const IgnoreBullet& entry = bumper->ignoreBullets[i];
            if (entry.bullet.Get() != parent) continue;
            // Copied out first, because appending may move the list's storage and leave `entry`
            // dangling.
            const float left = entry.ignoreTime;
            bumper->ignoreBullets.emplace_back(child, left);
            break;
        }
    }
}

bool BumperBulletSplit::IgnoreBulletsContains(engine::GameObject* go) const {
    // Searches from the back, where the newest entries are; the order affects only how soon a
    // match is found.
    for (auto it = ignoreBullets.rbegin(); it != ignoreBullets.rend(); ++it) {
        if (it->bullet.Get() == go) return true;
    }
    return false;
}

int BumperBulletSplit::BulletEnter(engine::GameObject* collideObject, Vec2 hitPoint, Vec2 direction, int,
                                   float, Vec2 normal) {
    Bullet* incoming = collideObject ? collideObject->GetComponent<Bullet>() : nullptr;
    // Blasts and anything else that is not a bullet leave a bumper alone.
    if (!incoming) return 0;
    // This hit uses up one bounce: a bullet with 3 left yields new ones with 2, and one with 1
    // left still splits, into bullets with 0. A refusal below returns 0, so the bullet keeps the
    // reflection Bounce has already given it and pays nothing.
    const int bouncesLeft = incoming->GetBouncesLeft() - 1;
    if (bouncesLeft < 0 || IgnoreBulletsContains(collideObject) || incoming->ignoreBumpers) return 0;
    Hero* hero = LevelManager::GetHero();
    std::shared_ptr<engine::Template> bulletTemplate = hero ? hero->GetCurrentBullet() : nullptr;
    if (!bulletTemplate) return 0;

    // With reflection, a bullet flying (0, -1) onto a surface with normal (0, 1) gives the base
    // direction (0, 1), and each spread angle is turned from there.
    const Vec2 base = useReflectNormal ? Vec2::Reflect(direction, normal)
                                       : (hitPoint - transform()->position()).Normalized();
    const Vec2 start = hitPoint + base * SPAWN_CLEARANCE;
    for (int i = 0; i < splitCount; ++i) {
        engine::GameObject* go = engine::ObjectPool::Spawn(bulletTemplate, start, 0.0f);
        Bullet* bullet = go ? go->GetComponent<Bullet>() : nullptr;
        if (!bullet) {
            if (go) engine::ObjectPool::Release(go);
            // Cuts the fan short, but the hit still counts: the incoming bullet pays SPLIT_COST
            // below.
            break;
        }
        hero->AddBullet(bullet);
        const float angle =
            i < static_cast<int>(spreadAngle.size()) ? spreadAngle[static_cast<size_t>(i)] : 0.0f;
        bullet->FireBullet(Rotate(base, angle), false);
        // Has to follow FireBullet, which resets the count to the new bullet's own bounceCount.
        bullet->SetBouncesLeft(bouncesLeft);
        // The parent is not on this bumper's list, as checked above, so this adds entries at other
        // bumpers only, and the next line adds the full period here.
        InheritIgnores(collideObject, go);
        ignoreBullets.emplace_back(go, _deactivateTime);
    }
    if (_showHitSpriteTimer <= 0.0f && spriteRenderer && hitSprite) spriteRenderer->sprite = hitSprite;
    // Restarted by every split, so quick hits in a row keep the hit sprite up until 0.1 seconds
    // after the last one.
    _showHitSpriteTimer = SPRITE_HIT_TIME;
    if (audioEvent) audioEvent->Play(_audioSource.Get());
    return SPLIT_COST;
}

void BumperBulletSplit::Update() {
    const float dt = engine::Time::DeltaTime();
    if (_showHitSpriteTimer > 0.0f) {
        _showHitSpriteTimer -= dt;
        if (_showHitSpriteTimer <= 0.0f && spriteRenderer && normalSprite)
            spriteRenderer->sprite = normalSprite;
    }
    // Walks backwards because erasing shifts only the entries behind the current one, which have
    // already been counted down.
    for (auto i = static_cast<std::ptrdiff_t>(ignoreBullets.size()) - 1; i >= 0; --i) {
        IgnoreBullet& entry = ignoreBullets[static_cast<size_t>(i)];
        entry.ignoreTime -= dt;
        if (entry.ignoreTime <= 0.0f) ignoreBullets.erase(ignoreBullets.begin() + i);
    }
}

KESTRUNE_REGISTER_TYPE(BumperBulletSplit, engine::Behaviour) {
    type.Field("splitCount", &BumperBulletSplit::splitCount)
        .Field("spreadAngle", &BumperBulletSplit::spreadAngle)
        .Field("useReflectNormal", &BumperBulletSplit::useReflectNormal)
        .Field("spriteRenderer", &BumperBulletSplit::spriteRenderer)
        .Field("hitSprite", &BumperBulletSplit::hitSprite)
        .Field("normalSprite", &BumperBulletSplit::normalSprite)
        .Field("audioEvent", &BumperBulletSplit::audioEvent);
}

}  // namespace Kestrune
