/*
 * Keeps one loader alive across scenes, asks the remote settings for a fetch and copies the answer
 * into the banner's data. Awake settles which instance stays, Start connects the handler and
 * fetches, Update polls for the result, and FetchCompleted decides by its origin whether the
 * values are applied.
 */
#include "services/CrossPromoGifLoader.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "services/CrossPromoGifData.h"

namespace Kestrune {

using engine::RemoteSettings;

void CrossPromoGifLoader::Awake() {
    if (_instance && _instance.Get() != this) {
        engine::GameObject::Destroy(gameObject());
        return;
    }
    _instance = engine::Ref<CrossPromoGifLoader>(this);
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

void CrossPromoGifLoader::Start() {
    // Keeps a duplicate from connecting and fetching, should it still be started after Awake asked
    // for its destruction.
    if (_instance.Get() != this) return;
    gifDataLoaded = false;
    _settings = &RemoteSettings::Current();
    _fetchConnection =
        _settings->fetchCompleted.Connect([this](RemoteSettings::Origin o) { FetchCompleted(o); });
    // Fetched only after connecting, so that even a result delivered at once finds its handler.
    _settings->Fetch();
}

void CrossPromoGifLoader::Update() {
    if (_settings) _settings->Poll();
}

void CrossPromoGifLoader::OnDestroy() {
    // The handler captures this loader, so it must not outlive it. A duplicate never connected and
    // has nothing to undo.
    if (_settings && _fetchConnection) _settings->fetchCompleted.Disconnect(_fetchConnection);
    _settings = nullptr;
    // Only the registered instance clears the reference; a duplicate's end leaves the surviving
    // one in place.
    if (_instance.Get() == this) _instance = {};
}

void CrossPromoGifLoader::FetchCompleted(RemoteSettings::Origin origin) {
    switch (origin) {
        case RemoteSettings::Origin::Remote:
            engine::Log::Info("New settings loaded this session; update values accordingly.");
            // The values are written before gifDataLoaded is raised, because the banner reads them
            // once, when it first sees the flag.
            if (_settings) ApplySettings(*_settings);
            gifDataLoaded = true;
            break;
        case RemoteSettings::Origin::Cached:
            engine::Log::Info(
                "No settings loaded this session; using cached values from a previous session.");
            // The cache holds what the service sent last time: apply it, or a
            // fresh install would promote whatever the asset ships with.
            if (_settings) ApplySettings(*_settings);
            gifDataLoaded = true;
            break;
        case RemoteSettings::Origin::Default:
            engine::Log::Info("No settings loaded this session; using default values.");
            break;
    }
}

void CrossPromoGifLoader::ApplySettings(const RemoteSettings& settings) {
    assignmentId = settings.assignmentId();
    if (!gifData) return;
    // A key absent from the settings gives the fallback, which replaces the asset's own value:
    // without KEY_SHOW the banner is off.
    gifData->showGif = settings.GetBool(KEY_SHOW, false);
    gifData->gifURL = settings.GetString(KEY_URL, "");
    gifData->appID_IOS = settings.GetString(KEY_ID_IOS, "");
    gifData->appID_Android = settings.GetString(KEY_ID_ANDROID, "");
    gifData->gameName = settings.GetString(KEY_GAME_NAME, "");
    gifData->desciption = settings.GetString(KEY_DESCRIPTION, "");
}

KESTRUNE_REGISTER_TYPE(CrossPromoGifData, engine::Asset) {
    type.Field("appID_IOS", &CrossPromoGifData::appID_IOS)
        .Field("appID_Android", &CrossPromoGifData::appID_Android)
        .Field("showGif", &CrossPromoGifData::showGif)
        .Field("gifURL", &CrossPromoGifData::gifURL)
        .Field("gameName", &CrossPromoGifData::gameName)
        .Field("desciption", &CrossPromoGifData::desciption);
}

KESTRUNE_REGISTER_TYPE(CrossPromoGifLoader, engine::Behaviour) {
    type.Field("gifData", &CrossPromoGifLoader::gifData);
}

}  // namespace Kestrune
