#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class RichText;
}

namespace Kestrune {

// Writes the application's version into its own label, through the format
// `formatKey` ({0} = the version) when set.
class UI_VersionText : public engine::Behaviour {
public:
    UI_VersionText() : engine::Behaviour(false) {}

    std::string formatKey;

    void Awake() override;

private:
    engine::Ref<engine::RichText> _versionText;
};

}  // namespace Kestrune
