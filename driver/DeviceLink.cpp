/*
 * Keeps one connection to the device service alive and matches replies to requests by sequence
 * number. The link thread loops in run(): connectAndGreet() fetches the whole state, serve()
 * handles traffic until the link fails, and closeLink() fails what is still unanswered. Other
 * threads enter through enqueue(), which writes what the socket takes and leaves the rest to the
 * link thread, woken through m_wakeFd. Callers never close the socket; they shut it down and let
 * the link thread do the closing. Hooks and listener calls run with neither mutex held, so they
 * may send requests themselves.
 */
#include "DeviceLink.h"

#include "device/DriverTypes.h"
#include "protocol/MessageReader.h"
#include "protocol/UnixSocket.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kxdriver {

using namespace kxproto;

DeviceLink::DeviceLink(std::string socketPath, LinkListener *listener)
    : m_socketPath(std::move(socketPath)), m_listener(listener)
{
    m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

DeviceLink::~DeviceLink()
{
    stop();
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

void DeviceLink::start(std::function<void()> prepare)
{
    if (m_thread.joinable())
        return;
    m_thread = std::thread([this, prepare = std::move(prepare)] {
        // Set before anything else runs, so onLinkThread() is already right inside `prepare` and
        // the listener's callbacks.
        m_threadId = std::this_thread::get_id();
        if (prepare)
            prepare();
        run();
    });
}

void DeviceLink::stop()
{
    if (!m_thread.joinable())
        return;
    // Set before the wake-up, or the thread could wake, find nothing to do and go back to waiting.
    // The flag is not cleared again, so a stopped link does not reconnect.
    m_stop = true;
    reconnectNow();
    if (onLinkThread())
        m_thread.detach(); // cannot join itself; the loop ends on m_stop
    else
        m_thread.join();
}

void DeviceLink::reconnectNow()
{
    const uint64_t one = 1;
    // The eventfd adds up its writes, so several wake-ups before the thread looks merge into one,
    // and one made while it is busy is not lost.
    [[maybe_unused]] ssize_t n = ::write(m_wakeFd, &one, sizeof one);
}

void DeviceLink::waitForWake(int timeoutMs)
{
    pollfd p{m_wakeFd, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) > 0) {
        // Reading resets the counter; otherwise the next poll would return at once.
        uint64_t value = 0;
        [[maybe_unused]] ssize_t n = ::read(m_wakeFd, &value, sizeof value);
    }
}

// Skips 0, which enqueue() uses as a placeholder: 0xFFFFFFFF is followed by 1.
uint32_t DeviceLink::nextSequence()
{
    // Caller holds m_mutex.
    if (++m_sequence == 0)
        ++m_sequence;
    return m_sequence;
}

std::shared_ptr<DeviceLink::Pending> DeviceLink::enqueue(const MessageWriter &request,
                                                         ReplyHook hook, uint32_t *sequenceOut)
{
    auto pending = std::make_shared<Pending>();
    pending->hook = std::move(hook);
    // Framed outside the locks; the sequence is written in under them.
    std::vector<uint8_t> frame = request.frame(0);
    uint32_t sequence = 0;
    bool queued = false;
    bool overflow = false;
    bool leftOver = false;
    {
        // One critical section from the check that the link is up to the
        // frame being queued on its socket and registered: a reconnection
        // cannot come in between, so a request accepted for one connection
        // never goes out on the next, and a refused one has no hook to run.
        std::scoped_lock lock(m_mutex, m_sendMutex);
        // m_broken covers the time between breakLink() and closeLink(), when m_up is still true
        // but the socket is already shut down.
        if (!m_up || m_broken || m_fd < 0)
            return nullptr;
        sequence = nextSequence();
        MessageWriter::setSequence(&frame, sequence);
        // The limit is 1048576 bytes: with 1048500 waiting, a frame of 76 still fits and one of 77
        // breaks the link.
        overflow = m_out.pending() + frame.size() > kMaxQueuedBytes;
        if (!overflow) {
            m_out.append(frame);
            queued = flushLocked();
            leftOver = !m_out.empty();
        }
        // Registered while m_mutex is still held: the reply may arrive at once, and dispatch()
        // must find the entry instead of dropping it as unknown.
        if (queued) {
            pending->sentAt = Clock::now();
            m_pending[sequence] = pending;
        }
    }
    // Done after the locks are released, since breakLink() takes m_sendMutex itself.
    if (overflow)
        breakLink(); // the service has not read for a long time
    if (leftOver)
        reconnectNow(); // wakes the receive thread, which writes the rest
    if (!queued)
        return nullptr;
    *sequenceOut = sequence;
    return pending;
}

// On failure the socket is shut down but not closed, so its descriptor number cannot be reused
// while the link thread still polls or reads it.
bool DeviceLink::flushLocked()
{
    if (m_out.flush(m_fd))
        return true;
    ::shutdown(m_fd, SHUT_RDWR); // the receive thread sees the link fail
    return false;
}

bool DeviceLink::hasQueuedOutput()
{
    std::lock_guard lock(m_sendMutex);
    return !m_out.empty();
}

void DeviceLink::breakLink()
{
    // The flag makes enqueue() refuse new requests and serve() return; the shutdown ends reads on
    // the socket, and the wake-up ends a poll.
    m_broken = true;
    {
        std::lock_guard lock(m_sendMutex);
        if (m_fd >= 0)
            ::shutdown(m_fd, SHUT_RDWR);
    }
    reconnectNow();
}

int32_t DeviceLink::send(const MessageWriter &request, ReplyHook hook)
{
    uint32_t sequence = 0;
    return enqueue(request, std::move(hook), &sequence) ? kxdriver::kOk : kxdriver::kErrNoService;
}

DeviceLink::Reply DeviceLink::call(const MessageWriter &request, ReplyHook hook)
{
    uint32_t sequence = 0;
    const std::shared_ptr<Pending> pending = enqueue(request, std::move(hook), &sequence);
    if (!pending)
        return {kxdriver::kErrNoService, {}};
    // This thread is the one that would deliver the reply, so waiting here could only time out.
    // The real status still reaches the hook later.
    if (onLinkThread())
        return {kxdriver::kOk, {}};
    std::unique_lock lock(m_mutex);
    const bool answered = m_cv.wait_for(lock, std::chrono::milliseconds(kAnswerTimeoutMs),
                                        [&] { return pending->done; });
    if (!answered) {
        // Released before breakLink() takes m_sendMutex: the two mutexes are held together only in
        // enqueue(), which takes both in one step. The hook is still due, from dispatch() or
        // closeLink(), and shared ownership keeps the Pending alive for it after this return.
        lock.unlock();
        breakLink();
        return {kxdriver::kErrNoService, {}};
    }
    return std::move(pending->reply);
}

// The result becomes serve()'s poll timeout. With the oldest request 400 ms old it is 600; with
// nothing outstanding and the last heartbeat 100 ms ago it is 150.
int DeviceLink::serviceTimers()
{
    const auto now = Clock::now();
    bool heartbeatDue = false;
    {
        std::lock_guard lock(m_mutex);
        if (!m_pending.empty()) {
            // Sequences grow with time; after a wrap-around the check is late
            // by at most one interval.
            const auto age = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 now - m_pending.begin()->second->sentAt)
                                 .count();
            if (age >= kDeadAfterMs)
                return -1;
            return int(kDeadAfterMs - age);
        }
        // Counted from the last heartbeat, not the last traffic, so one can go out as soon as an
        // older request has been answered.
        const auto idle =
            std::chrono::duration_cast<std::chrono::milliseconds>(now - m_lastHeartbeat).count();
        if (idle < kHeartbeatMs)
            return int(kHeartbeatMs - idle);
        m_lastHeartbeat = now;
        heartbeatDue = true;
    }
    // Sent outside the block above because enqueue() locks m_mutex again. The ping is then an
    // outstanding request itself, and its age decides whether the service is alive.
    if (heartbeatDue && send(MessageWriter(kPing)) < 0)
        return -1;
    return kDeadAfterMs;
}

bool DeviceLink::readReply(int fd, FrameDecoder &decoder, uint32_t sequence, Reply *reply)
{
    // One deadline for the whole reply: other messages that keep arriving do not extend it.
    const auto deadline = Clock::now() + std::chrono::milliseconds(kDeadAfterMs);
    Message message;
    for (;;) {
        const auto result = decoder.next(&message);
        if (result == FrameDecoder::Result::Malformed)
            return false;
        if (result == FrameDecoder::Result::Message) {
            // Changes and status that come before the state block are part of it.
            if (message.type != kReply || message.sequence != sequence)
                continue;
            MessageReader in(message.payload);
            if (!in.getI32(&reply->status))
                return false;
            // The payload starts with the four status bytes just read; the rest belongs to the
            // caller.
            reply->payload.assign(message.payload.begin() + 4, message.payload.end());
            return true;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0 || m_stop)
            return false;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, int(left)) <= 0)
            continue;
        uint8_t buffer[65536];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            return false;
        decoder.append(buffer, size_t(n));
    }
}

bool DeviceLink::connectAndGreet(StateBlock *state)
{
    const int fd = unixsocket::connectTo(m_socketPath);
    if (fd < 0) {
        // Logged once per link, as the attempt is repeated every 200 ms.
        if (errno == EPERM && !m_refusedLogged) {
            m_refusedLogged = true;
            std::fprintf(stderr,
                         "libkx460mixer: refusing %s: the service there runs under another user\n",
                         m_socketPath.c_str());
        }
        return false;
    }
    // Shared with serve(): bytes that arrive behind the state reply stay in the decoder and are
    // handled there, not lost.
    FrameDecoder decoder;
    uint32_t helloSeq, stateSeq;
    {
        std::lock_guard lock(m_mutex);
        helloSeq = nextSequence();
        stateSeq = nextSequence();
    }
    MessageWriter hello(kHello);
    hello.putU8(kRoleComponent).putU32(uint32_t(::getpid()));
    std::vector<uint8_t> frames = hello.frame(helloSeq);
    const std::vector<uint8_t> getState = MessageWriter(kGetState).frame(stateSeq);
    // Both requests go out in one write, and the replies are then read in the same order.
    frames.insert(frames.end(), getState.begin(), getState.end());
    Reply helloReply, stateReply;
    bool ok = unixsocket::sendAll(fd, frames.data(), frames.size(), kDeadAfterMs)
        && readReply(fd, decoder, helloSeq, &helloReply) && helloReply.status >= 0
        && readReply(fd, decoder, stateSeq, &stateReply) && stateReply.status >= 0;
    if (ok) {
        MessageReader in(stateReply.payload);
        ok = state->read(&in);
    }
    if (!ok) {
        ::close(fd);
        return false;
    }
    {
        // The socket is in place and the old connection's output dropped before m_up lets
        // enqueue() accept requests.
        std::lock_guard lock(m_sendMutex);
        m_fd = fd;
        m_out.clear();
    }
    {
        std::lock_guard lock(m_mutex);
        m_lastHeartbeat = Clock::now();
        m_broken = false;
        m_up = true;
    }
    // Called before serve(), so the listener has the whole state before it hears of any later
    // change. m_up is already set, so it may send from here.
    m_listener->linkUp(*state);
    serve(decoder);
    return true;
}

void DeviceLink::serve(FrameDecoder &decoder)
{
    Message message;
    for (;;) {
        // Empties the decoder before polling: frames left over from the greeting would not make
        // the socket readable again.
        for (;;) {
            const auto result = decoder.next(&message);
            if (result == FrameDecoder::Result::NeedMore)
                break;
            if (result == FrameDecoder::Result::Malformed)
                return;
            dispatch(message);
        }
        if (m_stop || m_broken)
            return;
        const int timeoutMs = serviceTimers();
        if (timeoutMs < 0) {
            std::fprintf(stderr, "libkx460mixer: the device service at %s stopped answering\n",
                         m_socketPath.c_str());
            return;
        }
        // POLLOUT is asked for only while output waits; a socket with room is nearly always
        // writable, and poll would return without pause.
        const short events = short(POLLIN | (hasQueuedOutput() ? POLLOUT : 0));
        // m_fd is read without the lock because only this thread changes it.
        pollfd fds[2] = {{m_fd, events, 0}, {m_wakeFd, POLLIN, 0}};
        const int rc = ::poll(fds, 2, timeoutMs);
        if (rc < 0 && errno != EINTR)
            return;
        if (rc <= 0)
            continue;
        if (fds[1].revents & POLLIN) {
            uint64_t value = 0;
            [[maybe_unused]] ssize_t n = ::read(m_wakeFd, &value, sizeof value);
        }
        if (fds[0].revents & POLLOUT) {
            std::lock_guard lock(m_sendMutex);
            if (!flushLocked())
                return;
        }
        // A hang-up is read too, so that data sent before the service closed is still handled; the
        // read that returns 0 then ends the loop.
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            uint8_t buffer[65536];
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            if (n <= 0)
                return;
            decoder.append(buffer, size_t(n));
        }
    }
}

// A reply whose sequence is not registered is dropped. A known one leaves m_pending before its
// hook runs, so closeLink() cannot run that hook a second time.
void DeviceLink::dispatch(Message &message)
{
    if (message.type != kReply) {
        m_listener->linkMessage(message);
        return;
    }
    std::shared_ptr<Pending> pending;
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_pending.find(message.sequence);
        if (it == m_pending.end())
            return;
        pending = it->second;
        m_pending.erase(it);
    }
    Reply reply;
    MessageReader in(message.payload);
    // A reply too short to hold a status still completes its request, as kErrFail, so a waiting
    // call() is not left to time out.
    if (!in.getI32(&reply.status))
        reply.status = kxdriver::kErrFail;
    else
        reply.payload.assign(message.payload.begin() + 4, message.payload.end());
    // Runs before `done` is set: when call() returns with a reply, its hook has finished.
    if (pending->hook)
        pending->hook(reply.status);
    {
        std::lock_guard lock(m_mutex);
        pending->reply = std::move(reply);
        pending->done = true;
    }
    m_cv.notify_all();
}

// Once m_fd is -1, enqueue() refuses, so no request can be registered between the two locked
// blocks. Those accepted earlier are in m_pending and are taken over by the swap.
void DeviceLink::closeLink()
{
    {
        std::lock_guard lock(m_sendMutex);
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        m_out.clear();
    }
    std::map<uint32_t, std::shared_ptr<Pending>> unanswered;
    {
        std::lock_guard lock(m_mutex);
        m_up = false;
        unanswered.swap(m_pending);
    }
    // Requests still waiting fail; the state block of the next connection
    // tells what the device holds.
    for (auto &[sequence, pending] : unanswered) {
        // Hooks run on entries already taken out of the map and without a lock, so a hook that
        // calls send() is refused and does not deadlock.
        if (pending->hook)
            pending->hook(kxdriver::kErrNoService);
    }
    {
        std::lock_guard lock(m_mutex);
        for (auto &[sequence, pending] : unanswered) {
            pending->reply = {kxdriver::kErrNoService, {}};
            pending->done = true;
        }
    }
    m_cv.notify_all();
}

// connectAndGreet() returns true only after a connection has been served and has ended, so
// linkDown() follows a linkUp(), except when stopping. A lost connection is retried at once; a
// failed attempt waits 200 ms or until reconnectNow().
void DeviceLink::run()
{
    while (!m_stop) {
        StateBlock state;
        const bool wasUp = connectAndGreet(&state);
        if (wasUp) {
            closeLink();
            if (!m_stop)
                m_listener->linkDown();
        }
        if (!m_stop && !wasUp)
            waitForWake(kReconnectIntervalMs);
    }
}

} // namespace kxdriver
