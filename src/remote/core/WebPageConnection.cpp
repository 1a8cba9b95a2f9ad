/*
 * Takes one accepted socket through two stages: it gathers an HTTP head and emits it, then the
 * owner either answers once with respond() or switches to WebSocket frames with acceptWebSocket().
 * m_headRead and m_webSocket decide what readInput() does with arriving bytes, and m_closing stops
 * reading and sending as soon as an end is decided. Disconnects, socket errors and timeouts all
 * lead to finish(), which emits finished() once so that the owner can drop the object.
 */
#include "remote/WebPageConnection.h"

#include <QTcpSocket>

#include <sys/socket.h>

namespace {

// A status missing from this list goes out as "Error", so a newly used one needs its phrase here.
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 101:
        return "Switching Protocols";
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 413:
        return "Content Too Large";
    case 426:
        return "Upgrade Required";
    case 429:
        return "Too Many Requests";
    case 431:
        return "Request Header Fields Too Large";
    case 503:
        return "Service Unavailable";
    default:
        return "Error";
    }
}

} // namespace

// The peer's address is copied now because the socket clears its own on disconnecting, while the
// owner still needs it afterwards to release its count for that host.
WebPageConnection::WebPageConnection(QTcpSocket *socket, qsizetype maxMessageBytes, QObject *parent)
    : QObject(parent), m_socket(socket), m_peer(socket->peerAddress()), m_framer(maxMessageBytes)
{
    // The socket arrives as a child of the server; reparented, it lives as long as this
    // connection.
    m_socket->setParent(this);
    m_socket->setReadBufferSize(kReadBufferBytes);
    // Echoes are small frames sent while earlier ones may be unacknowledged:
    // without this, Nagle's algorithm holds them for the page's delayed ACK.
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // A failing socket can emit both errorOccurred and disconnected; finish() ignores the second
    // call.
    connect(m_socket, &QTcpSocket::readyRead, this, &WebPageConnection::readInput);
    connect(m_socket, &QTcpSocket::disconnected, this, &WebPageConnection::finish);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &WebPageConnection::finish);
    // A head that does not arrive in time holds a connection for nothing.
    m_headTimer.setSingleShot(true);
    connect(&m_headTimer, &QTimer::timeout, this, [this] { respond(408, "text/plain", {}); });
    m_headTimer.start(kHeadTimeoutMs);
    // Bytes that came before the connects above may raise no new readyRead. The call is queued so
    // that the owner can connect to requestArrived first.
    if (m_socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &WebPageConnection::readInput, Qt::QueuedConnection);
}

WebPageConnection::~WebPageConnection()
{
    // Cut off first: abort() can emit disconnected(), which would run finish() and its signal
    // during destruction.
    m_socket->disconnect(this);
    m_socket->abort();
}

void WebPageConnection::readInput()
{
    if (m_closing)
        return;
    if (m_webSocket) {
        readFrames();
        return;
    }
    // Once the head is handed over, further bytes stay in the socket until acceptWebSocket()
    // switches to frames.
    if (m_headRead)
        return;
    // Only as much as a head may take: a body, if one follows, is never read.
    m_head += m_socket->read(HttpRequestHead::kMaxBytes + 1 - m_head.size());
    // A fresh parser reads the whole gathered head on each arrival. The read above allows one byte
    // over the limit, so an oversized head can be told from one that just fits.
    HttpRequestHead head;
    switch (head.parse(m_head)) {
    case HttpRequestHead::Status::Incomplete:
        return;
    case HttpRequestHead::Status::TooLarge:
        respond(431, "text/plain", {});
        return;
    case HttpRequestHead::Status::Malformed:
        respond(400, "text/plain", {});
        return;
    case HttpRequestHead::Status::Complete:
        // Both are settled before the signal, since the owner may answer or upgrade within it.
        m_headTimer.stop();
        m_headRead = true;
        emit requestArrived(head);
        return;
    }
}

void WebPageConnection::readFrames()
{
    // A chunk may hold several frames or only part of one, so the framer is emptied after each
    // feed before more is read.
    while (!m_closing && m_socket->bytesAvailable() > 0) {
        m_framer.feed(m_socket->read(kReadBufferBytes));
        for (;;) {
            WebSocketFramer::Message message = m_framer.next();
            using Kind = WebSocketFramer::Message::Kind;
            if (message.kind == Kind::None)
                break;
            switch (message.kind) {
            case Kind::Text:
                emit textReceived(QString::fromUtf8(message.payload));
                break;
            case Kind::Binary:
                emit binaryReceived();
                break;
            case Kind::Ping:
                m_socket->write(
                    WebSocketFramer::frame(WebSocketFramer::Opcode::Pong, message.payload));
                break;
            case Kind::Pong:
            case Kind::None:
                break;
            case Kind::Close:
                // A close code of 0 is answered with 1000, normal closure.
                closeWebSocket(message.closeCode ? message.closeCode : 1000, QString());
                return;
            case Kind::Failure:
                closeWebSocket(message.closeCode, message.reason);
                return;
            }
            // A slot run by the signals above may have closed the connection; messages still in
            // the framer are then dropped.
            if (m_closing)
                return;
        }
    }
}

void WebPageConnection::respond(int status, const QByteArray &mimeType, const QByteArray &body,
                                const QList<QPair<QByteArray, QByteArray>> &fields)
{
    // One answer per connection: closeGracefully() sets m_closing, so a later call, from the head
    // timer for instance, does nothing.
    if (m_closing)
        return;
    m_headTimer.stop();
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status)
        + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n";
    if (!mimeType.isEmpty())
        out += "Content-Type: " + mimeType + "\r\n";
    for (const auto &field : fields)
        out += field.first + ": " + field.second + "\r\n";
    out += "\r\n" + body;
    m_socket->write(out);
    closeGracefully();
}

void WebPageConnection::acceptWebSocket(const HttpRequestHead &head)
{
    if (m_closing)
        return;
    m_webSocket = true;
    m_socket->write("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\n"
                    "Connection: Upgrade\r\nSec-WebSocket-Accept: "
                    + WebSocketFramer::acceptKey(head.field("Sec-WebSocket-Key")) + "\r\n\r\n");
    // Frames may have come with the head.
    const qsizetype headEnd = m_head.indexOf("\r\n\r\n") + 4;
    m_framer.feed(m_head.mid(headEnd));
    m_head.clear();
    QMetaObject::invokeMethod(this, &WebPageConnection::readFrames, Qt::QueuedConnection);
}

void WebPageConnection::sendText(const QByteArray &utf8)
{
    if (m_closing || !m_webSocket)
        return;
    // With 500 KiB still unsent, a message of 20 KiB would make 520 KiB, over the limit of 512,
    // and the client is cut off.
    if (m_socket->bytesToWrite() + utf8.size() > kMaxUnsentBytes) {
        // The client stopped reading: what it has not taken would only grow.
        // Reset rather than closed, so that the system does not keep the
        // unsent rest queued behind a closing handshake it would never take.
        const linger reset{1, 0};
        ::setsockopt(int(m_socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &reset,
                     sizeof reset);
        // This emits finished() before sendText() returns, so a caller looping over its
        // connections must expect one to drop out.
        abort();
        return;
    }
    m_socket->write(WebSocketFramer::frame(WebSocketFramer::Opcode::Text, utf8));
}

void WebPageConnection::closeWebSocket(quint16 code, const QString &reason)
{
    if (m_closing)
        return;
    if (m_webSocket)
        m_socket->write(WebSocketFramer::closeFrame(code, reason));
    closeGracefully();
}

void WebPageConnection::closeGracefully()
{
    m_closing = true;
    // Output already queued is still written before the socket closes, so an answer or close frame
    // just written goes out.
    m_socket->disconnectFromHost();
    if (m_socket->state() == QAbstractSocket::UnconnectedState) {
        finish();
        return;
    }
    // A client that takes nothing more must not hold the connection open.
    QTimer::singleShot(kCloseTimeoutMs, this, &WebPageConnection::abort);
}

// Also runs from the close timer, which may fire after the connection has finished normally.
void WebPageConnection::abort()
{
    if (m_finished)
        return;
    m_closing = true;
    m_socket->abort();
    finish();
}

void WebPageConnection::finish()
{
    if (m_finished)
        return;
    // Set before the signal, so that a call made from within it returns at once.
    m_finished = true;
    m_closing = true;
    m_headTimer.stop();
    emit finished();
}
