/*
 * Registers the page addresses as named fields, so they come from asset data; the strings must
 * match the names used there.
 */
#include "flow/WebPageSettings.h"

#include "engine/assets/TypeBuilder.h"

namespace Kestrune {

KESTRUNE_REGISTER_TYPE(WebPageSettings, engine::Asset) {
    type.Field("privacyPolicyUrl", &WebPageSettings::privacyPolicyUrl)
        .Field("termsOfServiceUrl", &WebPageSettings::termsOfServiceUrl)
        .Field("limitAdTrackingUrl", &WebPageSettings::limitAdTrackingUrl)
        .Field("contactUrl", &WebPageSettings::contactUrl);
}

}  // namespace Kestrune
