#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Texture;

// An animated GIF decoded into whole frames, each the full picture as it
// shows at that moment: disposal (keep, clear to transparent, restore the
// previous picture) and transparent pixels already applied. Pure data, so
// decoding can run off the main thread; MakeTextures turns it into pictures.
struct GifAnimation {
    struct Frame {
        std::vector<uint8_t> rgba;  // width * height * 4, rows from the top
        float delay = 0.1f;         // seconds this frame stays up
    };

    int width = 0, height = 0;  // pixels
    // Times the animation repeats after its first play; -1 forever, 0 plays it once.
    int repeats = 0;
    std::vector<Frame> frames;

    static constexpr int MAX_SIDE = 2048;                   // pixels: a larger logical screen is refused
    static constexpr size_t MAX_DECODED_BYTES = 96u << 20;  // all frames together
    static constexpr float MIN_DELAY = 0.02f;               // seconds; shorter delays play at DEFAULT_DELAY
    static constexpr float DEFAULT_DELAY = 0.1f;            // as browsers do

    // The animation in `bytes`, or false with `error` saying what is wrong
    // ("not a GIF file", "frame 3 lies outside the picture" ...).
    static bool Decode(std::string_view bytes, GifAnimation& out, std::string& error);

    // One texture per frame (main thread).
    std::vector<std::shared_ptr<Texture>> MakeTextures() const;
    float Duration() const;  // seconds of one play
};

}  // namespace engine
