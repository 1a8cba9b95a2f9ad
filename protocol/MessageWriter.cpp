/*
 * Builds a message in one growing buffer whose first 9 bytes are kept for the length, type and
 * sequence. The put methods append behind them and return the writer for chaining. frame then
 * completes the header on a copy, so one writer can be framed again with another sequence.
 */
#include "protocol/MessageWriter.h"

#include <cstring>

namespace kxproto {

namespace {
void putLe32(uint8_t *p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}
} // namespace

MessageWriter::MessageWriter(uint8_t type) : m_type(type), m_bytes(kLengthSize + kMinBody, 0)
{
    m_bytes[kLengthSize] = type;
}

MessageWriter &MessageWriter::putU8(uint8_t v)
{
    m_bytes.push_back(v);
    return *this;
}

MessageWriter &MessageWriter::putU16(uint16_t v)
{
    m_bytes.push_back(uint8_t(v));
    m_bytes.push_back(uint8_t(v >> 8));
    return *this;
}

MessageWriter &MessageWriter::putU32(uint32_t v)
{
    const size_t at = m_bytes.size();
    m_bytes.resize(at + 4);
    putLe32(m_bytes.data() + at, v);
    return *this;
}

MessageWriter &MessageWriter::putI32(int32_t v)
{
    return putU32(uint32_t(v));
}

MessageWriter &MessageWriter::putF64(double v)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    // Low half first, which makes the 8 bytes little-endian as a whole.
    putU32(uint32_t(bits));
    return putU32(uint32_t(bits >> 32));
}

MessageWriter &MessageWriter::putBytes(const uint8_t *data, size_t size)
{
    putU32(uint32_t(size));
    return putRaw(data, size);
}

MessageWriter &MessageWriter::putText(std::string_view utf8)
{
    return putBytes(reinterpret_cast<const uint8_t *>(utf8.data()), utf8.size());
}

MessageWriter &MessageWriter::putRaw(const uint8_t *data, size_t size)
{
    // With a size of 0 the pointer is not used, so it may be null.
    if (size)
        m_bytes.insert(m_bytes.end(), data, data + size);
    return *this;
}

std::vector<uint8_t> MessageWriter::frame(uint32_t sequence) const
{
    std::vector<uint8_t> out = m_bytes;
    // The prefix does not count itself: a one-byte payload makes a frame of 10 bytes and a length
    // of 6.
    putLe32(out.data(), uint32_t(out.size() - kLengthSize));
    setSequence(&out, sequence);
    return out;
}

void MessageWriter::setSequence(std::vector<uint8_t> *frame, uint32_t sequence)
{
    // Offset 5, after the length and the type; the frame must already hold its 9 header bytes.
    putLe32(frame->data() + kLengthSize + 1, sequence);
}

} // namespace kxproto
