/*
 * Listens on a local socket and runs a poll loop on one thread, which accepts a connection,
 * decodes its bytes into messages and passes them to the subclass. The constructor only opens the
 * socket; start() launches the loop and stop() ends and joins it.
 */
#include "StandInService.h"

#include "protocol/FrameDecoder.h"

#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

StandInService::StandInService(const QString &path)
{
    m_listen = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray p = path.toLocal8Bit();
    std::memcpy(addr.sun_path, p.constData(), size_t(p.size()) + 1);
    if (m_listen >= 0
        && (::bind(m_listen, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0
            || ::listen(m_listen, 8) != 0)) {
        ::close(m_listen);
        m_listen = -1;
    }
}

StandInService::~StandInService()
{
    // The thread must be joined before the listening socket it polls is closed; after a subclass's
    // own stop() this does nothing more.
    stop();
    if (m_listen >= 0)
        ::close(m_listen);
}

void StandInService::start()
{
    if (ok())
        m_thread = std::thread([this] { serve(); });
}

void StandInService::stop()
{
    // Never reset, so a stopped service cannot serve again.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

void StandInService::sendFrame(int fd, const std::vector<uint8_t> &frame)
{
    ::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL);
}

void StandInService::serve()
{
    int fd = -1;
    kxproto::FrameDecoder decoder;
    std::vector<uint8_t> buffer(1 << 20);
    while (!m_stop) {
        // While a client is connected the listening socket is not polled, so further clients wait
        // in the backlog.
        pollfd p{fd >= 0 ? fd : m_listen, POLLIN, 0};
        // The 20 ms timeout lets the loop notice m_stop without traffic.
        if (::poll(&p, 1, 20) <= 0)
            continue;
        if (fd < 0) {
            fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            // A fresh decoder drops any partial frame left by the previous connection.
            decoder = kxproto::FrameDecoder();
            if (fd >= 0)
                connectionOpened();
            continue;
        }
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        // Nothing to read: the peer closed (or only looked whether something listens).
        bool keep = n > 0;
        if (keep) {
            decoder.append(buffer.data(), size_t(n));
            kxproto::Message m;
            // One read can bring several messages; a false answer leaves the remaining ones
            // unhandled.
            while (keep && decoder.next(&m) == kxproto::FrameDecoder::Result::Message)
                keep = answer(fd, m);
        }
        if (!keep) {
            ::close(fd);
            fd = -1;
        }
    }
    if (fd >= 0)
        ::close(fd);
}
