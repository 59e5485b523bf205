#pragma once

#include <memory>

#include "engine/assets/PersistentCall.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "gameplay/IBulletCollision.h"

namespace engine {
class BoxCollider2D;
class GameObject;
class AudioSource;
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace Kestrune {

class SimpleAudioEvent;

// The calls a switch makes when it flips, wired in the template or the level.
using SwitchEvent = engine::PersistentCallList;

// A blinking button that a bullet or any touch flips once: it shows its
// pressed look, turns its collider off and raises OnSwitch.
// Blinking -> flipped.
class Switch : public engine::Behaviour, public IBulletCollision {
public:
    SwitchEvent OnSwitch;
    engine::Ref<engine::GameObject> switchDown;  // the pressed look, hidden until the flip
    std::shared_ptr<engine::Sprite> blinkOnImage;
    std::shared_ptr<engine::Sprite> blinkOffImage;
    float delayTime = 1.0f;  // seconds between blink frames
    engine::Ref<engine::AudioSource> audioSource;
    std::shared_ptr<SimpleAudioEvent> audioEventSwitch;  // the click of the flip

    // Flips it and costs the bullet one bounce.
    int BulletEnter(engine::GameObject* collideObject, engine::Vec2 hitPoint, engine::Vec2 direction,
                    int damage, float bulletSpeed, engine::Vec2 normal) override;
    engine::GameObject* GetCollisionBaseObject() override;
    void FlipSwitch();
    bool IsFlipped() const { return _flipped; }

    void Awake() override;
    void Start() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    engine::Routine Blink();

    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<engine::BoxCollider2D> boxCollider2D;
    bool _flipped = false;
};

}  // namespace Kestrune
