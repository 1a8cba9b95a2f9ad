#pragma once

// Snapshot blocks: the mixer part of the parameter memory in a BlockCodec
// envelope, magic "KXSN", version 1. Payload: u32 entry count, then per
// snapshot address (fixed order: id, then channel) u16 id, u16 channel,
// i32 value. The same memory always gives the same bytes.

#include "ParamMemory.h"

#include <cstdint>
#include <vector>

namespace kxvdev {

class SnapshotCodec
{
public:
    static constexpr uint16_t kVersion = 1;
    static std::vector<uint8_t> encode(const ParamMemory &memory);
    // Fills `into` (which keeps the addresses a snapshot leaves out) from a
    // block; false, with `into` unchanged, for a block that does not check out:
    // envelope, address list, ranges and patch consistency.
    static bool decode(const uint8_t *block, size_t size, ParamMemory *into);
};

} // namespace kxvdev
