/*
 * Reads and replaces the state file as one block of bytes, without looking at what they mean.
 * load() accepts a regular file up to a size limit; save() fills a temporary file and renames it
 * over the old one. Both return false with m_error set on failure.
 */
#include "StateFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kxvdev {

namespace {

constexpr size_t kMaxStateFile = 64u << 20;

// Gives "." for "state", "/" for "/state" and "/a" for "/a/state".
std::string folderOf(const std::string &path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// write() may take only part of the data: of 100 bytes with 60 taken, the next round sends the 40
// left.
bool writeAll(int fd, const uint8_t *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

} // namespace

bool StateFile::load(std::vector<uint8_t> *data, bool *exists)
{
    data->clear();
    *exists = false;
    const int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Other open failures return false with *exists still false, so a caller has to check the
        // result before *exists.
        if (errno == ENOENT)
            return true;
        m_error = "cannot open " + m_path + ": " + std::strerror(errno);
        return false;
    }
    *exists = true;
    struct stat st {
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || size_t(st.st_size) > kMaxStateFile) {
        m_error = m_path + " is not a state file";
        ::close(fd);
        return false;
    }
    uint8_t buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            m_error = "cannot read " + m_path + ": " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        data->insert(data->end(), buffer, buffer + n);
        // The file may have grown since fstat(), so the limit is checked again on what was really
        // read.
        if (data->size() > kMaxStateFile) {
            m_error = m_path + " is not a state file";
            ::close(fd);
            return false;
        }
    }
    ::close(fd);
    return true;
}

bool StateFile::save(const std::vector<uint8_t> &data)
{
    std::string temp = m_path + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        m_error = "cannot create a file beside " + m_path + ": " + std::strerror(errno);
        return false;
    }
    const bool written =
        writeAll(fd, data.data(), data.size()) && ::fchmod(fd, 0600) == 0 && ::fsync(fd) == 0;
    const int savedErrno = errno;
    // close() stands first so that the descriptor is closed whether or not writing worked. It may
    // change errno, hence the copy taken before it.
    if (::close(fd) != 0 || !written) {
        m_error = "cannot write " + temp + ": " + std::strerror(written ? errno : savedErrno);
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), m_path.c_str()) != 0) {
        m_error = "cannot replace " + m_path + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    // Syncing the folder makes the rename itself durable. The new file is already in place, so a
    // failure here is not reported.
    const int dir = ::open(folderOf(m_path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace kxvdev
