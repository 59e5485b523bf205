// libFuzzer target for the Tiled importer: a map beside the shipped levels, so
// its tile sets and templates resolve; what imports is placed and stepped.
#include <cstdint>
#include <string>

#include "engine/assets/Template.h"
#include "fuzz/FuzzPlacement.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzzing::FuzzWorkspace workspace("Levels/Fuzz/Input.tmj");
    workspace.Write(data, size);
    std::string error;
    auto asset = workspace.app().resources().Load(workspace.resource(), typeid(engine::Template), &error);
    fuzzing::PlaceAndStep(workspace, asset);
    return 0;
}
