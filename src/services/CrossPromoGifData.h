#pragma once

#include <string>

#include "engine/assets/Asset.h"

namespace Kestrune {

// What the cross-promotion banner shows: another game of ours, its store ids,
// its animated banner and two lines of text. The asset's own values stand
// until remote settings replace them.
class CrossPromoGifData : public engine::Asset {
public:
    std::string appID_IOS;      // App Store id of the promoted game
    std::string appID_Android;  // its package id, which opens its store page here
    bool showGif = false;       // show the banner at all
    std::string gifURL;         // http(s) address, or a resource path of a shipped GIF
    std::string gameName = "Kestrune";
    std::string desciption = "Download Now";  // the line under the name
};

}  // namespace Kestrune
