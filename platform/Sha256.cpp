/*
 * Wraps libsodium's incremental SHA-256: add may be called repeatedly before hexDigest finishes
 * the state.
 */
#include "Sha256.h"

namespace kxplatform {

Sha256::Sha256()
{
    crypto_hash_sha256_init(&m_state);
}

void Sha256::add(const void *data, size_t size)
{
    crypto_hash_sha256_update(&m_state, static_cast<const unsigned char *>(data), size);
}

std::string Sha256::hexDigest()
{
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256_final(&m_state, digest);
    // Two digits per byte and the terminating zero that sodium_bin2hex writes: 65 characters for
    // 32 bytes.
    char hex[2 * crypto_hash_sha256_BYTES + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return std::string(hex);
}

std::string Sha256::hexDigestOf(const std::string &text)
{
    Sha256 sha;
    sha.add(text.data(), text.size());
    return sha.hexDigest();
}

} // namespace kxplatform
