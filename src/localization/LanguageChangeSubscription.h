#pragma once

#include <functional>
#include <memory>

#include "engine/core/Signal.h"

namespace Kestrune {

class Localization;

// A handler connected to the localization's onLanguageChanged for as long as
// this lives. It watches the table without owning it, so a table dropped first
// (a new resource store, a test) leaves nothing to disconnect.
class LanguageChangeSubscription {
public:
    LanguageChangeSubscription() = default;
    ~LanguageChangeSubscription() { Disconnect(); }
    LanguageChangeSubscription(const LanguageChangeSubscription&) = delete;
    LanguageChangeSubscription& operator=(const LanguageChangeSubscription&) = delete;

    // Connects to the held table (loading it when needed); false when there is none.
    bool Connect(std::function<void()> handler);
    void Disconnect();

private:
    std::weak_ptr<Localization> _table;
    engine::Signal<>::Connection _connection = 0;
};

}  // namespace Kestrune
