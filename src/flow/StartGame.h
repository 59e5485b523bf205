#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"

namespace engine {
struct AsyncOperation;
}

namespace Kestrune {

class WebPageSettings;

// The title and consent screen of the start scene: the play control loads the
// scene "Game" in the background while a bar fills with the load's progress;
// the links open the publisher's pages in the system browser.
class StartGame : public engine::Behaviour {
public:
    std::shared_ptr<WebPageSettings> webPages;
    engine::Ref<engine::Image> progressFill;       // a Filled image; its fill follows the load
    engine::Ref<engine::GameObject> loadingPanel;  // shown from the tap until the scene replaces this one
    engine::Ref<engine::GameObject>
        playControl;  // hidden while loading, so a second tap cannot start another

    void Start() override;

    void LoadGame();
    void OpenPrivacyPolicy();
    void OpenTOS();
    void OpenHowToLimitAdTracking();

    bool IsLoading() const { return _load != nullptr; }

private:
    engine::Routine DoLoadGame();
    void ShowLoading(bool loading);

    std::shared_ptr<engine::AsyncOperation> _load;
};

}  // namespace Kestrune
