/*
 * Puts the stream interface over a C stdio file that the object owns from open() until its
 * destructor. Reads, writes and seeks all work at the file's one position, so the order of calls
 * decides which bytes they touch.
 */
#include "effects/FileStream.h"

#include <cstring>

namespace Quellmar::Plx {

FileStream *FileStream::open(const char *path, const char *mode)
{
    if (!path || !mode)
        return nullptr;
    std::FILE *file = std::fopen(path, mode);
    return file ? new FileStream(file) : nullptr;
}

FileStream::~FileStream()
{
    std::fclose(m_file);
}

tresult FileStream::read(void *buffer, int32_t numBytes, int32_t *numBytesRead)
{
    // A negative count transfers nothing and ends in kResultFalse; a zero count succeeds without
    // touching the buffer.
    const size_t wanted = numBytes > 0 ? size_t(numBytes) : 0;
    const size_t got = wanted ? std::fread(buffer, 1, wanted, m_file) : 0;
    if (numBytesRead)
        *numBytesRead = int32_t(got);
    // A read cut short by the end of the file answers kResultFalse, yet the bytes it did get are
    // in the buffer and counted in numBytesRead.
    return got == wanted && numBytes >= 0 ? kResultOk : kResultFalse;
}

tresult FileStream::write(const void *buffer, int32_t numBytes, int32_t *numBytesWritten)
{
    const size_t wanted = numBytes > 0 ? size_t(numBytes) : 0;
    const size_t put = wanted ? std::fwrite(buffer, 1, wanted, m_file) : 0;
    if (numBytesWritten)
        *numBytesWritten = int32_t(put);
    return put == wanted && numBytes >= 0 ? kResultOk : kResultFalse;
}

tresult FileStream::seek(int64_t pos, int32_t mode, int64_t *result)
{
    // The modes are translated one by one, and an unknown mode is refused before the position
    // moves.
    int whence = SEEK_SET;
    if (mode == kSeekCur)
        whence = SEEK_CUR;
    else if (mode == kSeekEnd)
        whence = SEEK_END;
    else if (mode != kSeekSet)
        return kResultFalse;
    // The whole 64-bit position: a truncated one would land on a wrong place
    // and make a hostile offset look valid.
    if (fseeko(m_file, off_t(pos), whence) != 0)
        return kResultFalse;
    if (result)
        *result = int64_t(ftello(m_file));
    return kResultOk;
}

tresult FileStream::tell(int64_t *pos)
{
    const off_t at = ftello(m_file);
    if (at < 0)
        return kResultFalse;
    if (pos)
        *pos = int64_t(at);
    return kResultOk;
}

} // namespace Quellmar::Plx
