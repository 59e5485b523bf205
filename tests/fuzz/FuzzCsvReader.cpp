// libFuzzer target for the translation sheets' CSV reader: whatever it reads
// must write back as CSV that reads to the same grid.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "localization/Spreadsheet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Kestrune::Spreadsheet sheet(text);
    const Kestrune::Spreadsheet again(sheet.ToCSV());
    if (again.rows() != sheet.rows()) std::abort();
    for (int r = 0; r < sheet.rows(); ++r) {
        for (int c = 0; c < sheet.columns(); ++c) {
            // Written back, a missing cell reads as empty; text is kept as it was.
            if (sheet(r, c) && again(r, c) != sheet(r, c)) std::abort();
        }
    }
    return 0;
}
