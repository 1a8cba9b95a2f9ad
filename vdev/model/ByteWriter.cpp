/*
 * Appends integers low byte first by splitting each into narrower writes that end in u8, so the
 * byte order does not depend on the machine. 0x11223344 becomes 44 33 22 11.
 */
#include "ByteWriter.h"

namespace kxvdev {

void ByteWriter::u8(uint8_t value)
{
    m_data.push_back(value);
}

void ByteWriter::u16(uint16_t value)
{
    u8(static_cast<uint8_t>(value));
    u8(static_cast<uint8_t>(value >> 8));
}

void ByteWriter::u32(uint32_t value)
{
    u16(static_cast<uint16_t>(value));
    u16(static_cast<uint16_t>(value >> 16));
}

void ByteWriter::i32(int32_t value)
{
    u32(static_cast<uint32_t>(value));
}

void ByteWriter::bytes(const uint8_t *data, size_t size)
{
    m_data.insert(m_data.end(), data, data + size);
}

} // namespace kxvdev
