#pragma once

#include "effects/CountedStream.h"

#include <vector>

namespace Quellmar::Plx {

// A stream over bytes in memory. A preset is composed here and then saved in
// one atomic step, so that a failed save leaves the old file whole; tests and
// the fuzz harness read presets from memory with it. Seeking past the end is
// allowed (as in a file); a write there fills the gap with zeros. The
// reference count starts at 1; the last release() deletes the stream.
class MemoryStream final : public CountedStream
{
public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}

    const std::vector<uint8_t> &bytes() const { return m_bytes; }

    tresult read(void *buffer, int32_t numBytes, int32_t *numBytesRead) override;
    tresult write(const void *buffer, int32_t numBytes, int32_t *numBytesWritten) override;
    tresult seek(int64_t pos, int32_t mode, int64_t *result) override;
    tresult tell(int64_t *pos) override;

private:
    ~MemoryStream() override = default;

    std::vector<uint8_t> m_bytes;
    int64_t m_position = 0;
};

} // namespace Quellmar::Plx
