#include "services/AskForReview.h"

#include "engine/platform/AppVersion.h"
#include "engine/platform/PreferenceStore.h"
#include "progression/TamberHash.h"

namespace Kestrune {

const std::string& AskForReview::REVIEW_ASKED_VERSION() {
    static const std::string key = TamberHash::GetHash("REVIEW_ASKED_VERSION");
    return key;
}

bool AskForReview::CheckAskForReview() {
    if (!_checkForReview) return false;
    ++_counter;
    engine::PreferenceStore& preferences = engine::PreferenceStore::Current();
    if (!preferences.GetString(REVIEW_ASKED_VERSION()).empty()) {
        _checkForReview = false;
        return false;
    }
    if (_counter < _showOnCount) return false;
    preferences.SetString(REVIEW_ASKED_VERSION(), engine::AppVersion::Text());
    // Saved with this frame: a run that ends before the next save must not ask again.
    preferences.Save();
    _checkForReview = false;
    return true;
}

}  // namespace Kestrune
