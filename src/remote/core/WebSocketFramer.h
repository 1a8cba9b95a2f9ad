#pragma once

#include <QByteArray>
#include <QString>

// The server side of WebSocket framing (RFC 6455): takes a client's bytes
// and hands back whole messages, and frames the server's own. A client must
// mask every frame; an unmasked one, a reserved bit, an unknown opcode, a bad
// control frame, text that is not UTF-8 or a message past the size limit
// fails the connection, with the close code to send.
class WebSocketFramer
{
public:
    enum class Opcode : quint8 {
        Continuation = 0,
        Text = 1,
        Binary = 2,
        Close = 8,
        Ping = 9,
        Pong = 10
    };

    struct Message {
        enum class Kind { None, Text, Binary, Ping, Pong, Close, Failure } kind = Kind::None;
        QByteArray payload;
        quint16 closeCode = 0; // for Close (what the client sent) and Failure (what to send)
        QString reason;        // for Failure
    };

    explicit WebSocketFramer(qsizetype maxMessageBytes) : m_maxMessage(maxMessageBytes) {}

    void feed(const QByteArray &bytes) { m_input += bytes; }
    // The next whole message from what was fed; kind None when more bytes
    // are needed. After a Failure the framer takes nothing more.
    Message next();

    // A server frame (never masked): one whole message or a control frame.
    static QByteArray frame(Opcode opcode, const QByteArray &payload);
    static QByteArray closeFrame(quint16 code, const QString &reason);
    // The Sec-WebSocket-Accept value for a client's Sec-WebSocket-Key.
    static QByteArray acceptKey(const QByteArray &clientKey);

private:
    Message fail(quint16 code, const char *reason);

    qsizetype m_maxMessage;
    QByteArray m_input;
    QByteArray m_fragments;
    Opcode m_fragmentOpcode = Opcode::Continuation;
    bool m_failed = false;
};
