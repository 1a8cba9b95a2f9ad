#pragma once

#include "effects/FUnknown.h"

namespace Quellmar {

// A byte stream: the file a preset is written to or read from, or a section
// of it. Counts and positions are reported through the optional out pointers.
class IBStream : public FUnknown
{
public:
    static const FUID iid;

    enum SeekMode : int32_t { kSeekSet = 0, kSeekCur = 1, kSeekEnd = 2 };

    virtual tresult read(void *buffer, int32_t numBytes, int32_t *numBytesRead) = 0;
    virtual tresult write(const void *buffer, int32_t numBytes, int32_t *numBytesWritten) = 0;
    virtual tresult seek(int64_t pos, int32_t mode, int64_t *result) = 0;
    virtual tresult tell(int64_t *pos) = 0;
};

} // namespace Quellmar
