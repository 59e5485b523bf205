#pragma once

#include <filesystem>
#include <string>

namespace engine {

// The largest image the game decodes: a few bytes of header can promise
// gigabytes of pixels, so the size is read and checked before decoding.
constexpr int MAX_IMAGE_SIDE = 8192;
constexpr double MAX_IMAGE_PIXELS = 4096.0 * 4096.0;

// False, with `error` saying why, when the PNG or SVG at `file` declares a
// size above the limits (or a PNG header is cut short). Sizes it cannot read
// from the header are left for the decoder to judge.
bool ImageSizeWithinLimits(const std::filesystem::path& file, std::string& error);

}  // namespace engine
