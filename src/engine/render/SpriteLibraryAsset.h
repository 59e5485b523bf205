#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/render/Sprite.h"

namespace engine {

struct SpriteLibraryEntry {
    std::string label;
    std::shared_ptr<Sprite> sprite;
};

struct SpriteCategory {
    std::string name;
    std::vector<SpriteLibraryEntry> entries;
};

// Sprites by category and label: one category per body part, one label per
// skin. Swapping the library swaps every part at once.
//   {"type": "SpriteLibraryAsset", "categories": [{"name": "Head", "entries": [
//       {"label": "Zombie1", "sprite": "@Sprites/Demo/Head1"}]}]}
class SpriteLibraryAsset : public Asset {
public:
    std::vector<SpriteCategory> categories;

    // Null when the category or the label is missing.
    std::shared_ptr<Sprite> GetSprite(std::string_view category, std::string_view label) const;
    std::vector<std::string> GetCategoryNames() const;
    std::vector<std::string> GetLabels(std::string_view category) const;
};

}  // namespace engine
