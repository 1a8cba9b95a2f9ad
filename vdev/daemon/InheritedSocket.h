#pragma once

#include <string>

namespace kxvdev {

// The listening socket a service manager passed to the daemon (socket
// activation: LISTEN_PID names this process and LISTEN_FDS counts the
// descriptors from 3 on). Takes the first one when it is a listening Unix
// stream socket and removes the variables, so that no child inherits them.
// Returns -1 when none was passed; `error` is set when one was passed but
// cannot be used.
int takeInheritedListenSocket(std::string *error);

// The file system path a Unix socket is bound to, or empty.
std::string boundPathOf(int fd);

} // namespace kxvdev
