/*
 * Decodes little-endian payload fields from memory the reader does not own, so the bytes must
 * outlive it. The getters obtain their bytes through take, which checks the bounds, advances the
 * position and makes the first failure permanent. A failed getter leaves its output untouched.
 */
#include "protocol/MessageReader.h"

#include <cstring>

namespace kxproto {

MessageReader::MessageReader(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}

MessageReader::MessageReader(const std::vector<uint8_t> &payload)
    : m_data(payload.data()), m_size(payload.size())
{}

bool MessageReader::take(size_t size, const uint8_t **at)
{
    // m_pos never exceeds m_size, so the subtraction cannot wrap, whereas m_pos + size could
    // overflow for a huge size.
    if (!m_ok || size > m_size - m_pos) {
        m_ok = false;
        return false;
    }
    *at = m_data + m_pos;
    m_pos += size;
    return true;
}

bool MessageReader::getU8(uint8_t *v)
{
    const uint8_t *p = nullptr;
    if (!take(1, &p))
        return false;
    *v = p[0];
    return true;
}

bool MessageReader::getU16(uint16_t *v)
{
    const uint8_t *p = nullptr;
    if (!take(2, &p))
        return false;
    *v = uint16_t(p[0] | (p[1] << 8));
    return true;
}

bool MessageReader::getU32(uint32_t *v)
{
    const uint8_t *p = nullptr;
    if (!take(4, &p))
        return false;
    *v = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    return true;
}

bool MessageReader::getI32(int32_t *v)
{
    // Read unsigned and then converted, so the bytes FF FF FF FF give -1.
    uint32_t u = 0;
    if (!getU32(&u))
        return false;
    *v = int32_t(u);
    return true;
}

bool MessageReader::getF64(double *v)
{
    uint32_t lo = 0, hi = 0;
    // The low word comes first, as putF64 writes it.
    if (!getU32(&lo) || !getU32(&hi))
        return false;
    const uint64_t bits = (uint64_t(hi) << 32) | lo;
    std::memcpy(v, &bits, sizeof bits);
    return true;
}

bool MessageReader::getBytes(std::vector<uint8_t> *out)
{
    uint32_t size = 0;
    const uint8_t *p = nullptr;
    // A size larger than the remaining payload fails in take, before anything is allocated for it.
    if (!getU32(&size) || !take(size, &p))
        return false;
    out->assign(p, p + size);
    return true;
}

bool MessageReader::getText(std::string *out)
{
    uint32_t size = 0;
    const uint8_t *p = nullptr;
    if (!getU32(&size) || !take(size, &p))
        return false;
    out->assign(reinterpret_cast<const char *>(p), size);
    return true;
}

bool MessageReader::skip(size_t size)
{
    const uint8_t *p = nullptr;
    return take(size, &p);
}

} // namespace kxproto
