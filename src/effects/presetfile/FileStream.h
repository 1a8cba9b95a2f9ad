#pragma once

#include "effects/CountedStream.h"

#include <cstdio>

namespace Quellmar::Plx {

// A stream over an open file. Made by open(); the reference count starts at
// 1 and the last release() closes the file and deletes the stream.
class FileStream final : public CountedStream
{
public:
    // `path` in the local 8-bit encoding, `mode` "rb" or "wb"; null when the
    // file cannot be opened (errno tells why).
    static FileStream *open(const char *path, const char *mode);

    // kResultOk only when every byte was transferred, else kResultFalse.
    tresult read(void *buffer, int32_t numBytes, int32_t *numBytesRead) override;
    tresult write(const void *buffer, int32_t numBytes, int32_t *numBytesWritten) override;
    tresult seek(int64_t pos, int32_t mode, int64_t *result) override;
    tresult tell(int64_t *pos) override;

private:
    explicit FileStream(std::FILE *file) : m_file(file) {}
    ~FileStream() override;

    std::FILE *m_file;
};

} // namespace Quellmar::Plx
