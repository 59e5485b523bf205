#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "gameplay/IBulletCollision.h"

namespace engine {
class AudioSource;
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace Kestrune {

class SimpleAudioEvent;

// A bumper on a wall layer that splits every bullet striking it into
// `splitCount` new ones of the hero's current bullet, each with the bounces
// the old one had left after this hit. The new bullets ignore the bumper for
// a moment so they leave it instead of splitting again, and they inherit
// whatever moment other bumpers still give the bullet they came from: two
// bumpers facing each other split a lineage once each per cool-down, not
// back and forth in a burst that doubles at every pass.
class BumperBulletSplit : public engine::Behaviour, public IBulletCollision {
public:
    static constexpr float SPRITE_HIT_TIME = 0.1f;  // seconds the hit look stays
    // Bounces a split costs the incoming bullet: whatever it had left, it ends.
    static constexpr int SPLIT_COST = 10000;
    // New bullets start this far (world units per unit of direction) off the hit point.
    static constexpr float SPAWN_CLEARANCE = 0.01f;

    struct IgnoreBullet {
        engine::Ref<engine::GameObject> bullet;
        float ignoreTime = 0.0f;  // seconds left
        IgnoreBullet(engine::GameObject* b, float time) : bullet(b), ignoreTime(time) {}
    };

    int splitCount = 2;
    std::vector<float> spreadAngle;  // degrees per new bullet; at least splitCount entries
    bool useReflectNormal = true;    // else: away from the bumper's centre through the hit point
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    std::shared_ptr<engine::Sprite> hitSprite;
    std::shared_ptr<engine::Sprite> normalSprite;
    std::shared_ptr<SimpleAudioEvent> audioEvent;
    std::vector<IgnoreBullet> ignoreBullets;

    float DeactivateTime() const { return _deactivateTime; }

    int BulletEnter(engine::GameObject* collideObject, engine::Vec2 hitPoint, engine::Vec2 direction,
                    int damage, float bulletSpeed, engine::Vec2 normal) override;
    engine::GameObject* GetCollisionBaseObject() override { return gameObject(); }

    bool IgnoreBulletsContains(engine::GameObject* go) const;
    static engine::Vec2 Rotate(engine::Vec2 v, float degrees);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // `child` is ignored by every bumper for as long as `parent` still is.
    static void InheritIgnores(engine::GameObject* parent, engine::GameObject* child);
    static inline std::vector<BumperBulletSplit*> _enabled;  // bumpers in play

    float _showHitSpriteTimer = 0.0f;
    engine::Ref<engine::AudioSource> _audioSource;
    const float _deactivateTime = 0.2f;  // seconds a new bullet ignores this bumper
};

}  // namespace Kestrune
