#pragma once

#include "LinkListener.h"
#include "protocol/FrameDecoder.h"
#include "protocol/MessageWriter.h"
#include "protocol/OutputQueue.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kxdriver {

// The component's connection to kx460-vdev, with its receive thread. The
// thread connects (and keeps reconnecting while the service is gone), reads
// everything the service sends, hands replies to the callers waiting for them
// and everything else to the listener.
//
// No caller ever waits on a socket: requests go into an output queue that is
// written without blocking and drained by the receive thread when the socket
// is full. send() returns as soon as the request is queued; call() also waits
// for the reply, but never longer than kAnswerTimeoutMs.
//
// A service that stops answering counts as gone: while nothing else is
// outstanding the thread sends a heartbeat every kHeartbeatMs, and when any
// request has waited kDeadAfterMs for its reply (or a call() its bound), the
// link is closed exactly as if the service had ended. The listener then hears
// linkDown(), and linkUp() with the whole state once the service answers a
// new connection.
class DeviceLink
{
public:
    static constexpr int kReconnectIntervalMs = 200;
    static constexpr int kAnswerTimeoutMs = 300;
    static constexpr int kHeartbeatMs = 250;
    static constexpr int kDeadAfterMs = 1000;
    // Requests that the socket has not taken yet; beyond this the service is
    // not reading and the link is closed.
    static constexpr size_t kMaxQueuedBytes = 1u << 20;

    DeviceLink(std::string socketPath, LinkListener *listener);
    ~DeviceLink();
    DeviceLink(const DeviceLink &) = delete;
    DeviceLink &operator=(const DeviceLink &) = delete;

    const std::string &socketPath() const { return m_socketPath; }

    // Starts the receive thread without waiting for it: the thread runs
    // `prepare` (if any) and then connects and greets the service on its own.
    void start(std::function<void()> prepare = {});
    void stop();
    // True once stop() was called: a `prepare` that waits should give up.
    bool stopping() const { return m_stop.load(); }

    bool isUp() const { return m_up.load(); }
    bool onLinkThread() const { return std::this_thread::get_id() == m_threadId.load(); }
    // Makes a link that is down try to connect at once.
    void reconnectNow();

    struct Reply {
        int32_t status = 0;
        std::vector<uint8_t> payload; // after the status
    };
    // Runs on the link thread when the reply arrives, with its status, or
    // with kErrNoService when the link closes first. Runs exactly once per
    // request that send() or call() accepted.
    using ReplyHook = std::function<void(int32_t status)>;

    // Queues a request without waiting. kOk when it is on its way (its reply
    // goes to `hook`), kErrNoService when the link is down; a request that was
    // refused here is never sent later.
    int32_t send(const kxproto::MessageWriter &request, ReplyHook hook = {});
    // Queues a request and waits up to kAnswerTimeoutMs for its reply. A
    // request left unanswered closes the link, so that what the device did
    // with it comes back with the state of the next connection. Called on the
    // link thread itself (from inside an observer) it does not wait and
    // answers kOk.
    Reply call(const kxproto::MessageWriter &request, ReplyHook hook = {});

private:
    using Clock = std::chrono::steady_clock;
    struct Pending {
        bool done = false;
        Reply reply;
        ReplyHook hook;
        Clock::time_point sentAt;
    };

    void run();
    bool connectAndGreet(kxproto::StateBlock *state);
    bool readReply(int fd, kxproto::FrameDecoder &decoder, uint32_t sequence, Reply *reply);
    void serve(kxproto::FrameDecoder &decoder);
    void dispatch(kxproto::Message &message);
    // Registers and queues a request; null when the link is down.
    std::shared_ptr<Pending> enqueue(const kxproto::MessageWriter &request, ReplyHook hook,
                                     uint32_t *sequence);
    // Writes what the socket takes of the output queue. Caller holds m_sendMutex.
    bool flushLocked();
    bool hasQueuedOutput();
    // Closes the socket under the receive thread's feet: it sees the link fail.
    void breakLink();
    // Milliseconds until the next heartbeat or liveness check is due; -1 when
    // the link is dead already.
    int serviceTimers();
    void closeLink();
    void waitForWake(int timeoutMs);
    uint32_t nextSequence();

    std::string m_socketPath;
    LinkListener *m_listener;
    std::thread m_thread;
    std::atomic<std::thread::id> m_threadId{};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_up{false};
    std::atomic<bool> m_broken{false};
    int m_wakeFd = -1;
    bool m_refusedLogged = false; // link thread only

    std::mutex m_sendMutex; // guards m_fd and the output queue
    int m_fd = -1;
    kxproto::OutputQueue m_out;

    std::mutex m_mutex; // guards the fields below
    std::condition_variable m_cv;
    uint32_t m_sequence = 0;
    std::map<uint32_t, std::shared_ptr<Pending>> m_pending;
    Clock::time_point m_lastHeartbeat{};
};

} // namespace kxdriver
