/*
 * Pops a comic word in by scaling it, then holds, fades and destroys it. EffectStart only poses
 * the word and sets the state that Update works from; when progress reaches 1, Update raises the
 * finished event and starts Ending for the hold and the fade. Nothing clears the drift flag, so
 * the word keeps moving through Ending until EffectEnd destroys it.
 */
#include "level/ComicWordEffect.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/VoidEvent.h"
#include "level/ComicWordPose.h"

namespace Kestrune {

void ComicWordEffect::Start() {
    // Both flags are fixed here, so an event or sprite assigned after Start is ignored.
    _hasFinishedEvent = onFinishedEvent != nullptr;
    _hasFadeOutSprite = static_cast<bool>(fadeOutSprite);
}

void ComicWordEffect::EffectStart(engine::Vec2 pos, engine::Vec2 direction) {
    _moveDirection = direction;
    _isMoving = true;
    _ease = easeType;
    _time = 0.0f;
    transform()->SetPositionAndRotation(pos, ComicWordRotation(direction, isReadableText, angleOffset));
    _animating = true;
}

void ComicWordEffect::Update() {
    const float dt = engine::Time::DeltaTime();
    if (_isMoving) transform()->Translate(_moveDirection * (dt * moveSpeed));
    if (!_animating) return;

    float scale = engine::Easing::Evaluate(_ease, fromScale, toScale, _time);
    _time += dt * easeSpeed;
    if (_time >= 1.0f) {
        // Progress can step past 1, say from 0.98 to 1.01, so the final scale is set outright
        // instead of read from the curve.
        scale = toScale;
        // Cleared so that this branch runs once per EffectStart; otherwise each later frame would
        // raise the event and start another Ending.
        _animating = false;
        if (_hasFinishedEvent && onFinishedEvent) onFinishedEvent->Raise();
        StartRoutine(Ending());
    }
    transform()->SetLocalScale({scale, scale});
}

engine::Routine ComicWordEffect::Ending() {
    co_await engine::WaitForSeconds(delayToDestroyTime);
    engine::SpriteRenderer* sprite = _hasFadeOutSprite ? fadeOutSprite.Get() : nullptr;
    if (!sprite) {
        EffectEnd();
        co_return;
    }
    const engine::Color from = sprite->color;
    const engine::Color to = from.WithAlpha(0.0f);
    float timer = fadeOutTime;
    // The test comes before the subtraction, so the pass that takes timer below zero still runs,
    // and its clamped fraction of 0 leaves the word fully clear.
    while (timer >= 0.0f) {
        timer -= engine::Time::DeltaTime();
        // A zero fade time would divide by zero: the word then clears at once.
        const float fraction = fadeOutTime > 0.0f ? engine::math::Clamp01(timer / fadeOutTime) : 0.0f;
        // The blend starts from the clear colour, so 0.25 seconds left of 1 keeps a quarter of the
        // original alpha. The sprite is tested again because it may go between frames.
        if (fadeOutSprite) fadeOutSprite->color = engine::Color::Lerp(to, from, fraction);
        co_await engine::NextFrame();
    }
    EffectEnd();
}

void ComicWordEffect::EffectEnd() {
    engine::GameObject::Destroy(gameObject());
}

KESTRUNE_REGISTER_TYPE(ComicWordEffect, engine::Behaviour) {
    type.Field("easeType", &ComicWordEffect::easeType)
        .Field("easeSpeed", &ComicWordEffect::easeSpeed)
        .Field("onFinishedEvent", &ComicWordEffect::onFinishedEvent)
        .Field("moveSpeed", &ComicWordEffect::moveSpeed)
        .Field("angleOffset", &ComicWordEffect::angleOffset)
        .Field("isReadableText", &ComicWordEffect::isReadableText)
        .Field("fromScale", &ComicWordEffect::fromScale)
        .Field("toScale", &ComicWordEffect::toScale)
        .Field("delayToDestroyTime", &ComicWordEffect::delayToDestroyTime)
        .Field("fadeOutTime", &ComicWordEffect::fadeOutTime)
        .Field("fadeOutSprite", &ComicWordEffect::fadeOutSprite)
        .Method("EffectEnd", &ComicWordEffect::EffectEnd);
}

}  // namespace Kestrune
