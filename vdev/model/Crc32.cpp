/*
 * Computes a CRC-32 one byte at a time through a 256-entry table, which is built on the first call
 * and reused by later ones.
 */
#include "Crc32.h"

#include <array>

namespace kxvdev {

namespace {

std::array<uint32_t, 256> makeTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

} // namespace

uint32_t Crc32::compute(const uint8_t *data, size_t size)
{
    static const std::array<uint32_t, 256> kTable = makeTable();
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i)
        crc = kTable[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
    // An empty input gives 0, since this inversion undoes the start value.
    return crc ^ 0xFFFFFFFFu;
}

} // namespace kxvdev
