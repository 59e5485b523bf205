#include "engine/text/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ot.h>
#include <hb.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/assets/ResourceStore.h"
#include "engine/assets/TypeBuilder.h"

namespace engine {

KESTRUNE_REGISTER_TYPE(Font, Asset) {}

namespace {

// One FreeType library for the process: faces are only ever used from the main thread.
FT_Library Library() {
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
        return lib;
    }();
    return library;
}

std::shared_ptr<Asset> LoadFontResource(const std::filesystem::path& file, const std::string& resourcePath,
                                        ResourceStore&, std::string& error) {
    auto font = Font::FromFile(file.string(), error);
    if (!font) {
        error = resourcePath + file.extension().string() + ": " + error;
        return nullptr;
    }
    font->SetName(file.stem().string());
    return font;
}

const bool registeredLoaders = [] {
    ResourceStore::RegisterLoader(".ttf", typeid(Font), &LoadFontResource);
    ResourceStore::RegisterLoader(".otf", typeid(Font), &LoadFontResource);
    return true;
}();

}  // namespace

Font::~Font() {
    if (_shaper) hb_font_destroy(_shaper);
    if (_face) FT_Done_Face(_face);
}

std::shared_ptr<Font> Font::FromFile(const std::string& file, std::string& error, int faceIndex) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "font file '" + file + "' does not exist";
        return nullptr;
    }
    // Read in one go: a character at a time took longer than shaping the menus' text.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    std::vector<uint8_t> bytes(in ? static_cast<size_t>(in.tellg()) : 0);
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in) {
        error = "font file '" + file + "' could not be read";
        return nullptr;
    }
    auto font = FromBytes(std::move(bytes), file, error, faceIndex);
    if (font) font->_file = file;
    return font;
}

std::shared_ptr<Font> Font::FromBytes(std::vector<uint8_t> bytes, const std::string& label,
                                      std::string& error, int faceIndex) {
    if (!Library()) {
        error = "FreeType could not start";
        return nullptr;
    }
    if (bytes.empty()) {
        error = "'" + label + "' is empty, not a font";
        return nullptr;
    }
    auto font = std::make_shared<Font>();
    font->_file = label;
    font->_bytes = std::move(bytes);
    const FT_Error status = FT_New_Memory_Face(
        Library(), font->_bytes.data(), static_cast<FT_Long>(font->_bytes.size()), faceIndex, &font->_face);
    if (status != 0 || !font->_face) {
        font->_face = nullptr;
        error = "'" + label + "' is not a font FreeType can read (" +
                (FT_Error_String(status) ? FT_Error_String(status) : "error " + std::to_string(status)) + ")";
        return nullptr;
    }
    if (!FT_IS_SCALABLE(font->_face) || font->_face->units_per_EM == 0) {
        error = "'" + label + "' has no scalable outlines";
        return nullptr;
    }
    // HarfBuzz reads the same bytes; the blob does not copy them and the font outlives it.
    hb_blob_t* blob =
        hb_blob_create(reinterpret_cast<const char*>(font->_bytes.data()),
                       static_cast<unsigned>(font->_bytes.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* face = hb_face_create(blob, static_cast<unsigned>(faceIndex));
    font->_shaper = hb_font_create(face);
    hb_face_destroy(face);
    hb_blob_destroy(blob);

    const float units = static_cast<float>(font->_face->units_per_EM);
    hb_font_set_scale(font->_shaper, static_cast<int>(units), static_cast<int>(units));
    hb_font_extents_t extents{};
    if (hb_font_get_h_extents(font->_shaper, &extents)) {
        font->_ascender = extents.ascender / units;
        font->_descender = extents.descender / units;
        font->_lineGap = extents.line_gap / units;
    } else {
        font->_ascender = font->_face->ascender / units;
        font->_descender = font->_face->descender / units;
    }
    return font;
}

std::string Font::FamilyName() const {
    if (!_face) return {};
    std::string name = _face->family_name ? _face->family_name : "";
    if (_face->style_name) name += std::string(" ") + _face->style_name;
    return name;
}

bool Font::HasGlyph(char32_t codePoint) const {
    return _face && FT_Get_Char_Index(_face, codePoint) != 0;
}

}  // namespace engine
