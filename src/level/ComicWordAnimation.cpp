/*
 * Places a comic word at a hit, plays its animator state and glides it to a fixed end point. Awake
 * prepares the animator, the name hash and the easing, so it must run before EffectStart, which
 * poses the word and starts Move. The glide and the ending are independent: EffectEnd raises the
 * event and destroys the object whether or not Move has finished.
 */
#include "level/ComicWordAnimation.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "foundation/VoidEvent.h"
#include "level/ComicWordPose.h"

namespace Kestrune {

void ComicWordAnimation::Awake() {
    _animator = gameObject()->GetComponentInChildren<engine::Animator>(true);
    if (!_animator)
        engine::Log::Warning("ComicWordAnimation on '" + gameObject()->Name() + "': no Animator to play '" +
                             animationName + "'");
    _animationHash = engine::Animator::StringToHash(animationName);
    // Move reads this copy, so changing easeType after Awake has no effect.
    _ease = easeType;
    if (moveDuration <= 0.0f)
        engine::Log::Warning("ComicWordAnimation on '" + gameObject()->Name() +
                             "': moveDuration must be above 0; the word will not move");
}

void ComicWordAnimation::EffectStart(engine::Vec2 pos, engine::Vec2 direction) {
    _direction = direction;
    transform()->SetPositionAndRotation(pos, ComicWordRotation(direction, isReadableText, angleOffset));
    if (_animator) _animator->PlayByHash(_animationHash);
    StartRoutine(Move());
}

engine::Routine ComicWordAnimation::Move() {
    // Without a positive duration the fraction below is not a number: stay put.
    if (moveDuration <= 0.0f) co_return;
    _moving = true;
    const engine::Vec2 start = transform()->position();
    // At the defaults, 2 x 0.5 carries the word 1 unit for a unit direction.
    const engine::Vec2 end = start + _direction * (moveSpeed * moveDuration);
    float time = 0.0f;
    float fraction = 0.0f;
    // The position is set before time is tested, so the first pass sits at start and the last may
    // overshoot: with a duration of 0.5 and frames of 0.2 seconds the fractions are 0, 0.4, 0.8
    // and 1.2. The line after the loop then puts the word exactly on end.
    do {
        fraction = time / moveDuration;
        transform()->SetPosition({engine::Easing::Evaluate(_ease, start.x, end.x, fraction),
                                  engine::Easing::Evaluate(_ease, start.y, end.y, fraction)});
        time += engine::Time::DeltaTime();
        co_await engine::NextFrame();
    } while (fraction < 1.0f);
    transform()->SetPosition(end);
    _moving = false;
}

void ComicWordAnimation::EffectEnd() {
    if (onFinishedEvent) onFinishedEvent->Raise();
    engine::GameObject::Destroy(gameObject());
}

KESTRUNE_REGISTER_TYPE(ComicWordAnimation, engine::Behaviour) {
    type.Field("easeType", &ComicWordAnimation::easeType)
        .Field("animationName", &ComicWordAnimation::animationName)
        .Field("onFinishedEvent", &ComicWordAnimation::onFinishedEvent)
        .Field("moveSpeed", &ComicWordAnimation::moveSpeed)
        .Field("moveDuration", &ComicWordAnimation::moveDuration)
        .Field("angleOffset", &ComicWordAnimation::angleOffset)
        .Field("isReadableText", &ComicWordAnimation::isReadableText)
        .Method("EffectEnd", &ComicWordAnimation::EffectEnd);
}

}  // namespace Kestrune
