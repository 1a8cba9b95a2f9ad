#include "VdevServer.h"

#include <cerrno>
#include <cstdio>
#include <poll.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/timerfd.h>
#include <unistd.h>

namespace kxvdev {

VdevServer::VdevServer(DeviceModel *model, int listenFd, int signalFd)
    : m_service(model), m_listenFd(listenFd), m_signalFd(signalFd)
{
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
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR)
                continue;
            return; // EAGAIN, or a transient failure (EMFILE...): try again on the next wake
        }
        if (int(m_clients.size()) >= kMaxClients) {
            ::close(fd);
            continue;
        }
        m_clients.push_back(std::make_unique<ClientConnection>(fd, m_nextClientId++));
    }
}

void VdevServer::readClient(ClientConnection &client)
{
    const bool open = client.readAvailable();
    kxproto::Message message;
    for (;;) {
        const auto result = client.decoder().next(&message);
        if (result == kxproto::FrameDecoder::Result::NeedMore)
            break;
        if (result == kxproto::FrameDecoder::Result::Malformed
            || !m_service.handle(client, message, m_clients)) {
            client.drop();
            return;
        }
        if (client.dropped())
            return;
    }
    if (!open)
        client.drop();
}

void VdevServer::onMeterTimer()
{
    uint64_t expirations = 0;
    if (::read(m_timerFd, &expirations, sizeof expirations) != sizeof expirations || expirations == 0)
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
    itimerspec interval {};
    if (wanted) {
        interval.it_interval.tv_nsec = long(kMeterIntervalMs) * 1000000L;
        interval.it_value = interval.it_interval;
    }
    ::timerfd_settime(m_timerFd, 0, &interval, nullptr);
    m_timerArmed = wanted;
}

void VdevServer::flushAndReap()
{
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
        fds.clear();
        fds.push_back({m_listenFd, POLLIN, 0});
        fds.push_back({m_signalFd, POLLIN, 0});
        fds.push_back({m_timerFd, short(m_timerArmed ? POLLIN : 0), 0});
        for (const auto &c : m_clients)
            fds.push_back({c->fd(), short(POLLIN | (c->wantsWrite() ? POLLOUT : 0)), 0});
        const int rc = ::poll(fds.data(), nfds_t(fds.size()), -1);
        if (rc < 0) {
            if (errno == EINTR)
                continue;
            std::perror("kx460-vdev: poll");
            return;
        }
        if (fds[1].revents & POLLIN) {
            signalfd_siginfo info {};
            [[maybe_unused]] ssize_t n = ::read(m_signalFd, &info, sizeof info);
            m_stop = true;
        }
        if (fds[2].revents & POLLIN)
            onMeterTimer();
        // Clients accepted in this turn are polled from the next one on.
        const size_t polledClients = fds.size() - 3;
        for (size_t i = 0; i < polledClients && i < m_clients.size(); ++i) {
            if (fds[3 + i].revents & (POLLIN | POLLHUP | POLLERR))
                readClient(*m_clients[i]);
        }
        if (fds[0].revents & POLLIN)
            acceptClients();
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
