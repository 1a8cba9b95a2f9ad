#pragma once

#include "effects/CountedStream.h"

namespace Quellmar::Plx {

// One section (offset, size) of another stream, read-only: what a plug-in
// sees of its chunk. Reads never leave the section.
class ReadOnlyBStream final : public CountedStream
{
public:
    // Holds a reference on `source` (which may be null: every read then
    // fails). The reference count starts at 1.
    ReadOnlyBStream(IBStream *source, int64_t sectionOffset, int64_t sectionSize);

    tresult queryInterface(const FUID &interfaceId, void **object) override;

    tresult read(void *buffer, int32_t numBytes, int32_t *numBytesRead) override;
    tresult write(const void *buffer, int32_t numBytes, int32_t *numBytesWritten) override;
    // Clamped to 0 .. section size.
    tresult seek(int64_t pos, int32_t mode, int64_t *result) override;
    tresult tell(int64_t *pos) override;

private:
    ~ReadOnlyBStream() override;

    IBStream *m_source;
    int64_t m_sectionOffset;
    int64_t m_sectionSize;
    int64_t m_position = 0;
};

} // namespace Quellmar::Plx
