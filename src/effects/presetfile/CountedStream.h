#pragma once

#include "effects/IBStream.h"

#include <atomic>

namespace Quellmar::Plx {

// The reference counting and interface query every stream shares. The count
// starts at 1; the last release() deletes the stream.
class CountedStream : public IBStream
{
public:
    // Answers for FUnknown and IBStream.
    tresult queryInterface(const FUID &interfaceId, void **object) override;
    uint32_t addRef() override;
    uint32_t release() override;

protected:
    CountedStream() = default;
    // The position a seek of `mode` counts from; false for an unknown mode.
    static bool seekOrigin(int32_t mode, int64_t current, int64_t end, int64_t *origin);
    ~CountedStream() override = default;

private:
    std::atomic<uint32_t> m_refCount{1};
};

} // namespace Quellmar::Plx
