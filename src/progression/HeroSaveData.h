#pragma once

#include <memory>
#include <string>

#include "progression/SaveFile.h"

namespace Kestrune {

// Which heroes are unlocked ("HeroData" file): hero k is unlocked when the
// integer under k + "v1" is above 0. Heroes never lock again.
class HeroSaveData {
public:
    static constexpr const char* UNLOCK_SUFFIX = "v1";

    explicit HeroSaveData(const std::string& filename);
    bool IsHeroUnlocked(const std::string& heroName);
    // Counts a first unlock for the achievements, then marks it. Does not save.
    void UnlockHero(const std::string& heroName);
    void Save() { _saveFile->Save(); }

private:
    std::string _fileName;
    std::unique_ptr<SaveFile> _saveFile;
};

}  // namespace Kestrune
