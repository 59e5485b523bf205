#include "progression/HeroData.h"

#include "engine/assets/TypeBuilder.h"

namespace Kestrune {

KESTRUNE_REGISTER_TYPE(HeroData, engine::Asset) {
    type.Field("spriteLibrary", &HeroData::spriteLibrary).Field("hand", &HeroData::hand);
}

}  // namespace Kestrune
