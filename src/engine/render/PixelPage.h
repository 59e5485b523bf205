#pragma once

#include <filesystem>
#include <string>

struct SDL_Surface;

namespace engine {

// The file an atlas page is kept in: its RGBA pixels as they lie in memory,
// compressed with zstd. A page decodes in a few milliseconds where a PNG of
// the same pixels takes tens (inflate and unfiltering, row by row), and the
// files come out smaller too, sprite pages being mostly clear pixels.
//
//   "KPAGE001"           8 bytes
//   width, height        unsigned 32 bits each, little-endian
//   one zstd frame       width * height * 4 bytes of RGBA rows, top row first
namespace PixelPage {

constexpr const char* EXTENSION = ".page";

// Writes an RGBA32 surface; false with `error` naming the file when it cannot.
bool Write(const SDL_Surface& pixels, const std::filesystem::path& file, std::string& error);

// The RGBA32 surface the file holds (the caller frees it); null with `error`
// saying what is wrong with the file when it is not a whole page.
SDL_Surface* Read(const std::filesystem::path& file, std::string& error);

}  // namespace PixelPage
}  // namespace engine
