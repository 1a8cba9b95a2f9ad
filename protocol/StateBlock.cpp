/*
 * Serialises a device state as a plugged byte, a signed 32-bit sample rate, a 32-bit entry count
 * and the entries. Reading and writing must keep the same field order and widths, because nothing
 * in the payload names a field.
 */
#include "protocol/StateBlock.h"

#include "protocol/Protocol.h"

namespace kxproto {

void writeEntries(MessageWriter *out, const std::vector<StateEntry> &entries)
{
    out->putU32(uint32_t(entries.size()));
    for (const StateEntry &e : entries)
        out->putU16(e.id).putU16(e.channel).putI32(e.value);
}

bool readEntries(MessageReader *in, std::vector<StateEntry> *entries)
{
    uint32_t count = 0;
    // Each entry takes 8 bytes: a count the payload cannot hold is malformed,
    // checked before anything is reserved.
    if (!in->getU32(&count) || count > in->remaining() / 8)
        return false;
    entries->resize(count);
    for (StateEntry &e : *entries) {
        if (!in->getU16(&e.id) || !in->getU16(&e.channel) || !in->getI32(&e.value))
            return false;
    }
    return true;
}

void StateBlock::write(MessageWriter *out) const
{
    out->putU8(plugged ? 1 : 0).putI32(sampleRate);
    writeEntries(out, entries);
}

// Fields are overwritten as they are read, so after false the block can be half updated and must
// not be used.
bool StateBlock::read(MessageReader *in)
{
    uint8_t p = 0;
    if (!in->getU8(&p) || !in->getI32(&sampleRate))
        return false;
    plugged = p != 0;
    return readEntries(in, &entries);
}

} // namespace kxproto
