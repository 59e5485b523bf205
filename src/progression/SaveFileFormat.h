#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "progression/SaveRecords.h"

namespace Kestrune {

// The bytes of a save file, shared by the game, `kestrune save` and the fuzzer.
//
//   int32 version | int64 saved-at ticks (UTC) | int32 n | n x (string key, int32 value)
//   | int32 m | m x (string key, string value) | string digest
//
// Numbers are little-endian. A string is its UTF-8 byte length in 7-bit groups
// (low group first, top bit set when another byte follows) and then the bytes.
// The digest is the MD5 (TamberHash) of the version, the ticks and every integer
// value in decimal, followed by every string value, all run together.
struct SaveFileData {
    int32_t version = 0;
    int64_t savedAt = 0;
    SaveRecords<int32_t> ints;
    SaveRecords<std::string> strings;
};

struct SaveReadResult {
    enum Status { OK, CORRUPT, DIGEST_MISMATCH };
    Status status = OK;
    std::string message;         // what was wrong, for CORRUPT and DIGEST_MISMATCH
    std::string storedDigest;    // as found in the file
    std::string computedDigest;  // over what was read
    bool Ok() const { return status == OK; }
};

class SaveFileFormat {
public:
    // Reads `bytes` into `out`. On failure `out` holds what could be read before
    // it (for inspection tools); callers that load treat the file as empty.
    // Counts and lengths are checked against the bytes that are left before
    // anything is reserved, so no input makes the reader allocate more than a
    // small multiple of its own size.
    static SaveReadResult Read(std::string_view bytes, SaveFileData& out);
    static std::string Write(const SaveFileData& data);
    static std::string DigestText(const SaveFileData& data);
    // The text with every invalid UTF-8 sequence replaced by U+FFFD, as a
    // UTF-8 decoder would read it; valid text comes back unchanged.
    static std::string ToValidUtf8(std::string_view text);
};

}  // namespace Kestrune
