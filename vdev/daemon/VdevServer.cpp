/*
 * Runs the daemon's poll loop and owns the client connections. Each turn serves the clients that
 * have input, accepts new ones, drops those late with their hello, hands the state to the saver
 * when due, then flushes output and removes dropped clients. Requests go from a client's decoder
 * to m_service. Dropping a client while it is served only marks it; flushAndReap() erases it
 * later, because run() matches poll results to m_clients by index.
 */
#include "VdevServer.h"

#include "protocol/UnixSocket.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <poll.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/timerfd.h>
#include <unistd.h>

namespace kxvdev {

VdevServer::VdevServer(DeviceModel *model, int listenFd, int signalFd, StateSaver *stateSaver)
    : m_service(model), m_stateSaver(stateSaver), m_listenFd(listenFd), m_signalFd(signalFd)
{
    // On failure this stays -1: poll() ignores a negative descriptor and updateMeterTimer()
    // returns early, so the server runs without meter frames.
    m_timerFd = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
}

VdevServer::~VdevServer()
{
    if (m_timerFd >= 0)
        ::close(m_timerFd);
}

void VdevServer::acceptClients()
{
    for (;;) {
        // Takes connections until none is left, which needs a non-blocking listening socket; a
        // blocking one would hold up the whole loop here.
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR)
                continue;
            return; // EAGAIN, or a transient failure (EMFILE...): try again on the next wake
        }
        if (!kxproto::unixsocket::peerIsSameUser(fd)) {
            ucred cred{};
            socklen_t len = sizeof cred;
            ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len);
            std::fprintf(stderr, "kx460-vdev: refused a connection of user %u\n",
                         unsigned(cred.uid));
            ::close(fd);
            continue;
        }
        if (int(m_clients.size()) >= kMaxClients) {
            // The oldest connection that never introduced itself makes room.
            auto silent = std::find_if(m_clients.begin(), m_clients.end(),
                                       [](const auto &c) { return !c->introduced; });
            if (silent == m_clients.end()) {
                ::close(fd);
                continue;
            }
            m_clients.erase(silent);
        }
        m_clients.push_back(std::make_unique<ClientConnection>(fd, m_nextClientId++));
    }
}

void VdevServer::readClient(ClientConnection &client, bool readSocket)
{
    // When the peer has closed, the complete requests it sent before are still served, and the
    // client is dropped only at the end.
    const bool open = !readSocket || client.readAvailable();
    kxproto::Message message;
    // Requests wait in the decoder while the client's answers pile up.
    while (client.wantsRead()) {
        const auto result = client.decoder().next(&message);
        if (result == kxproto::FrameDecoder::Result::NeedMore)
            break;
        if (result == kxproto::FrameDecoder::Result::Malformed
            || !m_service.handle(client, message, m_clients)) {
            client.drop();
            return;
        }
        // Handling a request may itself drop the client, and then nothing more of its input is
        // served.
        if (client.dropped())
            return;
    }
    if (!open)
        client.drop();
}

// poll() only sees bytes still in the socket. Requests already moved into a decoder would not wake
// it, so they are looked for here.
bool VdevServer::hasRequestsToServe() const
{
    for (const auto &c : m_clients) {
        if (c->wantsRead() && c->decoder().hasBuffered())
            return true;
    }
    return false;
}

void VdevServer::onMeterTimer()
{
    uint64_t expirations = 0;
    if (::read(m_timerFd, &expirations, sizeof expirations) != sizeof expirations
        || expirations == 0)
        return;
    // After a stall the signals advance by the time that passed, in one frame.
    if (expirations > 40)
        expirations = 40;
    m_service.sendMeterFrame(double(expirations) * kMeterIntervalMs / 1000.0, m_clients);
}

void VdevServer::updateMeterTimer()
{
    const bool wanted = m_service.meteringWanted(m_clients);
    if (wanted == m_timerArmed || m_timerFd < 0)
        return;
    // An all-zero it_value disarms the timer, so the untouched struct stops it and the branch
    // below starts it.
    itimerspec interval{};
    if (wanted) {
        interval.it_interval.tv_nsec = long(kMeterIntervalMs) * 1000000L;
        interval.it_value = interval.it_interval;
    }
    ::timerfd_settime(m_timerFd, 0, &interval, nullptr);
    m_timerArmed = wanted;
}

void VdevServer::dropHelloLate(ClientConnection::Clock::time_point now)
{
    for (auto &c : m_clients) {
        if (!c->introduced && now - c->acceptedAt() >= std::chrono::milliseconds(kHelloDeadlineMs))
            c->drop();
    }
}

// Drops one client at a time and adds up again. With 20, 10 and 5 MiB unsent, the sum of 35 passes
// the limit of 32; dropping the largest leaves 15 and the others stay connected.
void VdevServer::boundTotalOutput()
{
    for (;;) {
        size_t total = 0;
        ClientConnection *largest = nullptr;
        for (auto &c : m_clients) {
            if (c->dropped())
                continue;
            total += c->pendingOutput();
            if (!largest || c->pendingOutput() > largest->pendingOutput())
                largest = c.get();
        }
        if (total <= kMaxTotalOutput || !largest)
            return;
        std::fprintf(stderr, "kx460-vdev: client %u is too far behind; disconnected\n",
                     largest->id());
        largest->drop();
    }
}

// Picks the nearest of the save deadline and the hello deadlines; -1 lets poll() sleep without
// limit.
int VdevServer::pollTimeoutMs(ClientConnection::Clock::time_point now) const
{
    if (hasRequestsToServe())
        return 0; // a client that read its answers has requests waiting
    int timeout = m_stateSaver ? m_stateSaver->msUntilDue(now) : -1;
    for (const auto &c : m_clients) {
        if (c->introduced)
            continue;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              c->acceptedAt() + std::chrono::milliseconds(kHelloDeadlineMs) - now)
                              .count();
        // The cast cuts off fractions: 10.7 ms left counts as 10, and the added 1 makes poll()
        // wake after the deadline instead of just before it.
        const int ms = left > 0 ? int(left) + 1 : 0;
        if (timeout < 0 || ms < timeout)
            timeout = ms;
    }
    return timeout;
}

void VdevServer::flushAndReap()
{
    boundTotalOutput();
    for (auto it = m_clients.begin(); it != m_clients.end();) {
        ClientConnection &c = **it;
        const bool alive = c.flush();
        if (!alive || c.dropped())
            it = m_clients.erase(it);
        else
            ++it;
    }
}

void VdevServer::run()
{
    std::vector<pollfd> fds;
    while (!m_stop) {
        // The order is fixed: listener, signal, timer, then the clients, so client i is at fds[3 +
        // i]. The list is rebuilt each turn because clients and their wishes change.
        fds.clear();
        fds.push_back({m_listenFd, POLLIN, 0});
        fds.push_back({m_signalFd, POLLIN, 0});
        fds.push_back({m_timerFd, short(m_timerArmed ? POLLIN : 0), 0});
        // POLLHUP and POLLERR are reported even when no event is asked for, so a client that is
        // paused is still noticed when it goes away.
        for (const auto &c : m_clients)
            fds.push_back({c->fd(),
                           short((c->wantsRead() ? POLLIN : 0) | (c->wantsWrite() ? POLLOUT : 0)),
                           0});
        const int rc =
            ::poll(fds.data(), nfds_t(fds.size()), pollTimeoutMs(ClientConnection::Clock::now()));
        if (rc < 0) {
            if (errno == EINTR)
                continue;
            std::perror("kx460-vdev: poll");
            return;
        }
        if (fds[1].revents & POLLIN) {
            signalfd_siginfo info{};
            [[maybe_unused]] ssize_t n = ::read(m_signalFd, &info, sizeof info);
            // The turn is still completed, so requests that arrived along with the signal are
            // served.
            m_stop = true;
        }
        if (fds[2].revents & POLLIN)
            onMeterTimer();
        // Clients accepted in this turn are polled from the next one on.
        const size_t polledClients = fds.size() - 3;
        bool handled = false;
        for (size_t i = 0; i < polledClients && i < m_clients.size(); ++i) {
            const short revents = fds[3 + i].revents;
            if (revents & (POLLHUP | POLLERR)) {
                // The peer is gone: what it left unread is not served. A
                // driver that gave up waiting has reported its requests
                // failed, so none of them may take effect now.
                m_clients[i]->drop();
            } else if ((revents & POLLIN)
                       || (m_clients[i]->wantsRead() && m_clients[i]->decoder().hasBuffered())) {
                // Without POLLIN only the requests left in the decoder are served and the socket
                // is not read.
                readClient(*m_clients[i], (revents & POLLIN) != 0);
                boundTotalOutput(); // within the turn: many clients may answer at once
                handled = true;
            }
        }
        if (fds[0].revents & POLLIN)
            acceptClients();
        const auto now = ClientConnection::Clock::now();
        dropHelloLate(now);
        if (m_stateSaver) {
            // Any served request counts as a possible change; takeIfDue() later compares the
            // states and skips an equal one.
            if (handled)
                m_stateSaver->touch(now);
            m_stateSaver->takeIfDue(now);
        }
        // Clients are reaped before the timer is updated, so one that has just gone no longer
        // keeps the meter running.
        flushAndReap();
        updateMeterTimer();
        if (m_service.quitRequested())
            m_stop = true;
    }
    // Let the last replies (the answer to "quit") reach their clients.
    for (auto &c : m_clients)
        c->flush();
}

} // namespace kxvdev
