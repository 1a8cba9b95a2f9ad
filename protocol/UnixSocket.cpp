/*
 * Connects to a Unix-domain stream socket and sends through it without hanging on a peer that does
 * not respond. A connection is handed out once the listener's user id has been compared with ours.
 * Errors travel through errno, so its value has to survive the cleanup.
 */
#include "protocol/UnixSocket.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace kxproto::unixsocket {

bool pathFits(const std::string &path)
{
    // Strictly smaller, because sun_path also has to hold the terminating zero that connectTo
    // copies.
    return !path.empty() && path.size() < sizeof(sockaddr_un::sun_path);
}

int connectTo(const std::string &path)
{
    if (!pathFits(path)) {
        errno = ENAMETOOLONG;
        return -1;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    int rc;
    do {
        rc = ::connect(fd, reinterpret_cast<const sockaddr *>(&addr), sizeof addr);
    } while (rc < 0 && errno == EINTR);
    if (rc == 0 && !peerIsSameUser(fd)) {
        rc = -1;
        errno = EPERM;
    }
    // The descriptor was non-blocking just for the connect; callers get a blocking one.
    if (rc == 0 && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        rc = -1;
    if (rc < 0) {
        // close() may change errno, and the caller needs the reason for the failure.
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return -1;
    }
    return fd;
}

bool peerIsSameUser(int fd)
{
    ucred cred{};
    socklen_t len = sizeof cred;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && len == sizeof cred
        && cred.uid == ::geteuid();
}

bool sendAll(int fd, const uint8_t *data, size_t size, int timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    // One deadline covers the whole transfer, so a peer that drains a few bytes at a time cannot
    // extend it.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::send(fd, data + done, size - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            done += size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())
                    .count();
            if (left <= 0)
                return false;
            pollfd p{fd, POLLOUT, 0};
            ::poll(&p, 1, int(left));
            // The result of poll() is not needed: send() is tried again, and if there is still no
            // room the deadline check above ends the loop.
            continue;
        }
        return false;
    }
    return true;
}

} // namespace kxproto::unixsocket
