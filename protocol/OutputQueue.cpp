/*
 * Holds outgoing bytes until a socket accepts them; m_start separates the sent from the unsent,
 * and flush resumes there.
 */
#include "protocol/OutputQueue.h"

#include <cerrno>
#include <sys/socket.h>

namespace kxproto {

namespace {
constexpr size_t kCompactAbove = 64u << 10;
constexpr size_t kKeepCapacity = 1u << 20;
} // namespace

void OutputQueue::append(const std::vector<uint8_t> &bytes)
{
    if (m_start > 0 && m_start == m_bytes.size())
        clear();
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
}

bool OutputQueue::flush(int fd)
{
    while (m_start < m_bytes.size()) {
        // MSG_NOSIGNAL turns a vanished peer into an error return instead of SIGPIPE, and
        // MSG_DONTWAIT keeps a full socket from blocking.
        const ssize_t n = ::send(fd, m_bytes.data() + m_start, m_bytes.size() - m_start,
                                 MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            m_start += size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // A full socket is no failure; the rest waits for the next flush.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        return false;
    }
    if (m_start == m_bytes.size())
        clear();
    else if (m_start > kCompactAbove) {
        // After 70000 of 200000 bytes went out, the other 130000 move to the front; after 50000
        // nothing moves, as that is below 64 KiB.
        m_bytes.erase(m_bytes.begin(), m_bytes.begin() + long(m_start));
        m_start = 0;
    }
    return true;
}

void OutputQueue::clear()
{
    m_bytes.clear();
    m_start = 0;
    if (m_bytes.capacity() > kKeepCapacity)
        m_bytes.shrink_to_fit(); // a backlog that has drained gives its memory back
}

} // namespace kxproto
