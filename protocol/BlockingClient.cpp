/*
 * Runs a blocking request and reply exchange over a Unix socket. connectTo opens the socket and
 * sends kHello through call, which frames a request, sends it and feeds received bytes to the
 * decoder until the reply with the same sequence comes out. A failed send, a closed peer or bad
 * data closes the connection, while a timeout in the wait for the reply leaves it open.
 */
#include "protocol/BlockingClient.h"

#include "protocol/MessageReader.h"
#include "protocol/UnixSocket.h"

#include <cerrno>
#include <chrono>
#include <poll.h>
#include <system_error>
#include <unistd.h>

namespace kxproto {

BlockingClient::~BlockingClient()
{
    close();
}

void BlockingClient::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    // A fresh decoder drops leftover bytes and the malformed state, neither of which may reach the
    // next connection.
    m_decoder = FrameDecoder();
}

bool BlockingClient::connectTo(const std::string &path, Role role)
{
    close();
    m_fd = unixsocket::connectTo(path);
    if (m_fd < 0) {
        // Saved at once, since building the message could change errno.
        const int err = errno;
        if (err == ENOENT || err == ECONNREFUSED)
            m_error = "no virtual KX460 answers at " + path + " (is kx460-vdev running?)";
        else
            m_error = "cannot connect to " + path + ": " + std::generic_category().message(err);
        return false;
    }
    MessageWriter hello(kHello);
    hello.putU8(role).putU32(uint32_t(::getpid()));
    const auto reply = call(hello);
    if (!reply || reply->status < 0) {
        m_error = "the virtual KX460 at " + path + " did not answer";
        close();
        return false;
    }
    return true;
}

std::optional<BlockingClient::Reply> BlockingClient::call(const MessageWriter &request,
                                                          int timeoutMs)
{
    if (m_fd < 0)
        return std::nullopt;
    // Zero is skipped when the counter wraps, 0xFFFFFFFF going to 1, because messages the daemon
    // sends on its own carry 0.
    const uint32_t sequence = ++m_sequence == 0 ? ++m_sequence : m_sequence;
    const std::vector<uint8_t> frame = request.frame(sequence);
    if (!unixsocket::sendAll(m_fd, frame.data(), frame.size(), timeoutMs)) {
        m_error = "the virtual KX460 went away";
        close();
        return std::nullopt;
    }
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    Message message;
    for (;;) {
        switch (m_decoder.next(&message)) {
        case FrameDecoder::Result::Message:
            // A late reply to an earlier request that timed out has an older sequence and is
            // skipped too.
            if (message.type == kReply && message.sequence == sequence) {
                MessageReader reader(message.payload);
                Reply reply;
                if (!reader.getI32(&reply.status)) {
                    m_error = "malformed reply";
                    close();
                    return std::nullopt;
                }
                // The status read above proves that the payload has at least 4 bytes.
                reply.payload.assign(message.payload.begin() + 4, message.payload.end());
                return reply;
            }
            continue; // a message the daemon sent on its own
        case FrameDecoder::Result::Malformed:
            m_error = "malformed data from the virtual KX460";
            close();
            return std::nullopt;
        case FrameDecoder::Result::NeedMore:
            break;
        }
        // Measured against the fixed deadline, so interruptions and unrelated messages do not
        // extend the wait. Less than 1 ms left truncates to 0 and counts as expired.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            m_error = "the virtual KX460 did not answer in time";
            return std::nullopt;
        }
        pollfd p{m_fd, POLLIN, 0};
        const int rc = ::poll(&p, 1, int(left));
        if (rc < 0 && errno == EINTR)
            continue;
        // A poll timeout goes round once more, and the deadline check above then ends the call.
        if (rc <= 0)
            continue;
        uint8_t buffer[65536];
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0) {
            m_error = "the virtual KX460 closed the connection";
            close();
            return std::nullopt;
        }
        m_decoder.append(buffer, size_t(n));
    }
}

} // namespace kxproto
