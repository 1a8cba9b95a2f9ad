#pragma once

#include "protocol/FrameDecoder.h"
#include "protocol/OutputQueue.h"
#include "protocol/Protocol.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace kxvdev {

// One connected client of the daemon: its socket, the bytes still to be parsed
// and still to be sent, and what the device knows about it.
class ClientConnection
{
public:
    using Clock = std::chrono::steady_clock;
    // A client that lets this much output pile up without reading is dropped:
    // it is stuck, and holding more would only grow the daemon. A driver
    // client reconnects and re-reads the whole state.
    static constexpr size_t kMaxPendingOutput = 4u << 20;
    // Meter frames are skipped for a client that has this much still unsent.
    static constexpr size_t kMeterBacklog = 64u << 10;
    // Beyond this much unsent output the client's requests are left in its
    // socket until it reads: a client that asks and never reads costs no more
    // work than that.
    static constexpr size_t kPauseReadingAbove = 256u << 10;

    ClientConnection(int fd, uint32_t id);
    ~ClientConnection();
    ClientConnection(const ClientConnection &) = delete;
    ClientConnection &operator=(const ClientConnection &) = delete;

    int fd() const { return m_fd; }
    uint32_t id() const { return m_id; }
    Clock::time_point acceptedAt() const { return m_acceptedAt; }

    // Reads what the socket holds. False when the peer closed or failed.
    bool readAvailable();
    kxproto::FrameDecoder &decoder() { return m_decoder; }
    const kxproto::FrameDecoder &decoder() const { return m_decoder; }

    void queue(const std::vector<uint8_t> &frame);
    // Sends as much as the socket takes. False when the peer is gone.
    bool flush();
    bool wantsWrite() const { return !m_out.empty(); }
    bool wantsRead() const { return pendingOutput() < kPauseReadingAbove; }
    size_t pendingOutput() const { return m_out.pending(); }

    // Marks the connection for closing after this turn of the loop.
    void drop() { m_dropped = true; }
    bool dropped() const { return m_dropped; }

    bool introduced = false;
    kxproto::Role role = kxproto::kRoleControl;
    pid_t peerPid = 0;
    bool metering = false;
    std::string identification; // the text of command 11, until command 13

private:
    int m_fd;
    uint32_t m_id;
    kxproto::FrameDecoder m_decoder;
    kxproto::OutputQueue m_out;
    bool m_dropped = false;
    Clock::time_point m_acceptedAt = Clock::now();
};

} // namespace kxvdev
