#pragma once

#include "localization/LocalizedLabel.h"
#include "localization/RichTextAttachment.h"

namespace Kestrune {

// A rich-text label that shows the table's text for its key.
class LocalizedRichText : public LocalizedLabel<RichTextAttachment> {};

}  // namespace Kestrune
