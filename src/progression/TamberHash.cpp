#include "progression/TamberHash.h"

#include <openssl/evp.h>

namespace Kestrune {

std::string TamberHash::GetHash(std::string_view str) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // std::string already holds UTF-8 here, so the bytes go in as they are.
    EVP_Digest(str.data(), str.size(), digest, &length, EVP_md5(), nullptr);
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        out.push_back(HEX[digest[i] >> 4]);
        out.push_back(HEX[digest[i] & 0x0f]);
    }
    return out;
}

}  // namespace Kestrune
