/*
 * Takes over a listening socket that was opened before the process started, and finds the path a
 * socket is bound to. The environment is read first and its variables are removed whatever they
 * said; only then are descriptors touched. A result of -1 with *error unchanged means that nothing
 * was passed, while a rejected socket is closed and leaves a message.
 */
#include "InheritedSocket.h"

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace kxvdev {

namespace {

constexpr int kFirstPassedFd = 3;

bool parsePositive(const char *text, long *value)
{
    if (!text || !*text)
        return false;
    char *end = nullptr;
    errno = 0;
    const long parsed = std::strtol(text, &end, 10);
    // errno catches overflow and *end catches trailing characters, as in "3x"; *value is written
    // only after both tests.
    if (errno != 0 || *end != '\0' || parsed <= 0)
        return false;
    *value = parsed;
    return true;
}

} // namespace

int takeInheritedListenSocket(std::string *error)
{
    long pid = 0;
    long count = 0;
    // A LISTEN_PID naming another process means the variables were merely inherited, so the
    // descriptors from 3 on are left alone.
    const bool forUs = parsePositive(std::getenv("LISTEN_PID"), &pid) && pid == ::getpid();
    const bool passed = forUs && parsePositive(std::getenv("LISTEN_FDS"), &count);
    // Called at the start of main, before any thread exists: no getenv can
    // run beside these. The variables must not reach the programs started later.
    ::unsetenv("LISTEN_PID");     // NOLINT(concurrency-mt-unsafe)
    ::unsetenv("LISTEN_FDS");     // NOLINT(concurrency-mt-unsafe)
    ::unsetenv("LISTEN_FDNAMES"); // NOLINT(concurrency-mt-unsafe)
    if (!passed)
        return -1;

    // Descriptors past the first are not ours to keep open.
    for (long extra = 1; extra < count; ++extra)
        ::close(kFirstPassedFd + static_cast<int>(extra));

    const int fd = kFirstPassedFd;
    int type = 0;
    int listening = 0;
    socklen_t length = sizeof type;
    sockaddr_storage address{};
    socklen_t addressLength = sizeof address;
    // getsockopt overwrites length, so the comma expression sets it again before the second call.
    if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) != 0 || type != SOCK_STREAM
        || (length = sizeof listening,
            ::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &length) != 0)
        || !listening
        || ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &addressLength) != 0
        || address.ss_family != AF_UNIX) {
        *error = "the socket passed by the service manager is not a listening Unix stream socket";
        ::close(fd);
        return -1;
    }
    // The existing status flags are kept; O_NONBLOCK makes an accept with no client waiting return
    // at once.
    const int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    return fd;
}

std::string boundPathOf(int fd)
{
    sockaddr_un address{};
    socklen_t length = sizeof address;
    // A length that ends before sun_path means an unbound socket, and a leading zero byte an
    // abstract name; neither has a file.
    if (::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0
        || address.sun_family != AF_UNIX || length <= offsetof(sockaddr_un, sun_path)
        || address.sun_path[0] == '\0')
        return {};
    return std::string(address.sun_path,
                       strnlen(address.sun_path, length - offsetof(sockaddr_un, sun_path)));
}

} // namespace kxvdev
