/*
 * Collects bytes in a growing buffer that can be inspected midway, as for a checksum, and finally
 * handed over.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kxvdev {

// Appends little-endian integers to a byte buffer.
class ByteWriter
{
public:
    void u8(uint8_t value);
    void u16(uint16_t value);
    void u32(uint32_t value);
    void i32(int32_t value);
    void bytes(const uint8_t *data, size_t size);
    const std::vector<uint8_t> &data() const { return m_data; }
    // Moves the buffer out without copying; the writer is empty afterwards.
    std::vector<uint8_t> take() { return std::move(m_data); }

private:
    std::vector<uint8_t> m_data;
};

} // namespace kxvdev
