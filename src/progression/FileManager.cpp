/*
 * Picks the concrete SaveFile class in one place, so callers work through the interface and own
 * the result.
 */
#include "progression/FileManager.h"

#include "engine/assets/TypeBuilder.h"
#include "progression/ObfuscatedSmFile.h"

namespace Kestrune {

std::unique_ptr<SaveFile> FileManager::GetSaveFile(const std::string& name) {
    return std::make_unique<ObfuscatedSmFile>(name);
}

KESTRUNE_REGISTER_TYPE(FileManager, engine::Behaviour) {}

}  // namespace Kestrune
