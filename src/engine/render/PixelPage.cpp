/*
 * Packs an RGBA surface into a short header and one zstd frame, and unpacks such a file into a new
 * surface. Write and Read share the header layout through the constants and the two 32-bit
 * helpers, so a change on one side needs its match on the other. Read checks the header, the size
 * limits and the frame's declared size before it allocates the surface.
 */
#include "engine/render/PixelPage.h"

#include <SDL2/SDL.h>
#include <zstd.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/render/ImageSize.h"

namespace engine::PixelPage {
namespace {

constexpr std::array<char, 8> MAGIC = {'K', 'P', 'A', 'G', 'E', '0', '0', '1'};
constexpr size_t HEADER_BYTES = MAGIC.size() + 8;
// The build pays for the level; decoding is as fast at any of them.
constexpr int COMPRESSION_LEVEL = 9;

// Stores the lowest byte first whatever the machine's own order: 258 becomes the bytes 2, 1, 0, 0.
// The caller must have sized `out` to hold four bytes from `at`.
void PutU32(std::vector<char>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

uint32_t GetU32(const std::vector<char>& in, size_t at) {
    uint32_t v = 0;
    // Without the cast to unsigned char, a byte of 0x80 or more would be sign-extended where char
    // is signed and set the bits above it.
    for (int i = 0; i < 4; ++i) v |= uint32_t(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return v;
}

}  // namespace

bool Write(const SDL_Surface& pixels, const std::filesystem::path& file, std::string& error) {
    if (pixels.format->format != SDL_PIXELFORMAT_RGBA32) {
        error = file.string() + ": a page is written from RGBA pixels only";
        return false;
    }
    const size_t rowBytes = static_cast<size_t>(pixels.w) * 4;
    std::vector<char> raw(rowBytes * pixels.h);
    // Goes row by row because a surface's pitch may be wider than its pixels, while the file holds
    // rows without padding.
    for (int y = 0; y < pixels.h; ++y)
        std::memcpy(raw.data() + y * rowBytes, static_cast<const char*>(pixels.pixels) + y * pixels.pitch,
                    rowBytes);
    // Sized for zstd's worst case, so even pixels that do not compress fit; the resize below cuts
    // off the unused tail.
    std::vector<char> out(HEADER_BYTES + ZSTD_compressBound(raw.size()));
    std::memcpy(out.data(), MAGIC.data(), MAGIC.size());
    PutU32(out, MAGIC.size(), static_cast<uint32_t>(pixels.w));
    PutU32(out, MAGIC.size() + 4, static_cast<uint32_t>(pixels.h));
    const size_t packed = ZSTD_compress(out.data() + HEADER_BYTES, out.size() - HEADER_BYTES, raw.data(),
                                        raw.size(), COMPRESSION_LEVEL);
    if (ZSTD_isError(packed)) {
        error = file.string() + ": cannot be compressed (" + ZSTD_getErrorName(packed) + ")";
        return false;
    }
    out.resize(HEADER_BYTES + packed);
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(out.data(), static_cast<std::streamsize>(out.size()));
    // The flush brings out errors still hidden in buffered data; a failed open or write has
    // already left the stream in a failed state, so this one test covers them too.
    if (!stream.flush()) {
        error = file.string() + ": cannot be written";
        return false;
    }
    return true;
}

SDL_Surface* Read(const std::filesystem::path& file, std::string& error) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        error = "cannot be read";
        return nullptr;
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (bytes.size() < HEADER_BYTES || std::memcmp(bytes.data(), MAGIC.data(), MAGIC.size()) != 0) {
        error = "is not an atlas page (no page header)";
        return nullptr;
    }
    const uint32_t width = GetU32(bytes, MAGIC.size()), height = GetU32(bytes, MAGIC.size() + 4);
    // Multiplying as double keeps the pixel count from wrapping round in 32 bits.
    if (width == 0 || height == 0 || width > uint32_t(MAX_IMAGE_SIDE) || height > uint32_t(MAX_IMAGE_SIDE) ||
        double(width) * height > MAX_IMAGE_PIXELS) {
        error = "declares " + std::to_string(width) + "x" + std::to_string(height) +
                " pixels, outside what a page may hold";
        return nullptr;
    }
    const size_t expected = size_t(width) * height * 4;
    const char* frame = bytes.data() + HEADER_BYTES;
    const size_t frameBytes = bytes.size() - HEADER_BYTES;
    // A 2x3 page must declare 24 bytes. For an unknown size or an unreadable frame header zstd
    // returns values at the very top of the 64-bit range, so those cases fail this comparison as
    // well.
    if (ZSTD_getFrameContentSize(frame, frameBytes) != expected) {
        error = "is damaged: its pixels do not fill " + std::to_string(width) + "x" + std::to_string(height);
        return nullptr;
    }
    // Held by a unique_ptr so the error returns below free it; release() hands it to the caller on
    // success.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, int(width), int(height), 32, SDL_PIXELFORMAT_RGBA32),
        &SDL_FreeSurface);
    if (!surface) {
        error = "no memory for its " + std::to_string(width) + "x" + std::to_string(height) + " pixels";
        return nullptr;
    }
    // A fresh RGBA32 surface has no row padding, so the frame decodes straight into it.
    if (surface->pitch != int(width) * 4) {
        error = "cannot be laid out in memory as its rows are";
        return nullptr;
    }
    const size_t decoded = ZSTD_decompress(surface->pixels, expected, frame, frameBytes);
    if (ZSTD_isError(decoded) || decoded != expected) {
        error = std::string("is damaged (") +
                (ZSTD_isError(decoded) ? ZSTD_getErrorName(decoded) : "cut short") + ")";
        return nullptr;
    }
    return surface.release();
}

}  // namespace engine::PixelPage
