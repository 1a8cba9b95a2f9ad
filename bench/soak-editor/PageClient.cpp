/*
 * Speaks JSON over a WebSocket: a timer sends fader values, and incoming messages are sorted by
 * type into values, refusals and errors. Each write is a marker, so all of them are timed. When
 * the connection drops, the client opens it again after a second with the same socket object and
 * timers, until stop() says otherwise. Timer and socket callbacks share the echo clock without a
 * lock, as both run in the client's thread.
 */
#include "PageClient.h"

#include "RemoteLogin.h"
#include "SoakTally.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QWebSocket>

// The final `false` means that this writer stays below the rate limit's drops, so a missing echo
// is an error outside a fault.
PageClient::PageClient(int number, QString address, quint16 port, SoakTally *tally)
    : SoakClient(number, std::move(address), tally, &tally->pages, false), m_port(port)
{}

void PageClient::start()
{
    m_socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    connect(m_socket, &QWebSocket::connected, this, [this] { m_open = true; });
    connect(m_socket, &QWebSocket::textMessageReceived, this, &PageClient::onText);
    connect(m_socket, &QWebSocket::disconnected, this, &PageClient::onDisconnected);
    m_writeTimer = new QTimer(this);
    m_writeTimer->setInterval(1000 / kWritesPerSecond);
    connect(m_writeTimer, &QTimer::timeout, this, &PageClient::write);
    // Comes last, when the signals are connected.
    connectSocket();
}

void PageClient::connectSocket()
{
    // The request is built anew for each attempt, so a reconnect presents the token as it is then.
    m_socket->open(RemoteLogin::pageRequest(m_port));
}

void PageClient::setWriting(bool on)
{
    if (!m_writeTimer)
        return;
    // Spreads the starts over the 100 ms write interval: client 1 waits 100 / 16 = 6 ms and client
    // 8 waits 50 ms.
    if (on) // the pages do not all write in the same millisecond
        QTimer::singleShot(m_number * 1000 / kWritesPerSecond / 16, m_writeTimer,
                           qOverload<>(&QTimer::start));
    else
        m_writeTimer->stop();
}

void PageClient::writeOnce()
{
    if (m_socket)
        write();
}

void PageClient::stop()
{
    // Keeps a reconnect that is already scheduled from opening the socket again.
    m_stopping = true;
    if (m_socket) {
        m_writeTimer->stop();
        // Cut before closing, so that this wanted close does not reach onDisconnected() and count
        // as a lost connection.
        m_socket->disconnect(this);
        m_socket->close();
    }
}

void PageClient::write()
{
    // Done before the connection check, so that markers sent before a disconnect still run out
    // while the page is offline.
    m_clock.expire();
    if (m_socket->state() != QAbstractSocket::ConnectedState) {
        publish();
        return;
    }
    // At 10 writes a second the 63 marker values take 6.3 s to come round, longer than the 5 s
    // limit for an echo, so in steady writing a value is not reused while it still waits.
    const int value = m_clock.nextMarker();
    const QJsonObject message{{QStringLiteral("type"), QStringLiteral("set")},
                              {QStringLiteral("address"), address()},
                              {QStringLiteral("value"), value}};
    m_socket->sendTextMessage(
        QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
    m_clock.sentMarker(value);
    ++m_clock.figures()->writes;
    publish();
}

void PageClient::onText(const QString &text)
{
    ++m_clock.figures()->received;
    // Text that is not a JSON object yields an empty one; its type is then empty and it ends as an
    // unknown type below.
    const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
    const QString type = message.value(QStringLiteral("type")).toString();
    if (type == QLatin1String("value")) {
        reported(message.value(QStringLiteral("address")).toString(),
                 message.value(QStringLiteral("value")).toInt());
    } else if (type == QLatin1String("state")) {
        // A whole state maps addresses to arrays whose first element is the value. The client's
        // own address among them passes through the echo clock like a single value.
        const QJsonObject values = message.value(QStringLiteral("values")).toObject();
        for (auto it = values.begin(); it != values.end(); ++it)
            reported(it.key(), it.value().toArray().at(0).toInt());
    } else if (type == QLatin1String("error")) {
        const QString reason = message.value(QStringLiteral("reason")).toString();
        if (message.value(QStringLiteral("address")).toString() == address()) {
            // Settles the oldest waiting marker, so that it does not run into the echo limit as
            // well.
            m_clock.refused();
            m_tally->refusal(reason);
        } else {
            m_tally->error(QStringLiteral("page error: %1").arg(reason.left(80)));
        }
    } else if (type == QLatin1String("refused")) {
        m_tally->error(QStringLiteral("page refused: %1")
                           .arg(message.value(QStringLiteral("reason")).toString().left(80)));
    } else if (type != QLatin1String("layout")) {
        // A layout message is accepted and ignored; only types not named here are errors.
        m_tally->error(QStringLiteral("page message of an unknown type"));
    }
    publish();
}

void PageClient::onDisconnected()
{
    // Written directly, not through publish(), which copies only the echo clock's state.
    m_open = false;
    if (m_stopping)
        return;
    m_tally->error(QStringLiteral("page disconnected (%1)").arg(m_socket->closeReason().left(60)));
    // Counts lost connections, before it is known whether the new attempt succeeds.
    ++m_tally->reconnects;
    // A page tries again by itself.
    QTimer::singleShot(1000, this, [this] {
        if (!m_stopping)
            connectSocket();
    });
}
