#pragma once

#include <string>

namespace Kestrune {

// One line of a play-through script, checked and ready to run.
struct ScriptStep {
    enum class Kind {
        Tap,          // the top-most visible control whose label reads `text`
        TapPath,      // the object at path `text` ("Canvas/Menu/Play"), tapped at its centre
        Shoot,        // aim at `number` degrees (0 right, counter-clockwise) and fire
        Wait,         // `number` seconds of the game's clock
        KeyBack,      // the back key, pressed and released
        Expect,       // some visible label reads `text`
        ExpectLevel,  // the level in play is `text` ("Graveyard/L01")
        Screenshot,   // the frame saved as <screenshots>/`text`.png
        Tokens,       // the player's token balance set to `number` and saved (a reward's worth, for set-up)
    };

    Kind kind = Kind::Wait;
    std::string text;
    float number = 0;
    int line = 0;        // from 1
    std::string source;  // the line as written, without its end-of-line
};

}  // namespace Kestrune
