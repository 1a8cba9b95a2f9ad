/*
 * Turns appended stream bytes into messages, one per call of next, wherever the reads happened to
 * split them. m_start marks the first unread byte; consumed bytes stay before it until append
 * reclaims them.
 */
#include "protocol/FrameDecoder.h"

namespace kxproto {

void FrameDecoder::append(const uint8_t *data, size_t size)
{
    if (m_start > 0 && m_start == m_buffer.size()) {
        m_buffer.clear();
        m_start = 0;
    } else if (m_start > 65536) {
        // Moving the rest down only after more than 64 KiB has been consumed avoids a move for
        // every small frame.
        m_buffer.erase(m_buffer.begin(), m_buffer.begin() + long(m_start));
        m_start = 0;
    }
    m_buffer.insert(m_buffer.end(), data, data + size);
}

size_t FrameDecoder::room() const
{
    const size_t held = m_buffer.size() - m_start;
    const size_t limit = kLengthSize + kMaxBody;
    return held >= limit ? 0 : limit - held;
}

FrameDecoder::Result FrameDecoder::next(Message *out)
{
    if (m_malformed)
        return Result::Malformed;
    const size_t held = m_buffer.size() - m_start;
    if (held < kLengthSize)
        return Result::NeedMore;
    const uint8_t *p = m_buffer.data() + m_start;
    const uint32_t length =
        uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    // Checked before waiting for the body, so a bad length fails at once; it also ensures that the
    // payload range below is not negative.
    if (length < kMinBody || length > kMaxBody) {
        m_malformed = true;
        m_buffer.clear();
        m_start = 0;
        return Result::Malformed;
    }
    if (held < kLengthSize + length)
        return Result::NeedMore;
    const uint8_t *body = p + kLengthSize;
    out->type = body[0];
    out->sequence = uint32_t(body[1]) | (uint32_t(body[2]) << 8) | (uint32_t(body[3]) << 16)
        | (uint32_t(body[4]) << 24);
    out->payload.assign(body + kMinBody, body + length);
    // A length of 5 means an empty payload and consumes 9 bytes.
    m_start += kLengthSize + length;
    return Result::Message;
}

} // namespace kxproto
