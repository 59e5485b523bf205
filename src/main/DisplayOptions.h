#pragma once

#include <optional>
#include <string>

#include "engine/platform/Screen.h"
#include "main/Command.h"

namespace kestrune::cli {

// The display a command runs on: `--size WxH` (output pixels of the window
// or the headless image) and `--safe-area T,R,B,L` (insets in output pixels,
// as a phone's notch and home bar would take them) and `--fullscreen`.
struct DisplayOptions {
    std::optional<int> width, height;
    std::optional<engine::ScreenInsets> safeArea;
    bool fullScreen = false;

    // Reads both options from `reader`; false with `error` naming the option
    // and the value when one is malformed.
    bool Read(ArgReader& reader, std::string& error);
    // Sets the window size given (an ApplicationConfig's windowWidth and
    // windowHeight), the screen's safe-area insets and full screen.
    void Apply(int& windowWidth, int& windowHeight) const;
};

}  // namespace kestrune::cli
