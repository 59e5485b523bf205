/*
 * Connects the reward window to the progression code: a claim goes to the live GameSettings, if
 * one exists, and closing destroys the whole game object, not just this behaviour.
 */
#include "menus/UI_VIPRewardCanvas.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "progression/GameSettings.h"

namespace Kestrune {

void UI_VIPRewardCanvas::ClaimReward() {
    if (GameSettings* settings = GameSettings::Instance()) settings->ClaimVIPReward();
}

void UI_VIPRewardCanvas::Close() {
    engine::GameObject::Destroy(gameObject());
}

KESTRUNE_REGISTER_TYPE(UI_VIPRewardCanvas, engine::Behaviour) {
    type.Method("ClaimReward", &UI_VIPRewardCanvas::ClaimReward).Method("Close", &UI_VIPRewardCanvas::Close);
}

}  // namespace Kestrune
