/*
 * Works out whether a component is live from its own flags and its object's place in the
 * hierarchy, and calls the hooks only when that answer flips.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const {
    return _gameObject ? _gameObject->transform() : nullptr;
}

void Component::RefreshLive() {
    const bool shouldBeLive =
        _awoken && !_destroyed && IsEnabled() && _gameObject && _gameObject->activeInHierarchy();
    if (shouldBeLive == _live) return;
    // Stored before the hooks run, so a hook that leads back here finds the state already settled.
    _live = shouldBeLive;
    if (_live) {
        BecameLive();
        OnEnable();
    } else {
        OnDisable();
        StoppedBeingLive();
    }
}

}  // namespace engine
