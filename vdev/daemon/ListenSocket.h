#pragma once

#include <string>
#include <sys/types.h>

namespace kxvdev {

// The daemon's listening socket. Opening takes a per-socket instance lock
// ("<path>.lock", flock) first, so two daemons starting at once cannot both
// claim the path; a socket file left by a crash is removed only when
// connecting to it is refused, never while another daemon answers on it. The
// socket is made with mode 0600. "<path>.pid" names the owner's process.
// A socket passed by a service manager is adopted instead: the same lock and
// pid file, and its path is left to the manager, which made it.
class ListenSocket
{
public:
    ListenSocket() = default;
    ~ListenSocket();
    ListenSocket(const ListenSocket &) = delete;
    ListenSocket &operator=(const ListenSocket &) = delete;

    bool open(const std::string &path);
    // Serves the listening socket `fd` (taken over: closed on destruction)
    // that is bound at `path`.
    bool adopt(int fd, const std::string &path);
    int fd() const { return m_fd; }
    const std::string &errorText() const { return m_error; }
    // Set when open() failed because another daemon holds the path.
    bool busy() const { return m_busy; }

private:
    bool fail(const std::string &text);
    bool lock(const std::string &path);
    void writePidFile();

    std::string m_path;
    std::string m_error;
    int m_fd = -1;
    int m_lockFd = -1;
    bool m_busy = false;
    bool m_ownsPath = false;
    bool m_ownsPidFile = false;
    dev_t m_device = 0;
    ino_t m_inode = 0;
};

} // namespace kxvdev
