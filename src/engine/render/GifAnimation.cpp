/*
 * Decodes a GIF held in memory into full RGBA pictures and copies those into textures. Decode lets
 * giflib unpack the file through ReadBytes, then paints the frames in order onto one canvas and
 * stores a copy of it after each. The canvas carries over between frames, so the order of
 * disposal, snapshot and painting inside the loop matters. MakeTextures needs only the finished
 * frames, not giflib.
 */
#include "engine/render/GifAnimation.h"

#include <SDL2/SDL.h>
#include <gif_lib.h>

#include <algorithm>
#include <cstring>

#include "engine/render/Texture.h"

namespace engine {
namespace {

// A read position over bytes the caller owns. `at` never passes bytes.size(), which keeps the
// subtraction in ReadBytes from wrapping round.
struct Reader {
    std::string_view bytes;
    size_t at = 0;
};

// Input callback for giflib: copies what is left, up to `wanted`, and returns the number copied.
// With 10 bytes, `at` at 8 and 5 wanted, it returns 2; the short count is how giflib learns that
// the data has ended.
int ReadBytes(GifFileType* gif, GifByteType* out, int wanted) {
    auto* reader = static_cast<Reader*>(gif->UserData);
    const size_t n = std::min(static_cast<size_t>(std::max(wanted, 0)), reader->bytes.size() - reader->at);
    std::memcpy(out, reader->bytes.data() + reader->at, n);
    reader->at += n;
    return static_cast<int>(n);
}

// Lets the unique_ptr in Decode close the file on every return path, the early failures included.
struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

// The NETSCAPE2.0 block's repeat count: 0 in the file means forever.
int RepeatsOf(const GifFileType* gif) {
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        // The count sits in the block after the application block, so neighbours are checked as a
        // pair.
        for (int b = 0; b + 1 < image.ExtensionBlockCount; ++b) {
            const ExtensionBlock& app = image.ExtensionBlocks[b];
            const ExtensionBlock& data = image.ExtensionBlocks[b + 1];
            if (app.Function != APPLICATION_EXT_FUNC_CODE || app.ByteCount != 11 ||
                std::memcmp(app.Bytes, "NETSCAPE2.0", 11) != 0)
                continue;
            if (data.ByteCount >= 3 && data.Bytes[0] == 1) {
                // Low byte first: bytes 44 and 1 give 44 + 256 = 300 repeats.
                const int count = data.Bytes[1] | (data.Bytes[2] << 8);
                return count == 0 ? -1 : count;
            }
        }
    }
    return 0;
}

}  // namespace

bool GifAnimation::Decode(std::string_view bytes, GifAnimation& out, std::string& error) {
    // Drops what an earlier decode left. A failure inside the frame loop leaves the size and the
    // frames decoded so far in `out`, so callers must go by the return value.
    out = {};
    if (bytes.size() < 6 || (bytes.substr(0, 6) != "GIF87a" && bytes.substr(0, 6) != "GIF89a")) {
        error = "not a GIF file";
        return false;
    }
    Reader reader{bytes};
    int code = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&reader, ReadBytes, &code));
    if (!gif) {
        error = std::string("cannot read the GIF header: ") + GifErrorString(code);
        return false;
    }
    // The screen size is known once the header is read, so a picture too large is refused before
    // its frames are unpacked.
    const int width = gif->SWidth, height = gif->SHeight;
    if (width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE) {
        error = "a picture of " + std::to_string(width) + "x" + std::to_string(height) + " pixels (at most " +
                std::to_string(MAX_SIDE) + " a side)";
        return false;
    }
    if (DGifSlurp(gif.get()) != GIF_OK) {
        error = std::string("damaged GIF data: ") + GifErrorString(gif->Error);
        return false;
    }
    if (gif->ImageCount <= 0) {
        error = "the GIF has no frames";
        return false;
    }
    // At 2048x2048 a frame takes 16 MiB, so the 96 MiB limit admits six such frames and refuses a
    // seventh.
    const size_t frameBytes = static_cast<size_t>(width) * height * 4;
    if (frameBytes * gif->ImageCount > MAX_DECODED_BYTES) {
        error = std::to_string(gif->ImageCount) + " frames of " + std::to_string(width) + "x" +
                std::to_string(height) + " are too large to play";
        return false;
    }

    out.width = width;
    out.height = height;
    out.repeats = RepeatsOf(gif.get());
    std::vector<uint8_t> canvas(frameBytes, 0), saved;
    int pendingDisposal = DISPOSAL_UNSPECIFIED;
    GifImageDesc pendingRect{};

    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        const GifImageDesc& d = image.ImageDesc;
        // The canvas is indexed without further checks, both when painting this frame and when
        // clearing its rectangle for the next one, so the rectangle must lie inside the picture.
        if (d.Left < 0 || d.Top < 0 || d.Width <= 0 || d.Height <= 0 || d.Left + d.Width > width ||
            d.Top + d.Height > height) {
            error = "frame " + std::to_string(i + 1) + " lies outside the picture";
            return false;
        }
        // A frame's own colour table takes the place of the shared one.
        const ColorMapObject* colours = d.ColorMap ? d.ColorMap : gif->SColorMap;
        if (!colours || !image.RasterBits) {
            error = "frame " + std::to_string(i + 1) + " has no colour table";
            return false;
        }
        // A frame with no graphics control block plays with these values: it stays in place, has
        // no transparent colour, and its zero delay becomes DEFAULT_DELAY.
        GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
        DGifSavedExtensionToGCB(gif.get(), i, &control);

        // What the previous frame asked to leave behind.
        if (pendingDisposal == DISPOSE_BACKGROUND) {
            for (int y = pendingRect.Top; y < pendingRect.Top + pendingRect.Height; ++y)
                std::memset(&canvas[(static_cast<size_t>(y) * width + pendingRect.Left) * 4], 0,
                            static_cast<size_t>(pendingRect.Width) * 4);
        } else if (pendingDisposal == DISPOSE_PREVIOUS && !saved.empty()) {
            canvas = saved;
        }
        // Taken after the previous frame's disposal and before this one is painted, so it holds
        // exactly the picture to return to.
        if (control.DisposalMode == DISPOSE_PREVIOUS) saved = canvas;

        for (int y = 0; y < d.Height; ++y) {
            for (int x = 0; x < d.Width; ++x) {
                const int index = image.RasterBits[static_cast<size_t>(y) * d.Width + x];
                // Skipped pixels keep what the canvas already shows. NO_TRANSPARENT_COLOR is
                // negative and so matches no index; an index past the end of the table is skipped
                // as well.
                if (index == control.TransparentColor || index >= colours->ColorCount) continue;
                const GifColorType& c = colours->Colors[index];
                uint8_t* p = &canvas[(static_cast<size_t>(d.Top + y) * width + d.Left + x) * 4];
                p[0] = c.Red;
                p[1] = c.Green;
                p[2] = c.Blue;
                p[3] = 255;
            }
        }
        // The file counts in hundredths of a second: 5 gives 0.05 and is kept, while 0 or 1 falls
        // below MIN_DELAY and plays at 0.1.
        const float delay = control.DelayTime / 100.0f;
        out.frames.push_back({canvas, delay < MIN_DELAY ? DEFAULT_DELAY : delay});
        pendingDisposal = control.DisposalMode;
        pendingRect = d;
    }
    return true;
}

std::vector<std::shared_ptr<Texture>> GifAnimation::MakeTextures() const {
    std::vector<std::shared_ptr<Texture>> textures;
    textures.reserve(frames.size());
    for (const Frame& frame : frames) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        if (surface) {
            // Copied row by row because the surface's pitch may be wider than width * 4 bytes.
            for (int y = 0; y < height; ++y)
                std::memcpy(static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
                            &frame.rgba[static_cast<size_t>(y) * width * 4], static_cast<size_t>(width) * 4);
        }
        // Runs even when the surface could not be made, so texture i still belongs to frame i.
        textures.push_back(std::make_shared<Texture>(surface));
    }
    return textures;
}

float GifAnimation::Duration() const {
    float total = 0;
    for (const Frame& frame : frames) total += frame.delay;
    return total;
}

}  // namespace engine
