/*
 * Converts an atlas index to and from JSON and computes the fingerprint that ties each packed
 * image to its SVG. FromJson checks everything it reads, so that after it succeeds page numbers
 * and rects can be used without further range checks. Pages are read before images because
 * ReadImage tests each rect against the page it names. ToJson writes the same layout that FromJson
 * accepts.
 */
#include "engine/render/SpriteAtlasIndex.h"

#include <cinttypes>
#include <cstdio>
#include <filesystem>

#include <nlohmann/json.hpp>

namespace engine {

using nlohmann::json;

namespace {

// The outputs may already be overwritten when this returns false, so callers must drop them.
bool ReadSize(const json& j, int& width, int& height) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number_integer() || !j[1].is_number_integer())
        return false;
    width = j[0].get<int>();
    height = j[1].get<int>();
    return width > 0 && height > 0;
}

bool ReadImage(const json& j, const std::vector<SpriteAtlasIndex::Page>& pages,
               SpriteAtlasIndex::Image& out) {
    if (!j.is_object() || !j.contains("page") || !j["page"].is_number_integer()) return false;
    out.page = j["page"].get<int>();
    if (out.page < 0 || out.page >= static_cast<int>(pages.size())) return false;
    // A missing key becomes a null value, which the array test rejects; indexing a const object
    // with an absent key is not allowed.
    const json& r = j.contains("rect") ? j["rect"] : json();
    if (!r.is_array() || r.size() != 4) return false;
    for (const json& v : r) {
        if (!v.is_number_integer() || v.get<int>() < 0) return false;
    }
    out.rect = {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
    const SpriteAtlasIndex::Page& page = pages[out.page];
    // The rect may touch the page's far edge but not pass it: on a page 128 wide, x 2 with width
    // 126 fits and 127 does not.
    if (out.rect.width <= 0 || out.rect.height <= 0 || out.rect.x + out.rect.width > page.width ||
        out.rect.y + out.rect.height > page.height)
        return false;
    if (!ReadSize(j.contains("size") ? j["size"] : json(), out.width, out.height)) return false;
    if (!j.contains("bytes") || !j["bytes"].is_number_unsigned()) return false;
    out.bytes = j["bytes"].get<uint64_t>();
    const std::string hash = j.contains("hash") && j["hash"].is_string() ? j["hash"].get<std::string>() : "";
    // ToJson pads to 16 digits, so any other length is refused before parsing.
    return hash.size() == 16 && std::sscanf(hash.c_str(), "%16" SCNx64, &out.hash) == 1;
}

}  // namespace

// The multiplication wraps modulo 2 to the 64th. Built indexes store the result, so changing a
// constant or the order of the two steps makes every stored hash stop matching until the atlases
// are rebuilt.
uint64_t SpriteAtlasIndex::Hash(std::string_view bytes) {
    uint64_t h = 14695981039346656037ull;
    // Unsigned, so that bytes above 127 are not sign-extended into the upper bits.
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string SpriteAtlasIndex::ToJson() const {
    json out;
    out["density"] = density;
    // Set explicitly, as is the images table below, so an empty list is written as an empty array
    // and not as null, which FromJson would refuse.
    out["pages"] = json::array();
    for (const Page& p : pages) out["pages"].push_back({{"file", p.file}, {"size", {p.width, p.height}}});
    out["images"] = json::object();
    for (const auto& [name, image] : images) {
        // Sixteen digits and the terminator; a hash of 255 is written as 00000000000000ff.
        char hash[17];
        std::snprintf(hash, sizeof hash, "%016" PRIx64, image.hash);
        out["images"][name] = {
            {"page", image.page},
            {"rect", {int(image.rect.x), int(image.rect.y), int(image.rect.width), int(image.rect.height)}},
            {"size", {image.width, image.height}},
            {"bytes", image.bytes},
            {"hash", hash}};
    }
    return out.dump(1);
}

// Fields are replaced as they are read, so a false return can leave the index partly filled; the
// atlas loader discards it then.
bool SpriteAtlasIndex::FromJson(const json& j, std::string& error) {
    if (!j.is_object()) {
        error = "not an atlas index (expected a JSON object)";
        return false;
    }
    if (!j.contains("density") || !j["density"].is_number_integer() || j["density"].get<int>() < 1) {
        error = "no density of 1 or more";
        return false;
    }
    density = j["density"].get<int>();
    if (!j.contains("pages") || !j["pages"].is_array()) {
        error = "no list of pages";
        return false;
    }
    pages.clear();
    for (const json& p : j["pages"]) {
        Page page;
        if (!p.is_object() || !p.contains("file") || !p["file"].is_string() ||
            !ReadSize(p.contains("size") ? p["size"] : json(), page.width, page.height)) {
            // Counts the pages accepted so far, which is the zero-based position of the faulty
            // one.
            error = "page " + std::to_string(pages.size()) + " needs a file and a size";
            return false;
        }
        page.file = p["file"].get<std::string>();
        // A page lies beside its index: a name that climbs out of the folder is not one.
        const std::filesystem::path name(page.file);
        // A name with a directory part differs from its own last component: "a/b.page" against
        // "b.page". The dot names equal theirs, so they are tested separately.
        if (page.file.empty() || name.filename() != name || page.file == "." || page.file == "..") {
            error = "page file '" + page.file + "' is not a plain file name";
            return false;
        }
        pages.push_back(std::move(page));
    }
    if (!j.contains("images") || !j["images"].is_object()) {
        error = "no table of images";
        return false;
    }
    images.clear();
    for (const auto& [name, value] : j["images"].items()) {
        Image image;
        if (!ReadImage(value, pages, image)) {
            error = "image '" + name + "' needs a page, a rect on it, a size, bytes and a hash";
            return false;
        }
        images.emplace(name, image);
    }
    return true;
}

}  // namespace engine
