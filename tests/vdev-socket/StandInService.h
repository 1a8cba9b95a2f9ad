#pragma once

#include "protocol/Protocol.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

// A stand-in for the device service on a socket of a test's own: it serves one
// connection at a time on a thread of its own and hands every message that
// arrives to answer(). Subclasses call start() at the end of their
// constructor and stop() at the start of their destructor.
class StandInService
{
public:
    explicit StandInService(const QString &path);
    virtual ~StandInService();
    StandInService(const StandInService &) = delete;
    StandInService &operator=(const StandInService &) = delete;

    // Whether the socket listens.
    bool ok() const { return m_listen >= 0; }

protected:
    void start();
    void stop();
    static void sendFrame(int fd, const std::vector<uint8_t> &frame);
    // A new connection was accepted.
    virtual void connectionOpened() {}
    // False closes the connection.
    virtual bool answer(int fd, const kxproto::Message &message) = 0;

private:
    void serve();

    int m_listen = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
