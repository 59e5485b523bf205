#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/platform/RemoteSettings.h"

namespace Kestrune {

class CrossPromoGifData;

// Fetches the cross-promotion settings once per run and writes them into
// `gifData`. One instance lives for the whole game (a second one destroys
// itself); it hands the remote settings' finished fetch over every frame.
//
// Fresh settings and settings cached by an earlier run are both applied and
// set gifDataLoaded; with only the shipped defaults nothing is promoted.
class CrossPromoGifLoader : public engine::Behaviour {
public:
    static constexpr const char* KEY_SHOW = "CrossPromoGif";
    static constexpr const char* KEY_URL = "CrossPromoGifURL";
    static constexpr const char* KEY_ID_IOS = "CrossPromoGif_ID_iOS";
    static constexpr const char* KEY_ID_ANDROID = "CrossPromoGif_ID_Google";
    static constexpr const char* KEY_GAME_NAME = "CrossPromoGif_GameName";
    static constexpr const char* KEY_DESCRIPTION = "CrossPromoGif_Description";

    static CrossPromoGifLoader* Instance() { return _instance.Get(); }

    std::shared_ptr<CrossPromoGifData> gifData;
    std::string assignmentId;
    bool gifDataLoaded = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void FetchCompleted(engine::RemoteSettings::Origin origin);

private:
    void ApplySettings(const engine::RemoteSettings& settings);

    static inline engine::Ref<CrossPromoGifLoader> _instance;
    engine::RemoteSettings* _settings = nullptr;  // the client this loader listens to
    engine::Signal<engine::RemoteSettings::Origin>::Connection _fetchConnection = 0;
};

}  // namespace Kestrune
