/*
 * Brings up the promotion banner in two stages, both polled from Update. First it waits for the
 * loader's flag and, if the settings allow a banner, fills in the texts and starts the GIF; then
 * it waits until the player reports that it is playing and switches the frame on.
 */
#include "services/CrossPromoGifUI.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/platform/AppStoreOpener.h"
#include "engine/platform/GifPlayer.h"
#include "engine/ui/Text.h"
#include "services/CrossPromoGifData.h"
#include "services/CrossPromoGifLoader.h"

namespace Kestrune {

void CrossPromoGifUI::Awake() {
    if (crosspromoFrame) crosspromoFrame->SetActive(false);
    _isGifLoaded = false;
    _showing = false;
}

void CrossPromoGifUI::Update() {
    if (_showing) return;
    if (!_isGifLoaded) {
        // Looked up each frame until the settings are in, as the loader may not exist yet.
        const CrossPromoGifLoader* loader = CrossPromoGifLoader::Instance();
        if (!loader || !loader->gifDataLoaded) return;
        // Set even when the banner is not allowed, so the settings are examined only once.
        _isGifLoaded = true;
        if (gifData && gifData->showGif) {
            if (gameNameText) gameNameText->text = gifData->gameName;
            if (gameDescText) gameDescText->text = gifData->desciption;
            if (gifPlayer) gifPlayer->Load(gifData->gifURL, true);
        }
    }
    // Outside the block above, so it is tested again each frame while the GIF loads.
    if (gifPlayer && gifPlayer->IsPlaying()) {
        if (crosspromoFrame) crosspromoFrame->SetActive(true);
        _showing = true;
    }
}

void CrossPromoGifUI::ButtonClick() {
    if (gifData) engine::AppStoreOpener::OpenStorePage(gifData->appID_Android);
}

KESTRUNE_REGISTER_TYPE(CrossPromoGifUI, engine::Behaviour) {
    type.Field("gifData", &CrossPromoGifUI::gifData)
        .Field("gameNameText", &CrossPromoGifUI::gameNameText)
        .Field("gameDescText", &CrossPromoGifUI::gameDescText)
        .Field("crosspromoFrame", &CrossPromoGifUI::crosspromoFrame)
        .Field("gifPlayer", &CrossPromoGifUI::gifPlayer)
        .Method("ButtonClick", &CrossPromoGifUI::ButtonClick);
}

}  // namespace Kestrune
