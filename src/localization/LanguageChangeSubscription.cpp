/*
 * Holds at most one connection to the language change signal.
 */
#include "localization/LanguageChangeSubscription.h"

#include "localization/Localization.h"

namespace Kestrune {

bool LanguageChangeSubscription::Connect(std::function<void()> handler) {
    Disconnect();
    // instance() comes first because it loads the table when needed; Held() then supplies the
    // reference to watch.
    if (!Localization::instance()) return false;
    std::shared_ptr<Localization> table = Localization::Held().lock();
    _table = table;
    _connection = table->onLanguageChanged.Connect(std::move(handler));
    return true;
}

void LanguageChangeSubscription::Disconnect() {
    // Once the table is gone, only the stored state is reset.
    if (std::shared_ptr<Localization> table = _table.lock(); table && _connection) {
        table->onLanguageChanged.Disconnect(_connection);
    }
    _table.reset();
    _connection = 0;
}

}  // namespace Kestrune
