#pragma once

// The envelope of every block the device hands out (snapshots, saved state):
//
//   offset 0   4 bytes  magic
//   offset 4   u16      format version
//   offset 6   u16      0 (reserved)
//   offset 8   u32      payload length n
//   offset 12  n bytes  payload
//   offset 12+n u32     CRC-32 of bytes 0 .. 12+n-1
//
// All integers little-endian.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace kxvdev {

class BlockCodec
{
public:
    using Magic = std::array<uint8_t, 4>;
    static std::vector<uint8_t> wrap(const Magic &magic, uint16_t version,
                                     const std::vector<uint8_t> &payload);
    // The payload of a block that checks out (size, magic, version, CRC), else nothing.
    static std::optional<std::vector<uint8_t>> unwrap(const Magic &magic, uint16_t version,
                                                      const uint8_t *block, size_t size);
    static constexpr size_t kOverhead = 16;
};

} // namespace kxvdev
