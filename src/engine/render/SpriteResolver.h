#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

class SpriteLibrary;
class SpriteLibraryAsset;
class SpriteRenderer;

// Shows the sprite of `category` and `label` from the nearest SpriteLibrary
// at or above its object on the SpriteRenderer of its object.
//
// In a simulating world a change picked up by LateUpdate (a new library, a
// move under another one, a field set directly) waits for as long as nobody
// watches the renderer's visibility: a sprite shows, and only its bounds
// could ever reach the game, through a visibility signal.
class SpriteResolver : public Behaviour {
public:
    std::string category;
    std::string label;

    void SetCategoryAndLabel(std::string newCategory, std::string newLabel);
    const std::string& GetCategory() const { return category; }
    const std::string& GetLabel() const { return label; }
    // Applies the sprite now; false when the library has no such entry.
    bool ResolveSpriteToSpriteRenderer();

    void OnEnable() override;
    void LateUpdate() override;

private:
    // The nearest library above, searched again only when the hierarchy
    // changed or the library went: the walk up is the costly part.
    SpriteLibrary* FindLibrary();

    SpriteLibrary* _library = nullptr;
    Ref<SpriteLibrary> _found;
    Ref<SpriteRenderer> _renderer;  // where the last resolve showed its sprite
    bool _searched = false;
    bool _foundOne = false;    // the last search found a library
    uint64_t _searchedAt = 0;  // HierarchyVersion() of the last search
    uint64_t _resolvedVersion = 0;
    const SpriteLibraryAsset* _resolvedAsset = nullptr;
    std::string _resolvedCategory, _resolvedLabel;
    bool _warned = false;
};

}  // namespace engine
