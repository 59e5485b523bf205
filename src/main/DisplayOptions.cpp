/*
 * Parses the display options into optional fields, then applies only what was given. Read fills
 * the struct and checks ranges without touching the screen; Apply later writes the window size
 * into the caller's variables and passes the rest to engine::Screen.
 */
#include "main/DisplayOptions.h"

#include <charconv>
#include <vector>

namespace kestrune::cli {

namespace {

// Splits `text` at `separator` into whole numbers at or above `least`.
bool ParseNumbers(const std::string& text, char separator, size_t count, int least, std::vector<int>& out) {
    out.clear();
    const char* p = text.data();
    const char* end = p + text.size();
    while (true) {
        int value = 0;
        auto [next, ec] = std::from_chars(p, end, value);
        // An empty piece is an error for from_chars, so "800x" fails on its second round, as does
        // a number too large for int.
        if (ec != std::errc() || value < least) return false;
        out.push_back(value);
        if (next == end) break;
        if (*next != separator) return false;
        p = next + 1;
    }
    // The count is checked last: "800x600" gives 800 and 600 and passes for a count of 2, while
    // "800x600x2" gives three and fails.
    return out.size() == count;
}

// Far above any screen, well inside what SDL and the software renderer take.
constexpr int MAX_SIDE = 16384;

}  // namespace

bool DisplayOptions::Read(ArgReader& reader, std::string& error) {
    std::string size, insets;
    std::vector<int> n;
    fullScreen = reader.Flag("--fullscreen");
    if (reader.Value("--size", size)) {
        if (!ParseNumbers(size, 'x', 2, 1, n) || n[0] > MAX_SIDE || n[1] > MAX_SIDE) {
            error = "--size needs WIDTHxHEIGHT in pixels, each 1 to " + std::to_string(MAX_SIDE) + ", not '" +
                    size + "'";
            return false;
        }
        // Width and height are set together, so either both are present or neither is.
        width = n[0];
        height = n[1];
    }
    if (reader.Value("--safe-area", insets)) {
        if (!ParseNumbers(insets, ',', 4, 0, n)) {
            error =
                "--safe-area needs TOP,RIGHT,BOTTOM,LEFT insets in pixels (whole numbers, 0 or more), not '" +
                insets + "'";
            return false;
        }
        safeArea = engine::ScreenInsets{float(n[0]), float(n[1]), float(n[2]), float(n[3])};
    }
    return true;
}

void DisplayOptions::Apply(int& windowWidth, int& windowHeight) const {
    // Without --size the caller's own defaults stay in place.
    if (width) windowWidth = *width;
    if (height) windowHeight = *height;
    if (safeArea) engine::Screen::SetSafeAreaInsets(*safeArea);
    if (fullScreen) engine::Screen::SetFullScreen(true);
}

}  // namespace kestrune::cli
