#pragma once

#include "engine/ui/RichText.h"
#include "localization/LabelAttachment.h"

namespace Kestrune {

inline constexpr char RICH_TEXT_LABEL[] = "rich-text";

// Drives the rich-text label on its own object.
class RichTextAttachment : public LabelAttachment<engine::RichText, RICH_TEXT_LABEL> {};

}  // namespace Kestrune
