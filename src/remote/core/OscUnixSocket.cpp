/*
 * Wraps a non-blocking Unix datagram socket that is bound to a file path. bind() creates the file
 * and a notifier whose activation is passed on as readyRead; the owner then calls read() until it
 * returns -1. close() undoes all of this and also runs at the start of bind() and on destruction.
 */
#include "remote/OscUnixSocket.h"

#include <QSocketNotifier>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

bool fill(sockaddr_un &address, const QString &path)
{
    // The path must leave room for a terminating zero, which the memset below provides; an empty
    // or longer path is refused, not cut.
    const QByteArray bytes = path.toLocal8Bit();
    if (bytes.isEmpty() || size_t(bytes.size()) >= sizeof address.sun_path)
        return false;
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, bytes.constData(), size_t(bytes.size()));
    return true;
}

} // namespace

OscUnixSocket::OscUnixSocket(QObject *parent) : QObject(parent) {}

OscUnixSocket::~OscUnixSocket()
{
    close();
}

bool OscUnixSocket::bind(const QString &path)
{
    close();
    sockaddr_un address{};
    if (!fill(address, path))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const QByteArray file = path.toLocal8Bit();
    struct stat info {
    };
    // Only a socket is replaced: a stale one of an earlier run.
    if (::lstat(file.constData(), &info) == 0 && S_ISSOCK(info.st_mode))
        ::unlink(file.constData());
    // The file is narrowed to its owner right after creation, and before any datagram is read from
    // it.
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
        || ::chmod(file.constData(), S_IRUSR | S_IWUSR) != 0) {
        ::close(fd);
        return false;
    }
    // Members are set only after every step succeeded, so close() unlinks just a file this object
    // bound.
    m_fd = fd;
    m_path = path;
    m_notifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &OscUnixSocket::readyRead);
    return true;
}

void OscUnixSocket::close()
{
    // Can be called repeatedly: without a descriptor nothing is closed or unlinked.
    delete m_notifier;
    m_notifier = nullptr;
    if (m_fd >= 0) {
        ::close(m_fd);
        ::unlink(m_path.toLocal8Bit().constData());
    }
    m_fd = -1;
    m_path.clear();
}

qint64 OscUnixSocket::read(char *buffer, qint64 capacity, QString &sender)
{
    if (m_fd < 0)
        return -1;
    sockaddr_un from{};
    socklen_t fromLength = sizeof from;
    // MSG_TRUNC makes recvfrom return the full datagram length even when the buffer is shorter.
    const ssize_t n = ::recvfrom(m_fd, buffer, size_t(capacity), MSG_TRUNC,
                                 reinterpret_cast<sockaddr *>(&from), &fromLength);
    if (n < 0)
        return -1;
    // An unbound sender yields no path bytes, and a path may lack its terminating zero, hence the
    // bounded strnlen.
    const size_t pathLength = fromLength > offsetof(sockaddr_un, sun_path)
        ? ::strnlen(from.sun_path, fromLength - offsetof(sockaddr_un, sun_path))
        : 0;
    sender = QString::fromLocal8Bit(from.sun_path, qsizetype(pathLength));
    return qint64(n);
}

void OscUnixSocket::send(const QByteArray &bytes, const QString &to)
{
    // The result of sending is ignored, so a datagram to a full or vanished receiver is lost
    // without waiting.
    sockaddr_un address{};
    if (m_fd < 0 || !fill(address, to))
        return;
    ::sendto(m_fd, bytes.constData(), size_t(bytes.size()), MSG_DONTWAIT,
             reinterpret_cast<const sockaddr *>(&address), sizeof address);
}
