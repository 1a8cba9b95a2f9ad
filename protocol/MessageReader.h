#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kxproto {

// Reads a payload field by field. Any read past the end fails and leaves the
// reader failed, so a sequence of reads can be checked once with ok().
class MessageReader
{
public:
    MessageReader(const uint8_t *data, size_t size);
    explicit MessageReader(const std::vector<uint8_t> &payload);

    bool getU8(uint8_t *v);
    bool getU16(uint16_t *v);
    bool getU32(uint32_t *v);
    bool getI32(int32_t *v);
    bool getF64(double *v);
    bool getBytes(std::vector<uint8_t> *out); // u32 size + bytes
    bool getText(std::string *out);           // u32 size + bytes
    bool skip(size_t size);

    bool ok() const { return m_ok; }
    size_t remaining() const { return m_ok ? m_size - m_pos : 0; }
    bool atEnd() const { return m_ok && m_pos == m_size; }

private:
    bool take(size_t size, const uint8_t **at);

    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
    bool m_ok = true;
};

} // namespace kxproto
