#pragma once

#include "engine/core/Behaviour.h"

namespace Kestrune {

// The VIP daily reward window: one token and one more level of the "VIP"
// group, once a day.
class UI_VIPRewardCanvas : public engine::Behaviour {
public:
    UI_VIPRewardCanvas() : engine::Behaviour(false) {}

    // The claim button; nothing happens when the reward is not due.
    void ClaimReward();
    // The window goes for good.
    void Close();
};

}  // namespace Kestrune
