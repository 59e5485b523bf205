#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "progression/SaveFile.h"

namespace Kestrune {

class FileManager : public engine::Behaviour {
public:
    // A new save file for the logical name, loaded from the data folder.
    static std::unique_ptr<SaveFile> GetSaveFile(const std::string& name);
};

}  // namespace Kestrune
