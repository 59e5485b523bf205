/*
 * Carries out the two answers of the rating popup: one requests a native review, opens the store
 * page and closes the popup, the other only closes it.
 */
#include "services/UI_AskForRating.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/platform/UrlOpener.h"
#include "services/AskForReview.h"

namespace Kestrune {

void UI_AskForRating::OpenRateURL() {
    NativeReviewRequest::RequestReview();
    engine::UrlOpener::Open(AndroidRatingURL);
    // Comes last, since it destroys the object this behaviour belongs to.
    Close();
}

void UI_AskForRating::Close() {
    engine::GameObject::Destroy(gameObject());
}

KESTRUNE_REGISTER_TYPE(UI_AskForRating, engine::Behaviour) {
    type.Field("AndroidRatingURL", &UI_AskForRating::AndroidRatingURL)
        .Method("OpenRateURL", &UI_AskForRating::OpenRateURL)
        .Method("Close", &UI_AskForRating::Close);
}

}  // namespace Kestrune
