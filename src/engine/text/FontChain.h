#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/text/Font.h"

namespace engine {

// Faces that go before the chain's own for one language: Japanese text wants
// the Japanese forms of the ideographs that Chinese and Korean faces share.
struct FontChainLanguage {
    std::string language;  // BCP 47 tag: "ja" also matches "ja-JP"; "zh-TW" only Traditional Chinese
    std::vector<std::shared_ptr<Font>> regular;
    std::vector<std::shared_ptr<Font>> bold;
};

// An ordered fallback list of faces: each character is set in the first face
// that has it. A data asset, type "FontChain":
//
//   {"type": "FontChain",
//    "regular": ["@Fonts/NotoSans-Regular", "@Fonts/NotoSansArabic-Regular"],
//    "bold": ["@Fonts/NotoSans-Bold", "@Fonts/NotoSansArabic-Bold"],
//    "languages": [{"language": "ja", "regular": ["@Fonts/NotoSansCJKjp-Regular"]}]}
class FontChain : public Asset {
public:
    std::vector<std::shared_ptr<Font>> regular;
    // Bold faces in the same spirit; where the list has no face for a
    // character the regular list is tried next, so a script without a bold
    // cut still shows.
    std::vector<std::shared_ptr<Font>> bold;
    std::vector<FontChainLanguage> languages;

    // The faces to try, in order, for text in `language` (empty: none in
    // particular). Written into `out` (cleared first), no face twice.
    void Faces(bool isBold, std::string_view language, std::vector<const Font*>& out) const;

    // The face a lone `codePoint` is set in: the first of Faces that has it; null when none has.
    const Font* FaceFor(char32_t codePoint, bool isBold = false, std::string_view language = {}) const;

    // Does `tag` ("zh-Hant-TW") fall under `range` ("zh-Hant")? Case does not matter.
    static bool LanguageMatches(std::string_view range, std::string_view tag);

    void OnAfterLoad() override;
};

}  // namespace engine
