#pragma once

#include <memory>
#include <type_traits>

#include "engine/assets/PersistentCall.h"
#include "engine/core/Behaviour.h"
#include "foundation/IGameEventListener.h"
#include "foundation/Void.h"

namespace TamberHelper::Events {

// A behaviour that answers an event asset with its wired response while it is
// enabled. E is the event type over T; U the response (a wired call list).
template <typename T, typename E, typename U>
class BaseGameEventListener : public engine::Behaviour, public IGameEventListener<T> {
public:
    std::shared_ptr<E> gameEvent;
    U eventResponse;

    const std::shared_ptr<E>& GameEvent() const { return gameEvent; }
    void SetGameEvent(std::shared_ptr<E> e) { gameEvent = std::move(e); }

    void OnEnable() override {
        if (gameEvent) gameEvent->RegisterListener(this);
    }
    void OnDisable() override {
        if (gameEvent) gameEvent->UnregisterListener(this);
    }

    void OnEventRaised(T item) override {
        if constexpr (std::is_same_v<T, Void>) {
            eventResponse.Invoke();
        } else {
            eventResponse.Invoke(item);
        }
    }

protected:
    BaseGameEventListener() : engine::Behaviour(false) {}
};

}  // namespace TamberHelper::Events
