#pragma once

#include <cstddef>
#include <cstdint>

namespace kxvdev {

// CRC-32 (IEEE 802.3, reflected): zlib's crc32.
class Crc32
{
public:
    static uint32_t compute(const uint8_t *data, size_t size);
};

} // namespace kxvdev
