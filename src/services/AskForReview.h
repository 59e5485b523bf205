#pragma once

#include <string>

namespace Kestrune {

// Whether the level-complete flow should ask for a rating now: on the
// sixteenth level win of a run, and only on a device that was never asked.
// The app version of the first prompt is kept in the preference store, never
// cleared, so an installation is asked at most once.
class AskForReview {
public:
    // The preference key: the digest of "REVIEW_ASKED_VERSION".
    static const std::string& REVIEW_ASKED_VERSION();
    static constexpr int SHOW_ON_COUNT = 16;

    // Called on every level win; true when the rating popup should open.
    static bool CheckAskForReview();
    static bool DeviceSupportsAskForReview() { return true; }

    static int Counter() { return _counter; }
    static bool IsChecking() { return _checkForReview; }
    // A new run (tests).
    static void Reset() {
        _counter = 0;
        _checkForReview = true;
    }

private:
    static inline int _counter = 0;
    static inline int _showOnCount = SHOW_ON_COUNT;
    static inline bool _checkForReview = true;
};

// The platform's own in-app review sheet; this platform has none.
class NativeReviewRequest {
public:
    static void RequestReview() {}
    static float GetOsVersion() { return 10.1f; }
};

}  // namespace Kestrune
