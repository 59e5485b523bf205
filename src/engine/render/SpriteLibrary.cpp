/*
 * Finds sprites by category and label and shows the match on a SpriteRenderer. A resolver walks up
 * to the nearest library, the library passes the lookup to its asset, and the sprite is written
 * into the renderer on the resolver's own object. Each resolve records the library, its version,
 * its asset and both names; LateUpdate compares that record with the present state and resolves
 * again only on a difference. SetCategoryAndLabel on a live resolver does not wait for LateUpdate.
 */
#include "engine/render/SpriteLibrary.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/HierarchyVersion.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteResolver.h"

namespace engine {

KESTRUNE_REGISTER_TYPE(SpriteLibraryEntry, void) {
    type.Field("label", &SpriteLibraryEntry::label).Field("sprite", &SpriteLibraryEntry::sprite);
}
KESTRUNE_REGISTER_TYPE(SpriteCategory, void) {
    type.Field("name", &SpriteCategory::name).Field("entries", &SpriteCategory::entries);
}
KESTRUNE_REGISTER_TYPE(SpriteLibraryAsset, Asset) {
    type.Field("categories", &SpriteLibraryAsset::categories);
}
KESTRUNE_REGISTER_TYPE(SpriteLibrary, Behaviour) {
    type.Field("spriteLibraryAsset", &SpriteLibrary::spriteLibraryAsset);
}
KESTRUNE_REGISTER_TYPE(SpriteResolver, Behaviour) {
    type.Field("category", &SpriteResolver::category).Field("label", &SpriteResolver::label);
}

// Categories that share a name are searched one after another. The first entry with the label wins
// even if its sprite is null, so it hides later ones.
std::shared_ptr<Sprite> SpriteLibraryAsset::GetSprite(std::string_view category,
                                                      std::string_view label) const {
    for (const auto& c : categories) {
        if (c.name != category) continue;
        for (const auto& e : c.entries) {
            if (e.label == label) return e.sprite;
        }
    }
    return nullptr;
}

std::vector<std::string> SpriteLibraryAsset::GetCategoryNames() const {
    std::vector<std::string> out;
    for (const auto& c : categories) out.push_back(c.name);
    return out;
}

// Categories of the same name are joined and repeated labels kept; an unknown category gives an
// empty list.
std::vector<std::string> SpriteLibraryAsset::GetLabels(std::string_view category) const {
    std::vector<std::string> out;
    for (const auto& c : categories) {
        if (c.name != category) continue;
        for (const auto& e : c.entries) out.push_back(e.label);
    }
    return out;
}

void SpriteLibrary::SetLibrary(std::shared_ptr<SpriteLibraryAsset> library) {
    spriteLibraryAsset = std::move(library);
    // Raised even when the same asset is set again, so resolvers resolve once more, for instance
    // after its entries were edited in place.
    ++_version;
}

std::shared_ptr<Sprite> SpriteLibrary::GetSprite(std::string_view category, std::string_view label) const {
    return spriteLibraryAsset ? spriteLibraryAsset->GetSprite(category, label) : nullptr;
}

void SpriteResolver::SetCategoryAndLabel(std::string newCategory, std::string newLabel) {
    category = std::move(newCategory);
    label = std::move(newLabel);
    // Before the object is live only the fields change; OnEnable resolves them.
    if (IsLive()) ResolveSpriteToSpriteRenderer();
}

SpriteLibrary* SpriteResolver::FindLibrary() {
    // A library found but since destroyed is searched for again (another may stand above).
    const bool lost = _foundOne && _found == nullptr;
    // A search that found nothing is remembered too: _foundOne is then false, so the null _found
    // does not count as lost and the walk is not repeated every frame.
    if (!_searched || lost || _searchedAt != HierarchyVersion()) {
        _found = gameObject()->GetComponentInParent<SpriteLibrary>();
        _foundOne = _found != nullptr;
        _searched = true;
        _searchedAt = HierarchyVersion();
    }
    return _found.Get();
}

bool SpriteResolver::ResolveSpriteToSpriteRenderer() {
    // Forces a new walk even if the hierarchy version has not moved.
    _searched = false;
    _library = FindLibrary();
    // Recorded before the outcome is known, so a failed resolve is not retried each frame but
    // waits for a change.
    _resolvedCategory = category;
    _resolvedLabel = label;
    _resolvedVersion = _library ? _library->version() : 0;
    _resolvedAsset = _library ? _library->spriteLibraryAsset.get() : nullptr;
    auto* renderer = gameObject()->GetComponent<SpriteRenderer>();
    _renderer = Ref<SpriteRenderer>(renderer);
    auto sprite = _library ? _library->GetSprite(category, label) : nullptr;
    if (!sprite || !renderer) {
        // Warns once per run of failures, as only a success clears _warned. An empty category
        // counts as not set up and stays silent.
        if (!_warned && !category.empty()) {
            _warned = true;
            Log::Warning("SpriteResolver on '" + gameObject()->Name() + "': " +
                         (!renderer   ? std::string("no SpriteRenderer to show on")
                          : !_library ? std::string("no SpriteLibrary above it")
                                      : "no sprite '" + label + "' in category '" + category + "'"));
        }
        // The renderer keeps the sprite it had.
        return false;
    }
    _warned = false;
    renderer->sprite = std::move(sprite);
    return true;
}

void SpriteResolver::OnEnable() {
    ResolveSpriteToSpriteRenderer();
}

void SpriteResolver::LateUpdate() {
    if (World::Current()->Simulating()) {
        const SpriteRenderer* renderer = _renderer.Get();
        // The record is left as it was, so a change skipped here is still seen as one on a later
        // frame.
        if (renderer && !renderer->VisibilityWatched()) return;
    }
    SpriteLibrary* library = FindLibrary();
    // The library may have been given another asset by assignment, not only through SetLibrary.
    const bool libraryChanged =
        library != _library || (library && (library->version() != _resolvedVersion ||
                                            library->spriteLibraryAsset.get() != _resolvedAsset));
    if (libraryChanged || category != _resolvedCategory || label != _resolvedLabel) {
        ResolveSpriteToSpriteRenderer();
    }
}

}  // namespace engine
