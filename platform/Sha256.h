#pragma once

#include <sodium.h>

#include <cstddef>
#include <string>

namespace kxplatform {

// SHA-256 for short names: object names that are too long for the system are
// replaced by the digest of the long name. The digest is libsodium's.
class Sha256
{
public:
    Sha256();

    void add(const void *data, size_t size);
    // The digest as 64 lower-case hex digits; the object is spent afterwards.
    std::string hexDigest();

    static std::string hexDigestOf(const std::string &text);

private:
    crypto_hash_sha256_state m_state;
};

} // namespace kxplatform
