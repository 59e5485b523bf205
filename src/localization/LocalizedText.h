#pragma once

#include "localization/LocalizedLabel.h"
#include "localization/TextAttachment.h"

namespace Kestrune {

// A plain text label that shows the table's text for its key.
class LocalizedText : public LocalizedLabel<TextAttachment> {};

}  // namespace Kestrune
