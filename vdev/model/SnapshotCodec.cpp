/*
 * Writes the snapshot part of the parameter memory as a list of addressed values and reads such a
 * block back. Both directions walk ParamMemory::snapshotAddresses() in the same order, so a block
 * must match that list entry by entry. decode fills a copy and hands it over only after the last
 * check.
 */
#include "SnapshotCodec.h"

#include "BlockCodec.h"
#include "ByteReader.h"
#include "ByteWriter.h"
#include "EffectPool.h"
#include "ParamTable.h"

namespace kxvdev {

namespace {
constexpr BlockCodec::Magic kMagic = {'K', 'X', 'S', 'N'};
}

std::vector<uint8_t> SnapshotCodec::encode(const ParamMemory &memory)
{
    const auto &addresses = ParamMemory::snapshotAddresses();
    ByteWriter w;
    w.u32(static_cast<uint32_t>(addresses.size()));
    for (const ParamAddress &a : addresses) {
        w.u16(a.id);
        w.u16(a.channel);
        w.i32(memory.value(a.id, a.channel));
    }
    return BlockCodec::wrap(kMagic, kVersion, w.data());
}

bool SnapshotCodec::decode(const uint8_t *block, size_t size, ParamMemory *into)
{
    const auto payload = BlockCodec::unwrap(kMagic, kVersion, block, size);
    if (!payload)
        return false;
    const auto &addresses = ParamMemory::snapshotAddresses();
    ByteReader r(payload->data(), payload->size());
    uint32_t count = 0;
    if (!r.u32(&count) || count != addresses.size())
        return false;
    ParamMemory decoded = *into;
    for (const ParamAddress &expected : addresses) {
        uint16_t id = 0, channel = 0;
        int32_t value = 0;
        if (!r.u16(&id) || !r.u16(&channel) || !r.i32(&value))
            return false;
        if (id != expected.id || channel != expected.channel)
            return false;
        // The dereference relies on the check above: id is now one from the address list, not just
        // any number out of the block.
        if (!ParamTable::inRange(*ParamTable::info(id), value))
            return false;
        decoded.store(id, channel, value, nullptr);
    }
    // Consistency depends on several values together, so it is tested once all are stored. Bytes
    // left over also reject the block.
    if (!r.atEnd() || !EffectPool::consistent(decoded, EffectPool::unitCount(44100)))
        return false;
    *into = std::move(decoded);
    return true;
}

} // namespace kxvdev
