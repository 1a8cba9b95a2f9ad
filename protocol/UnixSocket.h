#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kxproto {

// Small helpers around Unix-domain stream sockets. Every descriptor is created
// close-on-exec, so a program started by a client never inherits it.
namespace unixsocket {

// Whether `path` fits into sockaddr_un.
bool pathFits(const std::string &path);

// Connects to the socket at `path` without waiting: a listener that is not
// accepting (a stopped daemon with a full backlog) fails with EAGAIN instead
// of blocking. The descriptor returned is blocking. A listener that runs
// under another user id is refused with EPERM. Returns -1 with errno set
// otherwise too (ECONNREFUSED: nobody listens there; ENOENT: no socket).
int connectTo(const std::string &path);

// Whether the process at the other end of `fd` runs under this process's
// effective user id (SO_PEERCRED). False when the credentials cannot be read.
bool peerIsSameUser(int fd);

// Writes all of `data`, waiting up to `timeoutMs` in total for room; never
// raises SIGPIPE. False on error or time-out.
bool sendAll(int fd, const uint8_t *data, size_t size, int timeoutMs);

} // namespace unixsocket
} // namespace kxproto
