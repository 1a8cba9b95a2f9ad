/*
 * Moves bytes between one client's socket and its buffers: readAvailable feeds the frame decoder,
 * while queue and flush feed and drain the output. The object owns the descriptor and closes it.
 */
#include "ClientConnection.h"

#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace kxvdev {

ClientConnection::ClientConnection(int fd, uint32_t id) : m_fd(fd), m_id(id)
{
    ucred cred{};
    socklen_t len = sizeof cred;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0)
        peerPid = cred.pid;
}

ClientConnection::~ClientConnection()
{
    ::close(m_fd);
}

bool ClientConnection::readAvailable()
{
    uint8_t buffer[65536];
    for (;;) {
        const size_t room = m_decoder.room();
        if (room == 0)
            return true; // a full maximal message is buffered; parse it first
        const ssize_t n = ::read(m_fd, buffer, room < sizeof buffer ? room : sizeof buffer);
        if (n > 0) {
            m_decoder.append(buffer, size_t(n));
            // A read that does not fill the buffer ends this turn; a full one may have left more
            // behind.
            if (size_t(n) < sizeof buffer)
                return true;
            continue;
        }
        if (n == 0)
            return false;
        if (errno == EINTR)
            continue;
        // An empty non-blocking socket is no failure.
        return errno == EAGAIN || errno == EWOULDBLOCK;
    }
}

void ClientConnection::queue(const std::vector<uint8_t> &frame)
{
    if (m_dropped)
        return;
    // The frame that would pass the limit is discarded whole.
    if (pendingOutput() + frame.size() > kMaxPendingOutput) {
        m_dropped = true;
        return;
    }
    m_out.append(frame);
}

bool ClientConnection::flush()
{
    return m_out.flush(m_fd);
}

} // namespace kxvdev
