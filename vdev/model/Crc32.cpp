/*
 * Computes a CRC-32 with zlib, seeded with zlib's own initial value.
 */
#include "Crc32.h"

#include <zlib.h>

namespace kxvdev {

uint32_t Crc32::compute(const uint8_t *data, size_t size)
{
    return uint32_t(::crc32_z(::crc32_z(0L, Z_NULL, 0), data, size));
}

} // namespace kxvdev
