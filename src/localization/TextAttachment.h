#pragma once

#include "engine/ui/Text.h"
#include "localization/LabelAttachment.h"

namespace Kestrune {

inline constexpr char PLAIN_TEXT_LABEL[] = "text";

// Drives the plain text label on its own object.
class TextAttachment : public LabelAttachment<engine::Text, PLAIN_TEXT_LABEL> {};

}  // namespace Kestrune
