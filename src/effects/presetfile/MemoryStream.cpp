/*
 * Holds a byte vector and one position that reads, writes and seeks share. A seek may leave the
 * position beyond the data; a read there gets nothing, and a write there enlarges the vector.
 */
#include "effects/MemoryStream.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace Quellmar::Plx {

namespace {
// A stream in memory never grows beyond what a preset can sensibly hold.
constexpr int64_t kMaxSize = std::numeric_limits<int32_t>::max();
} // namespace

tresult MemoryStream::read(void *buffer, int32_t numBytes, int32_t *numBytesRead)
{
    const int64_t size = int64_t(m_bytes.size());
    const int64_t wanted = std::max<int32_t>(numBytes, 0);
    // With 10 bytes held and the position at 8, a request for 5 gets 2 and kResultFalse. Beyond
    // the end the difference is negative and is clamped to 0.
    const int64_t got = std::clamp<int64_t>(size - m_position, 0, wanted);
    if (got > 0)
        std::memcpy(buffer, m_bytes.data() + m_position, size_t(got));
    m_position += got;
    if (numBytesRead)
        *numBytesRead = int32_t(got);
    return got == wanted && numBytes >= 0 ? kResultOk : kResultFalse;
}

tresult MemoryStream::write(const void *buffer, int32_t numBytes, int32_t *numBytesWritten)
{
    if (numBytesWritten)
        *numBytesWritten = 0;
    // Checked before anything is stored, so a refused write changes neither the bytes nor the
    // position.
    if (numBytes < 0 || m_position + numBytes > kMaxSize)
        return kResultFalse;
    const size_t end = size_t(m_position + numBytes);
    // A write inside the existing data overwrites it and never shortens the vector.
    if (end > m_bytes.size())
        m_bytes.resize(end, 0);
    if (numBytes > 0)
        std::memcpy(m_bytes.data() + m_position, buffer, size_t(numBytes));
    m_position += numBytes;
    if (numBytesWritten)
        *numBytesWritten = numBytes;
    return kResultOk;
}

tresult MemoryStream::seek(int64_t pos, int32_t mode, int64_t *result)
{
    int64_t base = 0;
    if (!seekOrigin(mode, m_position, int64_t(m_bytes.size()), &base))
        return kResultFalse;
    // Bounding pos first keeps base + pos from overflowing when a caller passes an extreme 64-bit
    // value.
    if (pos > kMaxSize || pos < -kMaxSize || base + pos < 0 || base + pos > kMaxSize)
        return kResultFalse;
    m_position = base + pos;
    if (result)
        *result = m_position;
    return kResultOk;
}

tresult MemoryStream::tell(int64_t *pos)
{
    if (pos)
        *pos = m_position;
    return kResultOk;
}

} // namespace Quellmar::Plx
