// libFuzzer target for the JSON loader: templates and data assets, placed and
// stepped when they load.
#include <cstdint>
#include <string>

#include "engine/assets/Asset.h"
#include "fuzz/FuzzPlacement.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzzing::FuzzWorkspace workspace("Fuzz/Input.json");
    workspace.Write(data, size);
    std::string error;
    auto asset = workspace.app().resources().Load(workspace.resource(), typeid(engine::Asset), &error);
    fuzzing::PlaceAndStep(workspace, asset);
    return 0;
}
