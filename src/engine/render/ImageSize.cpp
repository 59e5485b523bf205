/*
 * Reads the declared size of a PNG or SVG from the start of the file and compares it with the
 * image limits, without decoding pixels. ImageSizeWithinLimits picks the reader by file extension.
 * PngSize takes two integers from fixed places and fails on a bad header, while SvgSize searches
 * the root tag's text with Attribute and SvgLength. An SVG without a root tag in reach gives no
 * size and is let through.
 */
#include "engine/render/ImageSize.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string_view>

namespace engine {
namespace {

// Doubles hold any 32-bit PNG side exactly as well as fractional SVG lengths, and their product
// does not overflow as an int would.
struct Size {
    double width = 0;
    double height = 0;
};

std::optional<Size> PngSize(std::ifstream& in, std::string& error) {
    // Covers the 8-byte signature, the chunk length, the "IHDR" tag at 12, the width at 16 and the
    // height at 20.
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    if (in.gcount() != static_cast<std::streamsize>(sizeof header) ||
        std::string_view(reinterpret_cast<char*>(header + 12), 4) != "IHDR") {
        error = "not a PNG image (its header is damaged or cut short)";
        return std::nullopt;
    }
    // PNG stores integers high byte first: 00 00 02 80 is 2 * 256 + 128 = 640. The casts keep a
    // high first byte from being shifted into the sign bit of an int.
    auto big = [&](int at) {
        return static_cast<uint32_t>(header[at]) << 24 | static_cast<uint32_t>(header[at + 1]) << 16 |
               static_cast<uint32_t>(header[at + 2]) << 8 | header[at + 3];
    };
    return Size{static_cast<double>(big(16)), static_cast<double>(big(20))};
}

// An SVG length in pixels, as the rasteriser reads units (96 per inch).
std::optional<double> SvgLength(std::string_view text) {
    // strtod needs a terminated string, which a view into the tag is not; `end` points into this
    // copy.
    std::string number(text);
    char* end = nullptr;
    const double v = std::strtod(number.c_str(), &end);
    if (end == number.c_str()) return std::nullopt;
    const std::string_view unit(end);
    if (unit.empty() || unit == "px") return v;
    // An inch is 72 points or 96 pixels, so 12pt gives 16.
    if (unit == "pt") return v * 96.0 / 72.0;
    if (unit == "pc") return v * 16.0;
    if (unit == "mm") return v * 96.0 / 25.4;
    if (unit == "cm") return v * 96.0 / 2.54;
    if (unit == "in") return v * 96.0;
    if (unit == "em" || unit == "ex") return v * 16.0;
    return std::nullopt;  // percentages follow the view box
}

// Finds a quoted value whose name follows white space and is directly followed by '='. In `<svg
// stroke-width="2" width="64">` a search for width passes over the first match, which has '-'
// before it, and returns 64. The view points into `tag` and lives no longer than its text.
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        const bool starts = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\n' || tag[at - 1] == '\t' ||
                                       tag[at - 1] == '\r');
        size_t eq = at + name.size();
        if (!starts || eq >= tag.size() || tag[eq] != '=' || eq + 1 >= tag.size()) continue;
        const char quote = tag[eq + 1];
        if (quote != '"' && quote != '\'') continue;
        const size_t close = tag.find(quote, eq + 2);
        if (close == std::string_view::npos) return std::nullopt;
        return tag.substr(eq + 2, close - eq - 2);
    }
    return std::nullopt;
}

std::optional<Size> SvgSize(std::ifstream& in) {
    // The root element comes first; a few kilobytes reach it in any sane file.
    std::string head(16384, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    const size_t open = head.find("<svg");
    if (open == std::string::npos) return std::nullopt;
    const size_t close = head.find('>', open);
    const std::string_view tag =
        std::string_view(head).substr(open, close == std::string::npos ? std::string::npos : close - open);
    Size size;
    // The view box gives the size first, and a readable width or height then replaces its own
    // side. With viewBox "0 0 200 100" and width "100%", SvgLength returns nothing and the width
    // stays 200.
    if (auto box = Attribute(tag, "viewBox")) {
        std::string values(*box);
        for (char& c : values) c = c == ',' ? ' ' : c;
        double x = 0, y = 0;
        char* end = nullptr;
        // Each call leaves `end` after the number it read, so x and y are read only to step past
        // them. A missing number reads as 0 and leaves `end` where it was.
        x = std::strtod(values.c_str(), &end);
        y = std::strtod(end, &end);
        size.width = std::strtod(end, &end);
        size.height = std::strtod(end, &end);
        (void)x, (void)y;
    }
    if (auto w = Attribute(tag, "width")) size.width = SvgLength(*w).value_or(size.width);
    if (auto h = Attribute(tag, "height")) size.height = SvgLength(*h).value_or(size.height);
    return size;
}

}  // namespace

bool ImageSizeWithinLimits(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return false;
    }
    std::optional<Size> size;
    if (file.extension() == ".png") {
        size = PngSize(in, error);
        if (!size) return false;
    } else if (file.extension() == ".svg") {
        size = SvgSize(in);
    }
    // Other extensions also arrive here without a size and pass.
    if (!size) return true;
    // Written as a negated "fits" because comparisons with NaN, which strtod can produce, are
    // false and so count as too large. 8192x2048 is exactly the pixel limit and passes; 8192x4096
    // fits each side but not the total.
    const bool tooLarge = !(size->width <= MAX_IMAGE_SIDE && size->height <= MAX_IMAGE_SIDE &&
                            size->width * size->height <= MAX_IMAGE_PIXELS);
    if (tooLarge) {
        char text[96];
        std::snprintf(text, sizeof text, "%.0fx%.0f", size->width, size->height);
        error = std::string("declares ") + text + " pixels; images are at most " +
                std::to_string(MAX_IMAGE_SIDE) + " on a side and 4096x4096 in all";
        return false;
    }
    return true;
}

}  // namespace engine
