// libFuzzer target for the save-file reader, built by the sanitizer build; in
// the ordinary build KESTRUNE_FUZZ_REPLAY gives it a main that feeds it every
// file named on the command line (folders are walked).
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "progression/SaveFileFormat.h"

using Kestrune::SaveFileData;
using Kestrune::SaveFileFormat;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    SaveFileData parsed;
    const auto result = SaveFileFormat::Read(bytes, parsed);
    // Whatever was accepted must survive a write and a read unchanged.
    if (result.Ok()) {
        SaveFileData again;
        const std::string written = SaveFileFormat::Write(parsed);
        if (!SaveFileFormat::Read(written, again).Ok() || SaveFileFormat::Write(again) != written)
            std::abort();
    }
    return 0;
}

#ifdef KESTRUNE_FUZZ_REPLAY
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        std::filesystem::path p(argv[i]);
        if (std::filesystem::is_directory(p)) {
            for (const auto& e : std::filesystem::recursive_directory_iterator(p)) {
                if (e.is_regular_file()) files.push_back(e.path());
            }
        } else {
            files.push_back(p);
        }
    }
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    std::printf("replayed %zu inputs through the save-file reader\n", files.size());
    return files.empty() ? 1 : 0;
}
#endif
