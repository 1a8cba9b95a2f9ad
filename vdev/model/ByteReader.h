#pragma once

#include <cstddef>
#include <cstdint>

namespace kxvdev {

// Reads little-endian integers from a byte range. A read past the end fails
// and leaves the reader failed; every later read fails too.
class ByteReader
{
public:
    ByteReader(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}
    bool u8(uint8_t *value);
    bool u16(uint16_t *value);
    bool u32(uint32_t *value);
    bool i32(int32_t *value);
    bool ok() const { return m_ok; }
    bool atEnd() const { return m_pos == m_size; }
    size_t remaining() const { return m_size - m_pos; }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
    bool m_ok = true;
};

} // namespace kxvdev
