/*
 * Orders the faces to try for a text and picks the first one that has a given character. Faces
 * builds the list from the matching language overrides, longest tag first, followed by the chain's
 * general faces; FaceFor walks it. The list holds raw pointers owned by the chain, so it must not
 * outlive the chain's entries.
 */
#include "engine/text/FontChain.h"

#include <algorithm>
#include <cctype>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Log.h"

namespace engine {

KESTRUNE_REGISTER_TYPE(FontChainLanguage, void) {
    type.Field("language", &FontChainLanguage::language)
        .Field("regular", &FontChainLanguage::regular)
        .Field("bold", &FontChainLanguage::bold);
}

KESTRUNE_REGISTER_TYPE(FontChain, Asset) {
    type.Field("regular", &FontChain::regular)
        .Field("bold", &FontChain::bold)
        .Field("languages", &FontChain::languages);
}

namespace {

void Append(const std::vector<std::shared_ptr<Font>>& faces, std::vector<const Font*>& out) {
    for (const auto& f : faces) {
        // Null entries are skipped, and a face listed twice keeps its first, higher-priority
        // place.
        if (f && std::find(out.begin(), out.end(), f.get()) == out.end()) out.push_back(f.get());
    }
}

}  // namespace

bool FontChain::LanguageMatches(std::string_view range, std::string_view tag) {
    if (range.empty() || range.size() > tag.size()) return false;
    for (size_t i = 0; i < range.size(); ++i) {
        const char a = static_cast<char>(std::tolower(static_cast<unsigned char>(range[i])));
        char b = static_cast<char>(std::tolower(static_cast<unsigned char>(tag[i])));
        // Only the tag is normalised, so ranges in a chain are written with hyphens.
        if (b == '_') b = '-';  // "zh_TW" as some platforms report it
        if (a != b) return false;
    }
    // The match must end at a subtag boundary: "zh" matches "zh-TW" but not "zho".
    return tag.size() == range.size() || tag[range.size()] == '-' || tag[range.size()] == '_';
}

void FontChain::Faces(bool isBold, std::string_view language, std::vector<const Font*>& out) const {
    out.clear();
    // The most specific override first: "zh-TW" before "zh".
    size_t longest = 0;
    for (const auto& entry : languages) longest = std::max(longest, entry.language.size());
    // For bold "zh-TW" text the order is zh-TW bold, zh-TW regular, zh bold, zh regular, then the
    // general bold and regular faces. Entries of equal length keep their listed order, and one
    // with an empty language is never used.
    for (size_t length = longest; length > 0; --length) {
        for (const auto& entry : languages) {
            if (entry.language.size() != length || !LanguageMatches(entry.language, language)) continue;
            if (isBold) Append(entry.bold, out);
            Append(entry.regular, out);
        }
    }
    if (isBold) Append(bold, out);
    Append(regular, out);
}

const Font* FontChain::FaceFor(char32_t codePoint, bool isBold, std::string_view language) const {
    std::vector<const Font*> faces;
    Faces(isBold, language, faces);
    for (const Font* f : faces) {
        // HasGlyph may read the font file on the spot, so stopping at the first hit leaves later
        // faces unopened.
        if (f->HasGlyph(codePoint)) return f;
    }
    if (isBold) return FaceFor(codePoint, false, language);
    return nullptr;
}

void FontChain::OnAfterLoad() {
    if (regular.empty()) Log::Warning(ResourcePath() + ": the font chain lists no regular face");
}

}  // namespace engine
