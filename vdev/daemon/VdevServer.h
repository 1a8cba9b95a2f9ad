#pragma once

#include "ClientConnection.h"
#include "DeviceService.h"

#include <memory>
#include <vector>

namespace kxvdev {

// The daemon's event loop: one thread, poll() over the listening socket, the
// clients, a signal descriptor and the meter timer. The meter timer runs only
// while some client has begun its meter stream, so an idle daemon sleeps in
// poll(). A client that sends something malformed, stops reading or goes away
// is closed; the others are not affected.
class VdevServer
{
public:
    static constexpr int kMaxClients = 64;
    static constexpr int kMeterIntervalMs = 25; // 40 frames a second

    VdevServer(DeviceModel *model, int listenFd, int signalFd);
    ~VdevServer();
    VdevServer(const VdevServer &) = delete;
    VdevServer &operator=(const VdevServer &) = delete;

    // Serves until a client asks to quit or a termination signal arrives.
    void run();

private:
    void acceptClients();
    void readClient(ClientConnection &client);
    void onMeterTimer();
    void updateMeterTimer();
    void flushAndReap();

    DeviceService m_service;
    int m_listenFd;
    int m_signalFd;
    int m_timerFd = -1;
    bool m_timerArmed = false;
    bool m_stop = false;
    uint32_t m_nextClientId = 1;
    DeviceService::Connections m_clients;
};

} // namespace kxvdev
