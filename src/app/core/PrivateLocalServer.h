#pragma once

#include <QString>

class QLocalServer;

// Listening on a local socket of the single-instance hand-over. Copies of the
// program in other folders share such paths, so checking for a live server and
// listening must not interleave with another copy doing the same: a short lock
// beside the socket serialises it. A stale socket left by a crash is removed; a
// socket on which another instance answers is left alone (QLocalServer would
// take it over silently). The socket is open to its user only.
namespace PrivateLocalServer {

// False when `path` is empty, in use by a live server, or cannot be listened on.
bool listen(QLocalServer &server, const QString &path);

// Whether the peer of a connected local socket runs as this process's user.
bool peerIsSameUser(qintptr socketDescriptor);

} // namespace PrivateLocalServer
