#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/platform/Easing.h"
#include "level/IHitEffect.h"

namespace engine {
class Animator;
}

namespace TamberHelper::Events {
class VoidEvent;
}

namespace Kestrune {

// A comic word whose look is an animator state ("SPLAT!" squashing in): it
// glides `moveSpeed` x `moveDuration` world units along the hit's direction
// on an easing curve, then rests. Its animation ends it by calling EffectEnd
// through an animation event.
class ComicWordAnimation : public engine::Behaviour, public IHitEffect {
public:
    engine::EaseType easeType = engine::EaseType::QuadOut;             // curve of the movement
    std::string animationName;                                         // animator state played at the start
    std::shared_ptr<TamberHelper::Events::VoidEvent> onFinishedEvent;  // raised when the word ends
    float moveSpeed = 2.0f;                                            // world units per second
    float moveDuration = 0.5f;                                         // seconds; must be above 0
    float angleOffset = 90.0f;    // degrees added to the direction's angle
    bool isReadableText = false;  // never upside down

    // `pos` in world units; `direction` the hit's travel direction (unit).
    void EffectStart(engine::Vec2 pos, engine::Vec2 direction) override;
    void EffectEnd();

    bool IsMoving() const { return _moving; }

    void Awake() override;

private:
    engine::Routine Move();

    engine::Ref<engine::Animator> _animator;
    int _animationHash = 0;
    engine::EaseType _ease = engine::EaseType::QuadOut;
    engine::Vec2 _direction{};
    bool _moving = false;
};

}  // namespace Kestrune
