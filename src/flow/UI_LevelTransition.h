#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/platform/Easing.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace Kestrune {

class LevelGroupType;
class LevelGroupTypeEvent;

// The wipe between the menus and a level: a shape scaled down until it
// covers the screen, held closed while the change behind it happens, then
// scaled up until the screen shows through again. While it closes, a
// blocking image keeps taps from reaching what lies under it.
//
// Open -> closing (blocking) -> closed (the change at the middle of
// `fullyClosedDelay`) -> opening -> open. A second request while one runs
// starts a second routine; the shape follows whichever animation wrote last.
class UI_LevelTransition : public engine::Behaviour {
public:
    UI_LevelTransition() : engine::Behaviour(false) {}

    float closedScale = 0.0f;
    float openScale = 10.0f;
    float openDuration = 1.0f;        // seconds of the opening after a level or level-select change
    float openToMainDuration = 0.6f;  // seconds of the opening on the return to the main menu
    float closeDuration = 1.0f;       // seconds of the closing
    float fullyClosedDelay = 0.2f;    // seconds closed; the change happens at its middle
    engine::Ref<engine::RectTransform> scaleRectTransform;
    engine::EaseType openAnimationCurve = engine::EaseType::QuadIn;
    engine::EaseType closeAnimationCurve = engine::EaseType::QuadOut;
    std::shared_ptr<LevelGroupTypeEvent> goToCurrentLevelEvent;
    std::shared_ptr<LevelGroupTypeEvent> goToSelectedLevelEvent;
    std::shared_ptr<LevelGroupTypeEvent> overrideCurrentLevelToGoToLevelSelect;
    engine::Ref<engine::GameObject> blockingImage;

    void PlayOpenTransition();
    void PlayCloseTransition();
    void PlayCloseThenOpenCurrentLevelTransition(std::shared_ptr<LevelGroupType> levelGroupType);
    void PlayCloseThenOpenSelectedLevelTransition(std::shared_ptr<LevelGroupType> levelGroupType);
    void PlayCloseThenOpenToMainTransition();

    bool AnimationRunning() const { return _animationRunning; }
    // Closing or closed on a change (a level to load, the menus) that has not happened yet.
    bool ChangePending() const { return _changePending; }

    void Awake() override;
    void OnDisable() override { _changePending = false; }  // its routines stop with it

private:
    engine::Routine StartTransition(float startScale, float endScale, float duration, engine::EaseType curve);
    engine::Routine DoPlayCloseThenOpenLevelTransition(std::shared_ptr<LevelGroupType> levelGroupType,
                                                       std::shared_ptr<LevelGroupTypeEvent> gotoLevelEvent);
    void SetScale(float scale);

    bool _animationRunning = false;
    bool _changePending = false;
};

}  // namespace Kestrune
