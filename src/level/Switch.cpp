/*
 * Runs a one-way switch that blinks until something touches it. Start launches the Blink routine;
 * a bullet (BulletEnter) or a physical contact (OnCollisionEnter2D) leads to FlipSwitch, which
 * hides the blinking sprite, shows the pressed look and raises OnSwitch. The renderer's enabled
 * state doubles as the signal that ends Blink.
 */
#include "level/Switch.h"

#include "audio/SimpleAudioEvent.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"

namespace Kestrune {

void Switch::Awake() {
    spriteRenderer = gameObject()->GetComponent<engine::SpriteRenderer>();
    boxCollider2D = gameObject()->GetComponent<engine::BoxCollider2D>();
}

void Switch::Start() {
    if (switchDown) switchDown->SetActive(false);
    if (spriteRenderer) spriteRenderer->SetEnabled(true);
    StartRoutine(Blink());
}

engine::Routine Switch::Blink() {
    while (spriteRenderer && spriteRenderer->enabled()) {
        co_await engine::WaitForSeconds(delayTime);
        // The flip may have come during the wait, so the renderer is tested again before its
        // sprite is touched.
        if (!spriteRenderer || !spriteRenderer->enabled()) break;
        // Any sprite other than blinkOnImage, including the one set at the start, is followed by
        // blinkOnImage.
        spriteRenderer->sprite = spriteRenderer->sprite == blinkOnImage ? blinkOffImage : blinkOnImage;
    }
}

void Switch::FlipSwitch() {
    // The collider goes off with the first flip, but a bullet and a crate may both arrive in one step.
    if (_flipped) return;
    // Set before OnSwitch runs, so a listener that calls FlipSwitch again returns at once.
    _flipped = true;
    if (spriteRenderer) spriteRenderer->SetEnabled(false);
    if (boxCollider2D) boxCollider2D->SetEnabled(false);
    if (switchDown) switchDown->SetActive(true);
    if (audioEventSwitch && audioSource) audioEventSwitch->Play(audioSource.Get());
    OnSwitch.Invoke();
}

int Switch::BulletEnter(engine::GameObject*, engine::Vec2, engine::Vec2, int, float, engine::Vec2) {
    FlipSwitch();
    return 1;
}

engine::GameObject* Switch::GetCollisionBaseObject() {
    return gameObject();
}

void Switch::OnCollisionEnter2D(const engine::Collision2D&) {
    FlipSwitch();
}

KESTRUNE_REGISTER_TYPE(Switch, engine::Behaviour) {
    type.Field("OnSwitch", &Switch::OnSwitch)
        .Field("switchDown", &Switch::switchDown)
        .Field("blinkOnImage", &Switch::blinkOnImage)
        .Field("blinkOffImage", &Switch::blinkOffImage)
        .Field("delayTime", &Switch::delayTime)
        .Field("audioSource", &Switch::audioSource)
        .Field("audioEventSwitch", &Switch::audioEventSwitch)
        .Method("FlipSwitch", &Switch::FlipSwitch);
}

}  // namespace Kestrune
