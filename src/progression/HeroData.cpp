/*
 * Registers the hero's look fields by name, including the full sprite types that the header only
 * forward-declares.
 */
#include "progression/HeroData.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteLibraryAsset.h"

namespace Kestrune {

KESTRUNE_REGISTER_TYPE(HeroData, engine::Asset) {
    type.Field("spriteLibrary", &HeroData::spriteLibrary).Field("hand", &HeroData::hand);
}

}  // namespace Kestrune
