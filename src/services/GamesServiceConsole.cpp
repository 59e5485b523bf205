/*
 * Registers the console asset and its achievement entries field by field with the type builder;
 * the entry is a plain struct, hence void where a base type would stand.
 */
#include "services/GamesServiceConsole.h"

#include "engine/assets/TypeBuilder.h"

namespace Kestrune {

KESTRUNE_REGISTER_TYPE(GamesServiceAchievement, void) {
    type.Field("id", &GamesServiceAchievement::id)
        .Field("nameKey", &GamesServiceAchievement::nameKey)
        .Field("descriptionKey", &GamesServiceAchievement::descriptionKey)
        .Field("totalSteps", &GamesServiceAchievement::totalSteps);
}

KESTRUNE_REGISTER_TYPE(GamesServiceConsole, engine::Asset) {
    type.Field("achievements", &GamesServiceConsole::achievements);
}

}  // namespace Kestrune
