#pragma once

#include "protocol/Protocol.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kxproto {

// Builds one framed message: the length prefix, type and sequence are filled in
// by frame(); the put* calls append the payload in little-endian order.
class MessageWriter
{
public:
    explicit MessageWriter(uint8_t type);

    MessageWriter &putU8(uint8_t v);
    MessageWriter &putU16(uint16_t v);
    MessageWriter &putU32(uint32_t v);
    MessageWriter &putI32(int32_t v);
    MessageWriter &putF64(double v);
    MessageWriter &putBytes(const uint8_t *data, size_t size); // u32 size + bytes
    MessageWriter &putText(std::string_view utf8);             // u32 size + bytes
    MessageWriter &putRaw(const uint8_t *data, size_t size);   // bytes only

    uint8_t type() const { return m_type; }
    size_t payloadSize() const { return m_bytes.size() - kLengthSize - kMinBody; }
    // The complete frame with `sequence` written in.
    std::vector<uint8_t> frame(uint32_t sequence) const;
    // Writes `sequence` into a frame made by frame().
    static void setSequence(std::vector<uint8_t> *frame, uint32_t sequence);

private:
    uint8_t m_type;
    std::vector<uint8_t> m_bytes;
};

} // namespace kxproto
