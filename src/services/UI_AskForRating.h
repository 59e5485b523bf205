#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace Kestrune {

// The rating popup the win screen opens once: "Rate now" opens this game's
// store page in the browser, "Not now" just closes it. Either way it goes.
class UI_AskForRating : public engine::Behaviour {
public:
    UI_AskForRating() : engine::Behaviour(false) {}

    std::string AndroidRatingURL;  // this game's store page

    void OpenRateURL();
    void Close();
};

}  // namespace Kestrune
