/*
 * Serves a section of another stream as a stream of its own, with position 0 at the section's
 * start. It keeps its own position and moves the source to the matching place before reading, so
 * where the source stood between calls does not matter. Writes are refused, and the reference on
 * the source is held from constructor to destructor.
 */
#include "effects/ReadOnlyBStream.h"

#include <algorithm>

namespace Quellmar::Plx {

ReadOnlyBStream::ReadOnlyBStream(IBStream *source, int64_t sectionOffset, int64_t sectionSize)
    : m_source(source),
      m_sectionOffset(std::max<int64_t>(sectionOffset, 0)),
      m_sectionSize(std::max<int64_t>(sectionSize, 0))
{
    if (m_source)
        m_source->addRef();
}

ReadOnlyBStream::~ReadOnlyBStream()
{
    if (m_source)
        m_source->release();
}

tresult ReadOnlyBStream::queryInterface(const FUID &interfaceId, void **object)
{
    if (!m_source) {
        *object = nullptr;
        return kNoInterface;
    }
    return m_source->queryInterface(interfaceId, object);
}

tresult ReadOnlyBStream::read(void *buffer, int32_t numBytes, int32_t *numBytesRead)
{
    if (numBytesRead)
        *numBytesRead = 0;
    if (!m_source)
        return kInternalError;
    const int64_t left = m_sectionSize - m_position;
    // With a section of 100 bytes and the position at 90, a request for 20 becomes 10. At the end,
    // or for a negative request, it is 0 and the read succeeds without data.
    const int32_t count = int32_t(std::clamp<int64_t>(numBytes, 0, std::max<int64_t>(left, 0)));
    if (count == 0)
        return kResultOk;
    if (m_source->seek(m_sectionOffset + m_position, kSeekSet, nullptr) != kResultOk)
        return kResultFalse;
    int32_t got = 0;
    const tresult result = m_source->read(buffer, count, &got);
    got = std::clamp(got, 0, count);
    // Advances by what arrived even if the source reports an error; the clamp keeps the position
    // inside the section.
    m_position += got;
    if (numBytesRead)
        *numBytesRead = got;
    return result;
}

tresult ReadOnlyBStream::write(const void *, int32_t, int32_t *numBytesWritten)
{
    if (numBytesWritten)
        *numBytesWritten = 0;
    return kNotImplemented;
}

tresult ReadOnlyBStream::seek(int64_t pos, int32_t mode, int64_t *result)
{
    int64_t base = 0;
    if (!seekOrigin(mode, m_position, m_sectionSize, &base))
        return kResultFalse;
    // Clamp before adding so that a huge request cannot overflow.
    const int64_t step = std::clamp<int64_t>(pos, -m_sectionSize, m_sectionSize);
    m_position = std::clamp<int64_t>(base + step, 0, m_sectionSize);
    if (result)
        *result = m_position;
    return kResultOk;
}

tresult ReadOnlyBStream::tell(int64_t *pos)
{
    if (pos)
        *pos = m_position;
    return kResultOk;
}

} // namespace Quellmar::Plx
