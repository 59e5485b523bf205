#pragma once

#include <algorithm>
#include <vector>

#include "engine/assets/Asset.h"
#include "foundation/IGameEventListener.h"

namespace TamberHelper::Events {

// An event asset: raisers call Raise, listeners in scenes answer. The list of
// listeners is run-time only and starts empty on every load.
template <typename T>
class BaseGameEvent : public engine::Asset {
public:
    std::vector<IGameEventListener<T>*> eventListeners;

    // Last registered first. The count is read once: a listener that leaves
    // during the raise skips nobody, and one that joins waits for the next raise.
    void Raise(T item) {
        const int count = static_cast<int>(eventListeners.size());
        for (int i = count - 1; i >= 0; --i) {
            if (i < static_cast<int>(eventListeners.size())) eventListeners[i]->OnEventRaised(item);
        }
    }

    void RegisterListener(IGameEventListener<T>* listener) {
        if (std::find(eventListeners.begin(), eventListeners.end(), listener) == eventListeners.end()) {
            eventListeners.push_back(listener);
        }
    }

    void UnregisterListener(IGameEventListener<T>* listener) {
        auto it = std::find(eventListeners.begin(), eventListeners.end(), listener);
        if (it != eventListeners.end()) eventListeners.erase(it);
    }
};

}  // namespace TamberHelper::Events
