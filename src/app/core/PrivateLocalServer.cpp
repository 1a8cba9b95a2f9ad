/*
 * Claims a socket path for a server, holding a lock from the first look at the path until
 * listening has begun, and checks which user is behind a connected socket.
 */
#include "app/PrivateLocalServer.h"

#include "device/LogCategories.h"
#include "platform/FileLock.h"

#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kProbeLimitMs = 500;
constexpr std::chrono::milliseconds kSetupLockLimit{3000};

} // namespace

namespace PrivateLocalServer {

bool listen(QLocalServer &server, const QString &path)
{
    if (path.isEmpty())
        return false; // no private runtime folder
    kxplatform::FileLock setupLock(QFile::encodeName(path + QStringLiteral(".lock")).toStdString());
    if (!setupLock.lock(kSetupLockLimit))
        return false;

    const QFileInfo existing(path);
    // exists() follows links and is false for a dangling one, so isSymLink() is asked as well.
    if (existing.exists() || existing.isSymLink()) {
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.waitForConnected(kProbeLimitMs)) {
            probe.abort();
            return false; // another instance answers there
        }
        // Only a refused connection shows that nobody listens behind the file. A timeout, for one,
        // may come from a busy server, whose socket has to stay.
        if (probe.error() != QLocalSocket::ConnectionRefusedError)
            return false; // not known to be stale: leave it
        if (!QFile::remove(path))
            return false;
        qCInfo(lcInstance).noquote() << "removed stale socket" << path;
    }
    server.setSocketOptions(QLocalServer::UserAccessOption);
    return server.listen(path);
}

bool peerIsSameUser(qintptr socketDescriptor)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    if (socketDescriptor < 0
        || ::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return false;
    // The kernel recorded the peer's effective user ID, so the effective ID is compared here, not
    // the real one.
    return peer.uid == ::geteuid();
}

} // namespace PrivateLocalServer
