#include "engine/ui/Text.h"

#include "engine/ui/RichText.h"

#include "engine/assets/TypeBuilder.h"

namespace engine {

const bool textAlignmentNames = [] {
    TypeRegistry::Get().AddEnum(typeid(Text::Alignment), {{"Left", 0}, {"Center", 1}, {"Right", 2}});
    return true;
}();

KESTRUNE_REGISTER_TYPE(Text, Behaviour) {
    type.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("color", &Text::color)
        .Field("alignment", &Text::alignment)
        .Method("SetText", &Text::SetText);
}

KESTRUNE_REGISTER_TYPE(RichText, Text) {}

}  // namespace engine
