#pragma once

#include <cstdint>
#include <string>

namespace kxplatform {

// SHA-256 (FIPS 180-4) for short names: object names that are too long for the
// system are replaced by the digest of the long name.
class Sha256
{
public:
    void add(const void *data, size_t size);
    // The digest as 64 lower-case hex digits; the object is spent afterwards.
    std::string hexDigest();

    static std::string hexDigestOf(const std::string &text);

private:
    void compress(const uint8_t *block);

    uint32_t m_state[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                           0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    uint8_t m_block[64] = {};
    size_t m_blockSize = 0;
    uint64_t m_totalBytes = 0;
};

} // namespace kxplatform
