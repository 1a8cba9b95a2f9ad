#pragma once

#include "ClientConnection.h"
#include "DeviceService.h"
#include "StateSaver.h"

#include <memory>
#include <vector>

namespace kxvdev {

// The daemon's event loop: one thread, poll() over the listening socket, the
// clients, a signal descriptor and the meter timer. The meter timer runs only
// while some client has begun its meter stream, so an idle daemon sleeps in
// poll(). A client that sends something malformed, stops reading or goes away
// is closed; the others are not affected.
//
// Hostile or stuck clients are bounded: a client with much unsent output is
// not read from until it reads (ClientConnection::kPauseReadingAbove); a
// connection of another user is
// refused at once; one that has not said hello within kHelloDeadlineMs is
// closed, and when the table is full the oldest such connection makes room
// for a new one; a client whose unsent output passes its own limit, or the
// largest one while all clients together pass kMaxTotalOutput, is
// disconnected (a driver reconnects and re-reads the whole state, so no change
// is lost silently). Meter frames are skipped first, long before that.
class VdevServer
{
public:
    static constexpr int kMaxClients = 64;
    static constexpr int kMeterIntervalMs = 25; // 40 frames a second
    static constexpr int kHelloDeadlineMs = 2000;
    static constexpr size_t kMaxTotalOutput = 32u << 20;

    // `stateSaver` (may be null) is told of every request so that the state
    // file follows the device.
    VdevServer(DeviceModel *model, int listenFd, int signalFd, StateSaver *stateSaver = nullptr);
    ~VdevServer();
    VdevServer(const VdevServer &) = delete;
    VdevServer &operator=(const VdevServer &) = delete;

    // Serves until a client asks to quit or a termination signal arrives.
    void run();

private:
    void acceptClients();
    // Reads what the socket holds (when `readSocket`) and serves the requests
    // buffered, as long as the client's unsent output allows.
    void readClient(ClientConnection &client, bool readSocket);
    bool hasRequestsToServe() const;
    void onMeterTimer();
    void updateMeterTimer();
    void flushAndReap();
    void dropHelloLate(ClientConnection::Clock::time_point now);
    void boundTotalOutput();
    int pollTimeoutMs(ClientConnection::Clock::time_point now) const;

    DeviceService m_service;
    StateSaver *m_stateSaver;
    int m_listenFd;
    int m_signalFd;
    int m_timerFd = -1;
    bool m_timerArmed = false;
    bool m_stop = false;
    uint32_t m_nextClientId = 1;
    DeviceService::Connections m_clients;
};

} // namespace kxvdev
