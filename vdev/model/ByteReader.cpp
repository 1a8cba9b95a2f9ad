/*
 * Builds wider integers from single-byte reads, low part first, so the bounds check and the
 * failure flag live in u8 alone.
 */
#include "ByteReader.h"

namespace kxvdev {

bool ByteReader::u8(uint8_t *value)
{
    if (!m_ok || m_pos >= m_size) {
        m_ok = false;
        return false;
    }
    *value = m_data[m_pos++];
    return true;
}

bool ByteReader::u16(uint16_t *value)
{
    uint8_t lo = 0, hi = 0;
    if (!u8(&lo) || !u8(&hi))
        return false;
    *value = static_cast<uint16_t>(lo | (hi << 8));
    return true;
}

// A failed read leaves the output untouched but may have used up bytes: with three left, all three
// are consumed.
bool ByteReader::u32(uint32_t *value)
{
    uint16_t lo = 0, hi = 0;
    if (!u16(&lo) || !u16(&hi))
        return false;
    *value = static_cast<uint32_t>(lo) | (static_cast<uint32_t>(hi) << 16);
    return true;
}

bool ByteReader::i32(int32_t *value)
{
    uint32_t raw = 0;
    if (!u32(&raw))
        return false;
    *value = static_cast<int32_t>(raw);
    return true;
}

} // namespace kxvdev
