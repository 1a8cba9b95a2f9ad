/*
 * Turns the bytes a WebSocket client sends into whole messages and builds the frames that go back.
 * Bytes gather in m_input; next() takes complete frames off its front, joins data fragments in
 * m_fragments and returns at the first finished message or control frame. One feed may hold
 * several messages, so next() has to be called again until it returns None or Failure. The static
 * functions touch none of this state.
 */
#include "remote/WebSocketFramer.h"

#include <QCryptographicHash>
#include <QStringDecoder>

namespace {

// Close codes of RFC 6455; fail() puts one in closeCode for the caller to send.
constexpr quint16 kProtocolError = 1002;
constexpr quint16 kInvalidData = 1007;
constexpr quint16 kTooBig = 1009;

bool isUtf8(const QByteArray &bytes)
{
    // Stateless makes a sequence cut off at the end an error, instead of keeping it for a
    // following call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)decoder.decode(bytes);
    return !decoder.hasError();
}

} // namespace

// Reports one Failure and latches it: from then on next() returns None, even if more bytes are
// fed.
WebSocketFramer::Message WebSocketFramer::fail(quint16 code, const char *reason)
{
    m_failed = true;
    m_input.clear();
    m_fragments.clear();
    Message message;
    message.kind = Message::Kind::Failure;
    message.closeCode = code;
    message.reason = QString::fromLatin1(reason);
    return message;
}

WebSocketFramer::Message WebSocketFramer::next()
{
    for (;;) {
        if (m_failed || m_input.size() < 2)
            return {};
        const auto *bytes = reinterpret_cast<const quint8 *>(m_input.constData());
        const bool fin = bytes[0] & 0x80;
        const auto opcode = Opcode(bytes[0] & 0x0f);
        const bool masked = bytes[1] & 0x80;
        // These three bits have meaning only under an extension, and none is implemented here.
        if (bytes[0] & 0x70)
            return fail(kProtocolError, "reserved bits set");
        if (!masked)
            return fail(kProtocolError, "unmasked frame");
        // Bit 3 marks control opcodes: 8 to 10 are known there and 0 to 2 among data frames, so 3
        // and 11 are both refused.
        const bool control = quint8(opcode) & 0x08;
        if (control ? quint8(opcode) > 10 : quint8(opcode) > 2)
            return fail(kProtocolError, "unknown opcode");
        quint64 length = bytes[1] & 0x7f;
        qsizetype offset = 2;
        // Control frames may be neither fragmented nor longer than 125 bytes, so the extended
        // lengths below apply to data frames only.
        if (control && (!fin || length > 125))
            return fail(kProtocolError, "bad control frame");
        // 126 and 127 announce a big-endian length in the next two or eight bytes: 126, 1, 44
        // means 300.
        if (length == 126) {
            if (m_input.size() < 4)
                return {};
            length = (quint64(bytes[2]) << 8) | bytes[3];
            offset = 4;
        } else if (length == 127) {
            if (m_input.size() < 10)
                return {};
            length = 0;
            for (int i = 0; i < 8; ++i)
                length = (length << 8) | bytes[2 + i];
            offset = 10;
        }
        // Judged before a byte of the payload is kept.
        if (length > quint64(m_maxMessage - m_fragments.size()))
            return fail(kTooBig, "message too big");
        // The limit above keeps this sum from overflowing. Returning here consumes nothing, so the
        // header is parsed again once more bytes have come.
        if (m_input.size() < offset + 4 + qsizetype(length))
            return {};
        // Points into m_input, so the payload must be unmasked before the frame is removed from
        // the buffer.
        const quint8 *mask = bytes + offset;
        QByteArray payload = m_input.mid(offset + 4, qsizetype(length));
        for (qsizetype i = 0; i < payload.size(); ++i)
            payload[i] = char(quint8(payload[i]) ^ mask[i % 4]);
        m_input.remove(0, offset + 4 + qsizetype(length));

        Message message;
        // A control frame may arrive between the fragments of a message; it is returned at once
        // and leaves the fragment state alone.
        if (control) {
            message.payload = payload;
            if (opcode == Opcode::Close) {
                message.kind = Message::Kind::Close;
                // A close without a code leaves closeCode at 0; bytes 3 and 232 give 1000.
                if (payload.size() >= 2)
                    message.closeCode = quint16((quint8(payload[0]) << 8) | quint8(payload[1]));
            } else {
                message.kind = opcode == Opcode::Ping ? Message::Kind::Ping : Message::Kind::Pong;
            }
            return message;
        }
        if (opcode == Opcode::Continuation) {
            // Continuation in m_fragmentOpcode means that no message is open; otherwise it holds
            // the type given by the first fragment.
            if (m_fragmentOpcode == Opcode::Continuation)
                return fail(kProtocolError, "continuation without a message");
        } else if (m_fragmentOpcode != Opcode::Continuation) {
            return fail(kProtocolError, "new message inside a fragmented one");
        } else {
            m_fragmentOpcode = opcode;
        }
        m_fragments += payload;
        if (!fin)
            continue;
        message.kind =
            m_fragmentOpcode == Opcode::Text ? Message::Kind::Text : Message::Kind::Binary;
        message.payload = std::exchange(m_fragments, QByteArray());
        m_fragmentOpcode = Opcode::Continuation;
        // Checked on the joined message, because a fragment may end in the middle of a character.
        if (message.kind == Message::Kind::Text && !isUtf8(message.payload))
            return fail(kInvalidData, "text is not UTF-8");
        return message;
    }
}

QByteArray WebSocketFramer::frame(Opcode opcode, const QByteArray &payload)
{
    QByteArray out;
    // The longest header is ten bytes: two, plus an eight-byte length.
    out.reserve(payload.size() + 10);
    // The high bit marks a final frame, as the server does not fragment its messages.
    out.append(char(0x80 | quint8(opcode)));
    const quint64 length = quint64(payload.size());
    if (length < 126) {
        out.append(char(length));
    } else if (length <= 0xffff) {
        out.append(char(126));
        out.append(char(length >> 8));
        out.append(char(length & 0xff));
    } else {
        out.append(char(127));
        for (int shift = 56; shift >= 0; shift -= 8)
            out.append(char((length >> shift) & 0xff));
    }
    out.append(payload);
    return out;
}

QByteArray WebSocketFramer::closeFrame(quint16 code, const QString &reason)
{
    QByteArray payload;
    payload.append(char(code >> 8));
    payload.append(char(code & 0xff));
    // With the two code bytes the payload is at most 122 bytes, within the 125 allowed to a
    // control frame.
    payload.append(reason.toUtf8().left(120));
    return frame(Opcode::Close, payload);
}

QByteArray WebSocketFramer::acceptKey(const QByteArray &clientKey)
{
    // RFC 6455 fixes this suffix. The client's key is hashed as the text it sent, without decoding
    // its base64.
    return QCryptographicHash::hash(clientKey + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11",
                                    QCryptographicHash::Sha1)
        .toBase64();
}
