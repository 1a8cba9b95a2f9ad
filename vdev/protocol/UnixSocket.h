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

// Connects (blocking) to the socket at `path`. Returns the descriptor, or -1
// with errno set (ECONNREFUSED: nobody listens there; ENOENT: no socket).
int connectTo(const std::string &path);

// Writes all of `data`, waiting up to `timeoutMs` in total for room; never
// raises SIGPIPE. False on error or time-out.
bool sendAll(int fd, const uint8_t *data, size_t size, int timeoutMs);

} // namespace unixsocket
} // namespace kxproto
