#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/platform/Easing.h"
#include "level/IHitEffect.h"

namespace engine {
class SpriteRenderer;
}

namespace TamberHelper::Events {
class VoidEvent;
}

namespace Kestrune {

// A comic word ("CRUNCH!", "POW!") that pops out of a hit on a scale curve,
// drifts along the hit's direction until it is gone, holds a moment and
// fades out (or just vanishes without a fade sprite).
//
// Idle (inactive or not started) -> popping in -> holding -> fading -> destroyed.
// The drift runs from EffectStart until the object is destroyed.
class ComicWordEffect : public engine::Behaviour, public IHitEffect {
public:
    engine::EaseType easeType = engine::EaseType::BounceOut;  // curve of the pop-in scale
    float easeSpeed = 2.0f;                                   // pop-in progress per second (2: half a second)
    std::shared_ptr<TamberHelper::Events::VoidEvent> onFinishedEvent;  // raised when the pop-in ends
    float moveSpeed = 2.0f;                                            // drift, world units per second
    float angleOffset = 90.0f;    // degrees added to the direction's angle
    bool isReadableText = false;  // never upside down
    float fromScale = 0.0f;
    float toScale = 1.0f;
    float delayToDestroyTime = 1.0f;                    // seconds held after the pop-in
    float fadeOutTime = 1.0f;                           // seconds of the fade
    engine::Ref<engine::SpriteRenderer> fadeOutSprite;  // none: no fade, the word just goes

    // `pos` in world units; `direction` the hit's travel direction (unit).
    void EffectStart(engine::Vec2 pos, engine::Vec2 direction) override;
    void EffectEnd();

    bool IsPoppingIn() const { return _animating; }

    void Start() override;
    void Update() override;

private:
    engine::Routine Ending();

    engine::EaseType _ease = engine::EaseType::BounceOut;
    bool _animating = false;
    float _time = 0.0f;  // pop-in progress, 0..1
    bool _isMoving = false;
    engine::Vec2 _moveDirection{};
    bool _hasFinishedEvent = false;
    bool _hasFadeOutSprite = false;
};

}  // namespace Kestrune
