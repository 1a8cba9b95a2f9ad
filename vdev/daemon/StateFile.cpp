/*
 * Reads and replaces the state file as one block of bytes, and clears away temporary files that
 * interrupted saves left behind. save() writes a locked temporary beside the target and renames it
 * into place, so a reader finds the old content or the new, not a mixture.
 * removeStaleTemporaries() recognises such files by name and uses the same lock to tell a running
 * save from a dead one. load() and save() leave their message in m_error when they return false.
 */
#include "StateFile.h"

#include <cctype>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace kxvdev {

namespace {

constexpr size_t kMaxStateFile = 64u << 20;

// mkostemp's suffix: six letters or digits.
constexpr size_t kTempSuffix = 6;

// "state" gives ".", "/state" gives "/", and "/a/b/state" gives "/a/b". The root needs its own
// case because cutting at slash 0 would leave an empty string.
std::string folderOf(const std::string &path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string &path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// For "state" a match is "state.Ab12Cd": 5 + 1 + 6 = 12 characters. The size test comes first, so
// the index of the dot is within the name.
bool isTemporaryOf(const std::string &name, const std::string &stateName)
{
    if (name.size() != stateName.size() + 1 + kTempSuffix
        || name.compare(0, stateName.size(), stateName) != 0 || name[stateName.size()] != '.')
        return false;
    for (size_t i = stateName.size() + 1; i < name.size(); ++i) {
        if (!std::isalnum(static_cast<unsigned char>(name[i])))
            return false;
    }
    return true;
}

// write may take only part of the data, so the loop moves on by what was taken. An interrupted
// call is repeated; a result of 0 counts as failure, which keeps the loop from spinning.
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
        // A missing file is a success with *exists false, which lets the caller tell a first start
        // from an unreadable state.
        if (errno == ENOENT)
            return true;
        m_error = "cannot open " + m_path + ": " + std::generic_category().message(errno);
        return false;
    }
    *exists = true;
    struct stat st {
    };
    // Only a regular file of at most 64 MiB is read; a folder or device at the path is refused
    // before the first read.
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
            m_error = "cannot read " + m_path + ": " + std::generic_category().message(errno);
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        data->insert(data->end(), buffer, buffer + n);
        // The limit is tested again because the file can grow after fstat. On this and the read
        // failure, data keeps the part read so far.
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
    // The temporary is made in the target's folder because rename cannot move a file to another
    // file system. mkostemp replaces the six X in place, so temp then holds the real name.
    std::string temp = m_path + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        m_error =
            "cannot create a file beside " + m_path + ": " + std::generic_category().message(errno);
        return false;
    }
    // Held until the rename: a daemon starting meanwhile leaves the file alone.
    const bool written = ::flock(fd, LOCK_EX) == 0 && writeAll(fd, data.data(), data.size())
        && ::fchmod(fd, 0600) == 0 && ::fsync(fd) == 0;
    // fsync has to succeed before the rename; otherwise a power loss could leave the final name on
    // incomplete content.
    if (!written) {
        m_error = "cannot write " + temp + ": " + std::generic_category().message(errno);
        ::unlink(temp.c_str());
        ::close(fd);
        return false;
    }
    if (::rename(temp.c_str(), m_path.c_str()) != 0) {
        m_error = "cannot replace " + m_path + ": " + std::generic_category().message(errno);
        ::unlink(temp.c_str());
        ::close(fd);
        return false;
    }
    ::close(fd);
    // Syncing the folder makes the rename itself durable. Its result is ignored, since the new
    // file is already in place.
    const int dir = ::open(folderOf(m_path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

// Returns bare file names without the folder. This is best effort: a folder that cannot be opened
// gives an empty list, and an entry that fails a test is skipped.
std::vector<std::string> StateFile::removeStaleTemporaries()
{
    std::vector<std::string> removed;
    const int dir = ::open(folderOf(m_path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return removed;
    // On success the listing owns dir and closedir closes it, so dir is closed by hand only when
    // this fails. Until then it also serves the *at calls in the loop.
    DIR *listing = ::fdopendir(dir);
    if (!listing) {
        ::close(dir);
        return removed;
    }
    const std::string stateName = nameOf(m_path);
    while (const dirent *entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        struct stat st {
        };
        if (!isTemporaryOf(name, stateName)
            || ::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)
            || st.st_uid != ::geteuid())
            continue;
        // The entry may have changed since fstatat: O_NOFOLLOW refuses a symbolic link, and
        // O_NONBLOCK keeps a FIFO from stalling the open.
        const int fd = ::openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        // A lock that can be taken belongs to nobody: its save died.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlinkat(dir, name.c_str(), 0) == 0)
            removed.push_back(name);
        ::close(fd);
    }
    ::closedir(listing);
    return removed;
}

} // namespace kxvdev
