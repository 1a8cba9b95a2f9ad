#pragma once

#include "protocol/Protocol.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kxproto {

// Cuts a byte stream into messages. A length prefix outside kMinBody..kMaxBody
// makes the stream malformed for good: the peer is to be disconnected, since
// nothing after it can be trusted. Never buffers more than one maximal message.
class FrameDecoder
{
public:
    enum class Result { NeedMore, Message, Malformed };

    void append(const uint8_t *data, size_t size);
    Result next(Message *out);
    bool malformed() const { return m_malformed; }
    // Bytes that a read may append without exceeding one maximal message.
    size_t room() const;
    // Whether bytes wait to be cut (a whole message may be among them).
    bool hasBuffered() const { return m_start < m_buffer.size(); }

private:
    std::vector<uint8_t> m_buffer;
    size_t m_start = 0;
    bool m_malformed = false;
};

} // namespace kxproto
