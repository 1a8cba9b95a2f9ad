/*
 * Packs a payload between a fixed header and a trailing checksum, and takes it out again only if
 * every part of the envelope matches. Both directions must agree on the layout, so a change to one
 * needs the same change in the other.
 */
#include "BlockCodec.h"

#include "ByteReader.h"
#include "ByteWriter.h"
#include "Crc32.h"

#include <cstring>

namespace kxvdev {

std::vector<uint8_t> BlockCodec::wrap(const Magic &magic, uint16_t version,
                                      const std::vector<uint8_t> &payload)
{
    ByteWriter w;
    w.bytes(magic.data(), magic.size());
    w.u16(version);
    w.u16(0);
    w.u32(static_cast<uint32_t>(payload.size()));
    w.bytes(payload.data(), payload.size());
    // Computed before the checksum itself is appended, so it covers header and payload: 15 bytes
    // for a payload of 3, in a block of 19.
    const uint32_t crc = Crc32::compute(w.data().data(), w.data().size());
    w.u32(crc);
    return w.take();
}

std::optional<std::vector<uint8_t>> BlockCodec::unwrap(const Magic &magic, uint16_t version,
                                                       const uint8_t *block, size_t size)
{
    // The size test also keeps the subtractions below from wrapping around.
    if (!block || size < kOverhead || std::memcmp(block, magic.data(), magic.size()) != 0)
        return std::nullopt;
    ByteReader r(block + 4, size - 4);
    uint16_t blockVersion = 0, reserved = 0;
    uint32_t length = 0;
    if (!r.u16(&blockVersion) || !r.u16(&reserved) || !r.u32(&length))
        return std::nullopt;
    // The length must match exactly, so trailing bytes are refused, and the checksum read below
    // stays inside the block.
    if (blockVersion != version || reserved != 0 || length != size - kOverhead)
        return std::nullopt;
    ByteReader crcReader(block + 12 + length, 4);
    uint32_t crc = 0;
    if (!crcReader.u32(&crc) || crc != Crc32::compute(block, 12 + length))
        return std::nullopt;
    return std::vector<uint8_t>(block + 12, block + 12 + length);
}

} // namespace kxvdev
