#pragma once

#include "remote/HttpRequestHead.h"
#include "remote/WebSocketFramer.h"

#include <QHostAddress>
#include <QObject>
#include <QTimer>

class QTcpSocket;

// One TCP connection to the phone page's server: first an HTTP request head,
// read within kHeadTimeoutMs and never past HttpRequestHead::kMaxBytes, then
// either one answer (and the connection closes) or, once the server accepts
// an upgrade, a WebSocket. What the connection holds in memory is bounded
// both ways: Qt's read buffer is capped, and a WebSocket whose unsent output
// passes kMaxUnsentBytes (a client that stopped reading) is cut off.
class WebPageConnection : public QObject
{
    Q_OBJECT

public:
    static constexpr int kHeadTimeoutMs = 5000;
    static constexpr qint64 kMaxUnsentBytes = qint64(512) * 1024;
    static constexpr qint64 kReadBufferBytes = qint64(16) * 1024;
    static constexpr int kCloseTimeoutMs = 2000;

    WebPageConnection(QTcpSocket *socket, qsizetype maxMessageBytes, QObject *parent = nullptr);
    ~WebPageConnection() override;

    QHostAddress peer() const { return m_peer; }
    bool isWebSocket() const { return m_webSocket; }
    bool isOpen() const { return !m_closing; }

    // Answers the request and closes the connection.
    void respond(int status, const QByteArray &mimeType, const QByteArray &body,
                 const QList<QPair<QByteArray, QByteArray>> &fields = {});
    // Accepts the WebSocket upgrade the request asked for.
    void acceptWebSocket(const HttpRequestHead &head);
    // Sends one text message; a client too far behind is disconnected.
    void sendText(const QByteArray &utf8);
    // Ends the WebSocket with a close frame, or the connection at once.
    void closeWebSocket(quint16 code, const QString &reason);
    void abort();

signals:
    void requestArrived(const HttpRequestHead &head);
    void textReceived(const QString &text);
    void binaryReceived();
    // The connection is gone; the owner deletes it later.
    void finished();

private:
    void readInput();
    void readFrames();
    void closeGracefully();
    void finish();

    QTcpSocket *m_socket;
    QHostAddress m_peer;
    QByteArray m_head;
    WebSocketFramer m_framer;
    QTimer m_headTimer;
    bool m_headRead = false;
    bool m_webSocket = false;
    bool m_closing = false;
    bool m_finished = false;
};
