#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kxproto {

// Bytes waiting to go out on a non-blocking stream socket: append() adds
// frames, flush() writes what the socket takes now and keeps the rest. Not
// thread-safe; the owner guards it.
class OutputQueue
{
public:
    void append(const std::vector<uint8_t> &bytes);
    // Sends without waiting. False when the peer is gone or the socket failed.
    bool flush(int fd);
    size_t pending() const { return m_bytes.size() - m_start; }
    bool empty() const { return pending() == 0; }
    void clear();

private:
    std::vector<uint8_t> m_bytes;
    size_t m_start = 0;
};

} // namespace kxproto
