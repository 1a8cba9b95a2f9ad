/*
 * Claims a path for one daemon and provides the listening socket there, either made by open() or
 * handed over through adopt(). Both take the lock first and write the pid file last, so a daemon
 * that finds the lock held touches neither the socket file nor the pid file of the holder.
 * Failures go through fail(), which closes the socket at once; the lock and the files wait for the
 * destructor.
 */
#include "ListenSocket.h"

#include "protocol/UnixSocket.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <system_error>
#include <unistd.h>

namespace kxvdev {

ListenSocket::~ListenSocket()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_ownsPath) {
        // Remove the path only while it is still the socket this daemon made.
        struct stat st {
        };
        if (::lstat(m_path.c_str(), &st) == 0 && st.st_dev == m_device && st.st_ino == m_inode)
            ::unlink(m_path.c_str());
    }
    if (m_ownsPidFile)
        ::unlink((m_path + ".pid").c_str());
    // The lock goes last, so a daemon starting now cannot claim the path until the removals above
    // are done. The lock file itself stays.
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

// Resetting m_fd keeps the destructor from closing it a second time. Callers build the text from
// errno before this runs, so the close cannot disturb it.
bool ListenSocket::fail(const std::string &text)
{
    m_error = text;
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    return false;
}

bool ListenSocket::lock(const std::string &path)
{
    m_path = path;
    if (!kxproto::unixsocket::pathFits(path))
        return fail("socket path is empty or too long: " + path);

    const std::string lockPath = path + ".lock";
    m_lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_lockFd < 0)
        return fail("cannot open " + lockPath + ": " + std::generic_category().message(errno));
    // LOCK_NB makes a held lock fail at once instead of waiting; only EWOULDBLOCK means that
    // somebody holds it.
    if (::flock(m_lockFd, LOCK_EX | LOCK_NB) != 0) {
        m_busy = errno == EWOULDBLOCK;
        return fail(m_busy ? "another kx460-vdev is already running at " + path
                           : "cannot lock " + lockPath + ": "
                            + std::generic_category().message(errno));
    }
    return true;
}

void ListenSocket::writePidFile()
{
    const std::string pidPath = m_path + ".pid";
    const int pidFd = ::open(pidPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // Failing to create the pid file does not stop the daemon, and the destructor then leaves that
    // path alone.
    if (pidFd >= 0) {
        const std::string pid = std::to_string(::getpid()) + "\n";
        [[maybe_unused]] ssize_t n = ::write(pidFd, pid.data(), pid.size());
        ::close(pidFd);
        m_ownsPidFile = true;
    }
}

bool ListenSocket::adopt(int fd, const std::string &path)
{
    // Set before lock(), so that a failure there closes the descriptor too.
    m_fd = fd;
    if (!lock(path))
        return false;
    writePidFile();
    return true;
}

bool ListenSocket::open(const std::string &path)
{
    if (!lock(path))
        return false;

    // The branches below depend on the errno this call leaves, so nothing that could change it may
    // come between.
    const int probe = kxproto::unixsocket::connectTo(path);
    if (probe >= 0) {
        ::close(probe);
        m_busy = true;
        return fail("another virtual KX460 already answers at " + path);
    }
    // The path exists but nobody accepts there. An ordinary file can be refused in the same way,
    // so its type is checked before the unlink.
    if (errno == ECONNREFUSED) {
        struct stat st {
        };
        if (::lstat(path.c_str(), &st) == 0 && !S_ISSOCK(st.st_mode))
            return fail(path + " exists and is not a socket");
        ::unlink(path.c_str()); // left by a daemon that crashed
    } else if (errno != ENOENT) {
        return fail("cannot use " + path + ": " + std::generic_category().message(errno));
    }

    m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_fd < 0)
        return fail(std::string("cannot create a socket: ")
                    + std::generic_category().message(errno));
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    // bind creates the file with 0777 less the mask: 0777 & ~0177 = 0600. The mask belongs to the
    // whole process, so it is put back right after.
    const mode_t oldMask = ::umask(0177);
    const int bound = ::bind(m_fd, reinterpret_cast<const sockaddr *>(&addr), sizeof addr);
    const int bindErrno = errno;
    ::umask(oldMask);
    if (bound != 0)
        return fail("cannot listen at " + path + ": " + std::generic_category().message(bindErrno));
    m_ownsPath = true;
    struct stat st {
    };
    // Done before listen(), so no client can connect until the mode is set.
    if (::chmod(path.c_str(), 0600) != 0 || ::lstat(path.c_str(), &st) != 0)
        return fail("cannot set up " + path + ": " + std::generic_category().message(errno));
    m_device = st.st_dev;
    m_inode = st.st_ino;
    if (::listen(m_fd, 64) != 0)
        return fail("cannot listen at " + path + ": " + std::generic_category().message(errno));
    writePidFile();
    return true;
}

} // namespace kxvdev
