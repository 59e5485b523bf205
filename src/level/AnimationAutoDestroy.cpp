/*
 * Times an object's removal by its animator: Start works out the wait and a routine destroys the
 * object after it.
 */
#include "level/AnimationAutoDestroy.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Animator.h"

namespace Kestrune {

// The length is read once, so a later change of state does not move the removal. A 0.5 second
// state with a delay of 0.2 gives 0.7 seconds.
void AnimationAutoDestroy::Start() {
    float length = 0.0f;
    if (auto* animator = gameObject()->GetComponent<engine::Animator>())
        length = animator->CurrentStateLength();
    else
        engine::Log::Warning("AnimationAutoDestroy on '" + gameObject()->Name() +
                             "': no Animator; destroying after the delay alone");
    StartRoutine(DestroyAfter(length + delay));
}

engine::Routine AnimationAutoDestroy::DestroyAfter(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    engine::GameObject::Destroy(gameObject());
}

KESTRUNE_REGISTER_TYPE(AnimationAutoDestroy, engine::Behaviour) {
    type.Field("delay", &AnimationAutoDestroy::delay);
}

}  // namespace Kestrune
