// libFuzzer target for the localization assets: the term table and the
// per-language texts, each looked up in full once it loads.
#include <cstdint>
#include <string>

#include "fuzz/FuzzWorkspace.h"
#include "localization/Language.h"
#include "localization/Localization.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzzing::FuzzWorkspace workspace("Fuzz/Input.json");
    workspace.Write(data, size);
    std::string error;
    auto asset = workspace.app().resources().Load(workspace.resource(), typeid(engine::Asset), &error);
    if (auto* table = dynamic_cast<Kestrune::Localization*>(asset.get())) {
        for (const std::string& key : {std::string("GAME_TITLE"), std::string("UI_OK"), std::string()}) {
            (void)(*table)[key];
            (void)table->TextsInEveryLanguage(key);
        }
    }
    return 0;
}
