/*
 * Converts save data to bytes and back. The layout is version, save time, counted integer records,
 * counted string records and a digest, with numbers stored low byte first and strings behind a
 * length. Reading goes through a cursor that checks the bytes left before each step, and the first
 * failure ends it with a message naming the offset. Read and Write both build the digest from
 * DigestText, so a change to the layout or to that text has to be made on both sides.
 */
#include "progression/SaveFileFormat.h"

#include <cstring>

#include "progression/TamberHash.h"

namespace Kestrune {
namespace {

// Smallest encodings, used to bound a count by the bytes that remain.
constexpr size_t MIN_INT_RECORD = 1 + 4;  // empty key + value
// An empty string still takes one byte for its length, so the key and the value need at least one
// each.
constexpr size_t MIN_STRING_RECORD = 1 + 1;

// A cursor over the bytes. Reads return false on failure and leave the reason in Error, and the
// caller is expected to stop there.
class Reader {
public:
    explicit Reader(std::string_view bytes) : _bytes(bytes) {}

    size_t Offset() const { return _pos; }
    size_t Remaining() const { return _bytes.size() - _pos; }
    const std::string& Error() const { return _error; }

    bool Int32(int32_t& out, const char* what) {
        uint32_t v = 0;
        if (!Take(4, what)) return false;
        // Goes from the last byte to the first, since the lowest comes first in the file: 01 02 00
        // 00 gives 513. Take has already moved _pos, hence the offsets back from it.
        for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(_bytes[_pos - 4 + i]);
        out = static_cast<int32_t>(v);
        return true;
    }
    bool Int64(int64_t& out, const char* what) {
        uint64_t v = 0;
        if (!Take(8, what)) return false;
        for (int i = 7; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(_bytes[_pos - 8 + i]);
        out = static_cast<int64_t>(v);
        return true;
    }
    // The length comes in groups of seven bits, lowest first, and a set top bit means another
    // group follows. Malformed UTF-8 in the text is repaired and not refused.
    bool String(std::string& out, const char* what) {
        const size_t start = _pos;
        uint32_t length = 0;
        // At most five groups; the fifth may only carry the top four bits.
        for (int shift = 0;; shift += 7) {
            if (!Take(1, what)) return false;
            const auto b = static_cast<unsigned char>(_bytes[_pos - 1]);
            // This also refuses a fifth byte with its top bit set, so the loop cannot reach a
            // sixth.
            if (shift == 28 && b > 0x0f)
                return Fail(start, std::string("the length of ") + what + " overflows 32 bits");
            length |= static_cast<uint32_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) break;
        }
        if (static_cast<int32_t>(length) < 0) {
            return Fail(start, std::string("invalid string length ") +
                                   std::to_string(static_cast<int32_t>(length)) + " of " + what);
        }
        if (!Take(length, what)) return false;
        out = SaveFileFormat::ToValidUtf8(_bytes.substr(_pos - length, length));
        return true;
    }
    // Refuses a count the remaining bytes could not hold before the caller reserves memory for it.
    // With 20 bytes left and 5 per integer record, 4 passes and 5 fails. Dividing avoids the
    // overflow a multiplication could bring.
    bool Count(int32_t& out, size_t minRecord, const char* what) {
        const size_t start = _pos;
        if (!Int32(out, what)) return false;
        if (out < 0) return Fail(start, std::string("negative ") + what + " " + std::to_string(out));
        if (static_cast<size_t>(out) > Remaining() / minRecord) {
            return Fail(start, std::string(what) + " " + std::to_string(out) + " is more than the " +
                                   std::to_string(Remaining()) + " bytes left can hold");
        }
        return true;
    }
    bool Fail(size_t at, std::string message) {
        _error = "at byte " + std::to_string(at) + ": " + std::move(message);
        return false;
    }

private:
    // Moves on only when all n bytes are there. Comparing with Remaining avoids adding n to _pos,
    // which could wrap.
    bool Take(size_t n, const char* what) {
        if (Remaining() < n) {
            return Fail(_pos, std::string("the file ends inside ") + what + " (" + std::to_string(n) +
                                  " bytes needed, " + std::to_string(Remaining()) + " left)");
        }
        _pos += n;
        return true;
    }

    std::string_view _bytes;
    size_t _pos = 0;
    std::string _error;
};

// Shifts an unsigned copy, so negative numbers are written by their bit pattern and Reader::Int32
// restores them.
void PutInt32(std::string& out, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

void PutInt64(std::string& out, int64_t value) {
    const auto v = static_cast<uint64_t>(value);
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

void PutString(std::string& out, std::string_view text) {
    auto length = static_cast<uint32_t>(text.size());
    // Each group but the last carries the top bit: 300 is written as ac 02, while lengths below
    // 128 take one byte.
    while (length >= 0x80) {
        out.push_back(static_cast<char>((length & 0x7f) | 0x80));
        length >>= 7;
    }
    out.push_back(static_cast<char>(length));
    out.append(text);
}

// Length of the valid UTF-8 sequence starting at s[i], or 0 when it is not
// one; `maximal` gets how many bytes the replacement character stands for
// (the longest prefix that could have started a valid sequence).
size_t Utf8Sequence(std::string_view s, size_t i, size_t& maximal) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    maximal = 1;
    if (b0 < 0x80) return 1;
    size_t need;
    unsigned char lo = 0x80, hi = 0xbf;
    if (b0 >= 0xc2 && b0 <= 0xdf) {
        need = 2;
    } else if (b0 >= 0xe0 && b0 <= 0xef) {
        need = 3;
        // The narrower ranges for the second byte shut out overlong forms (e0, f0), surrogates
        // (ed) and code points above U+10FFFF (f4). Later bytes use the full 80 to bf.
        if (b0 == 0xe0) lo = 0xa0;
        if (b0 == 0xed) hi = 0x9f;
    } else if (b0 >= 0xf0 && b0 <= 0xf4) {
        need = 4;
        if (b0 == 0xf0) lo = 0x90;
        if (b0 == 0xf4) hi = 0x8f;
    } else {
        return 0;
    }
    for (size_t k = 1; k < need; ++k) {
        // At the end of the text maximal still holds the prefix matched so far, so a trailing e2
        // 82 counts as one bad unit of two bytes.
        if (i + k >= s.size()) return 0;
        const auto b = static_cast<unsigned char>(s[i + k]);
        const unsigned char l = k == 1 ? lo : 0x80, h = k == 1 ? hi : 0xbf;
        if (b < l || b > h) return 0;
        maximal = k + 1;
    }
    return need;
}

}  // namespace

// Valid text is copied in one go; otherwise the valid start is kept and the rest rebuilt. The
// bytes 41 e2 82 42 become A, one replacement character and B.
std::string SaveFileFormat::ToValidUtf8(std::string_view text) {
    size_t i = 0, maximal = 0;
    while (i < text.size()) {
        const size_t n = Utf8Sequence(text, i, maximal);
        if (n == 0) break;
        i += n;
    }
    if (i == text.size()) return std::string(text);
    std::string out(text.substr(0, i));
    while (i < text.size()) {
        const size_t n = Utf8Sequence(text, i, maximal);
        if (n) {
            out.append(text.substr(i, n));
            i += n;
        } else {
            out.append("\xef\xbf\xbd");
            // maximal is at least 1, so the loop always moves forward.
            i += maximal;
        }
    }
    return out;
}

// Joins the values without separators and leaves the keys out: version 1, time 23, integer 4 and
// string ab give 1234ab. The order of the records counts, so it has to be the same when writing
// and reading.
std::string SaveFileFormat::DigestText(const SaveFileData& data) {
    std::string text = std::to_string(data.version) + std::to_string(data.savedAt);
    for (const auto& [key, value] : data.ints) text += std::to_string(value);
    for (const auto& [key, value] : data.strings) text += value;
    return text;
}

// Starts by resetting out, so nothing from an earlier read remains. After CORRUPT it may hold only
// part of the file; after DIGEST_MISMATCH it holds all records, so callers must look at the status
// first.
SaveReadResult SaveFileFormat::Read(std::string_view bytes, SaveFileData& out) {
    out = SaveFileData{};
    SaveReadResult result;
    Reader in(bytes);
    auto corrupt = [&]() {
        result.status = SaveReadResult::CORRUPT;
        result.message = in.Error();
        return result;
    };
    if (!in.Int32(out.version, "the version")) return corrupt();
    if (!in.Int64(out.savedAt, "the saved-at time")) return corrupt();

    int32_t n = 0;
    if (!in.Count(n, MIN_INT_RECORD, "integer record count")) return corrupt();
    out.ints.Reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        std::string key;
        int32_t value = 0;
        // Remembered before the key is read, so a duplicate is reported at the start of its
        // record.
        const size_t at = in.Offset();
        if (!in.String(key, "an integer record's key") || !in.Int32(value, "an integer record's value")) {
            return corrupt();
        }
        if (!out.ints.Insert(key, value)) {
            in.Fail(at, "integer record key '" + key + "' appears twice");
            return corrupt();
        }
    }

    int32_t m = 0;
    if (!in.Count(m, MIN_STRING_RECORD, "string record count")) return corrupt();
    out.strings.Reserve(static_cast<size_t>(m));
    for (int32_t i = 0; i < m; ++i) {
        std::string key, value;
        const size_t at = in.Offset();
        if (!in.String(key, "a string record's key") || !in.String(value, "a string record's value")) {
            return corrupt();
        }
        if (!out.strings.Insert(key, std::move(value))) {
            in.Fail(at, "string record key '" + key + "' appears twice");
            return corrupt();
        }
    }

    if (!in.String(result.storedDigest, "the digest")) return corrupt();
    // Computed from the parsed values, after any UTF-8 repair, and not from the raw bytes.
    result.computedDigest = TamberHash::GetHash(DigestText(out));
    if (result.storedDigest != result.computedDigest) {
        result.status = SaveReadResult::DIGEST_MISMATCH;
        result.message =
            "digest " + result.storedDigest + " does not match the contents (" + result.computedDigest + ")";
    }
    return result;
}

std::string SaveFileFormat::Write(const SaveFileData& data) {
    std::string out;
    PutInt32(out, data.version);
    PutInt64(out, data.savedAt);
    PutInt32(out, static_cast<int32_t>(data.ints.Size()));
    for (const auto& [key, value] : data.ints) {
        PutString(out, key);
        PutInt32(out, value);
    }
    PutInt32(out, static_cast<int32_t>(data.strings.Size()));
    for (const auto& [key, value] : data.strings) {
        PutString(out, key);
        PutString(out, value);
    }
    PutString(out, TamberHash::GetHash(DigestText(data)));
    return out;
}

}  // namespace Kestrune
