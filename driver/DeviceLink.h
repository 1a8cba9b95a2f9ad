#pragma once

#include "LinkListener.h"
#include "protocol/FrameDecoder.h"
#include "protocol/MessageWriter.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kxdrv {

// The component's connection to kx460-vdev, with its receive thread. The
// thread connects (and keeps reconnecting while the service is gone), reads
// everything the service sends, hands replies to the callers waiting for them
// and everything else to the listener. Callers on any thread send requests
// and wait for their reply.
class DeviceLink
{
public:
    static constexpr int kReconnectIntervalMs = 200;
    static constexpr int kCallTimeoutMs = 3000;

    DeviceLink(std::string socketPath, LinkListener *listener);
    ~DeviceLink();
    DeviceLink(const DeviceLink &) = delete;
    DeviceLink &operator=(const DeviceLink &) = delete;

    const std::string &socketPath() const { return m_socketPath; }

    // Starts the receive thread and waits up to `waitMs` for its first
    // connection attempt to finish. True when the link is up.
    bool start(int waitMs);
    void stop();

    bool isUp() const { return m_up.load(); }
    bool onLinkThread() const { return std::this_thread::get_id() == m_threadId.load(); }
    // Makes a link that is down try to connect at once.
    void reconnectNow();

    struct Reply {
        int32_t status = 0;
        std::vector<uint8_t> payload; // after the status
    };
    using ReplyHook = std::function<void(int32_t status)>;
    // Sends a request and waits for its reply. `hook` runs on the link thread
    // when the reply arrives, before the caller is woken, even when the caller
    // has stopped waiting. Called on the link thread itself (from inside an
    // observer), the request is sent without waiting and kOk is returned.
    Reply call(const kxproto::MessageWriter &request, ReplyHook hook = {});

private:
    struct Pending {
        bool done = false;
        Reply reply;
        ReplyHook hook;
    };

    void run();
    bool connectAndGreet(kxproto::StateBlock *state);
    bool readReply(int fd, kxproto::FrameDecoder &decoder, uint32_t sequence, Reply *reply);
    void serve(kxproto::FrameDecoder &decoder);
    void dispatch(kxproto::Message &message);
    void closeLink();
    void markFirstAttemptDone();
    void waitForWake(int timeoutMs);
    uint32_t nextSequence();

    std::string m_socketPath;
    LinkListener *m_listener;
    std::thread m_thread;
    std::atomic<std::thread::id> m_threadId {};
    std::atomic<bool> m_stop {false};
    std::atomic<bool> m_up {false};
    int m_wakeFd = -1;

    std::mutex m_sendMutex; // guards m_fd against closing while a caller sends
    int m_fd = -1;

    std::mutex m_mutex; // guards the fields below
    std::condition_variable m_cv;
    uint32_t m_sequence = 0;
    std::map<uint32_t, std::shared_ptr<Pending>> m_pending;
    bool m_firstAttemptDone = false;
};

} // namespace kxdrv
