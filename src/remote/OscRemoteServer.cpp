/*
 * Lets remote clients read, write and follow parameters over UDP. readPending() takes datagrams in
 * batches and passes each to handle(), which applies the sender's rate limit, checks the size,
 * decodes, and demands pairing for everything but /subscribe and /auth. Reads and writes go
 * through the hub, whose valueChanged signal drives broadcast() to the subscribers. Pairing and
 * rate limits are kept per host, subscriptions per host and port. close() forgets all three.
 */
#include "remote/OscRemoteServer.h"

#include "remote/RemoteAccess.h"
#include "remote/RemoteHub.h"

#include <QNetworkDatagram>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace {

// The level in dB of a fader text such as "-6.50", "+6.00" or "-inf".
float levelOfText(const QString &text)
{
    const QString t = text.trimmed();
    // Tested before the number is parsed, and only as a prefix, so "-inf dB" counts too.
    if (t.startsWith(QLatin1String("-inf"), Qt::CaseInsensitive))
        return -std::numeric_limits<float>::infinity();
    bool ok = false;
    QString number = t;
    number.remove(QLatin1String("dB"), Qt::CaseInsensitive);
    const float value = number.trimmed().toFloat(&ok);
    // NaN marks a text that is no number; valueMessage() sends it on as the level.
    return ok ? value : std::numeric_limits<float>::quiet_NaN();
}

// The port is left out, so all sockets of one host share a pairing and a rate limit.
QString hostKey(const QHostAddress &host)
{
    return host.toString();
}

} // namespace

OscRemoteServer::OscRemoteServer(RemoteHub *hub, RemoteAccess *access, QObject *parent)
    : QObject(parent), m_hub(hub), m_access(access)
{
    connect(&m_socket, &QUdpSocket::readyRead, this, &OscRemoteServer::readPending);
    connect(m_hub, &RemoteHub::valueChanged, this, &OscRemoteServer::broadcast);
}

bool OscRemoteServer::listen(const QHostAddress &address, quint16 port)
{
    // Listening again therefore drops existing clients, which must pair and subscribe anew.
    close();
    return m_socket.bind(address, port);
}

void OscRemoteServer::close()
{
    m_socket.close();
    m_subscribers.clear();
    m_pairedHosts.clear();
    m_limiters.clear();
    emit subscribersChanged();
}

bool OscRemoteServer::isListening() const
{
    return m_socket.state() == QAbstractSocket::BoundState;
}

quint16 OscRemoteServer::port() const
{
    return m_socket.localPort();
}

void OscRemoteServer::readPending()
{
    m_readScheduled = false;
    // A bounded number per turn of the event loop, so that a flood cannot
    // keep the user interface from painting.
    for (int n = 0; n < kDatagramsPerTurn && m_socket.hasPendingDatagrams(); ++n) {
        // One byte more than allowed is read, so that an oversized datagram arrives as 1025 bytes
        // and handle() can tell it from one of exactly 1024.
        const QNetworkDatagram datagram = m_socket.receiveDatagram(kMaxDatagram + 1);
        if (!datagram.isValid())
            continue;
        ++m_datagramsRead;
        handle(datagram.data(), {datagram.senderAddress(), quint16(datagram.senderPort())});
    }
    if (m_socket.hasPendingDatagrams() && !m_readScheduled) {
        m_readScheduled = true;
        // The zero timer lets other events run between batches: 200 waiting datagrams are read as
        // 64, 64, 64 and 8.
        QTimer::singleShot(0, this, &OscRemoteServer::readPending);
    }
}

bool OscRemoteServer::paired(const QHostAddress &host) const
{
    // A host that needs no token counts as paired without being in the set.
    return !m_access->needsToken(host) || m_pairedHosts.contains(hostKey(host));
}

void OscRemoteServer::handle(const QByteArray &datagram, const Endpoint &sender)
{
    auto limiter = m_limiters.find(hostKey(sender.host));
    if (limiter == m_limiters.end()) {
        // The table never exceeds 257 hosts. Clearing it also gives every known host a full bucket
        // again. It must happen before the insert, which supplies the iterator used below.
        if (m_limiters.size() > 256)
            m_limiters.clear(); // many senders: start counting afresh
        limiter = m_limiters.insert(hostKey(sender.host), RateLimiter());
    }
    // Dropped without a reply and before decoding, so a flood causes neither answers nor parsing.
    if (!limiter->take())
        return;
    if (datagram.size() > kMaxDatagram) {
        sendError(sender, QStringLiteral("message too large"));
        return;
    }
    const std::optional<OscCodec::Message> message = OscCodec::decode(datagram);
    if (!message) {
        sendError(sender, QStringLiteral("malformed message"));
        return;
    }
    const QString &path = message->path;
    const QVariantList &args = message->arguments;
    // Handled ahead of the pairing check, because these are the messages by which a host gets
    // paired.
    if (path == QLatin1String("/subscribe") || path == QLatin1String("/auth")) {
        handleSubscribe(*message, sender, path == QLatin1String("/subscribe"));
        return;
    }
    if (!paired(sender.host)) {
        sendError(sender, QStringLiteral("pairing token required"), path);
        return;
    }
    if (path == QLatin1String("/unsubscribe")) {
        handleSubscribe(*message, sender, false);
        return;
    }
    if (path == QLatin1String("/query")) {
        const QString address = args.isEmpty() ? QString() : args.first().toString();
        const int index = m_hub->book().find(address);
        if (index < 0)
            sendError(sender, QStringLiteral("unknown address"), address);
        else
            sendValue(index, sender);
        return;
    }
    if (path == QLatin1String("/dump")) {
        // Clients count mixes from 1, the book from 0: "/dump 2" sends the parameters whose mix is
        // 1. A missing argument, or text that is no number, gives 0 and so every parameter.
        const int mix = args.isEmpty() ? 0 : args.first().toInt();
        for (int i = 0; i < m_hub->book().size(); ++i) {
            const int paramMix = m_hub->book().at(i).mix;
            if (mix == 0 || paramMix == mix - 1)
                sendValue(i, sender);
        }
        return;
    }

    // Any path that is not a command is taken as a parameter address.
    const int index = m_hub->book().find(path);
    if (index < 0) {
        sendError(sender, QStringLiteral("unknown address"), path);
        return;
    }
    if (args.isEmpty()) {
        sendValue(index, sender);
        return;
    }
    const QVariant &value = args.first();
    const RemoteParam &param = m_hub->book().at(index);
    RemoteHub::WriteResult result = RemoteHub::WriteResult::BadValue;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        // Clamped rather than cut to 32 bits: 5000000000 becomes 2147483647 instead of wrapping to
        // an unrelated value.
        result = m_hub->write(index, int(std::clamp<qint64>(value.toLongLong(), INT_MIN, INT_MAX)));
        break;
    case QMetaType::Double: {
        const double number = value.toDouble();
        // Infinity and NaN must be sorted out before rounding. Only minus infinity on a level has
        // a meaning; NaN < 0 is false, so NaN ends as BadValue.
        if (!std::isfinite(number))
            result = param.isLevel() && number < 0 ? m_hub->writeText(index, QStringLiteral("-inf"))
                                                   : RemoteHub::WriteResult::BadValue;
        else if (param.isLevel())
            result = m_hub->writeText(index, QString::number(number, 'f', 2));
        else
            result = m_hub->write(index, int(std::lround(qBound(-1e6, number, 1e6))));
        break;
    }
    case QMetaType::Bool:
        result = m_hub->write(index, value.toBool() ? 1 : 0);
        break;
    default:
        result = m_hub->writeText(index, value.toString());
        break;
    }
    // Success is not answered here; subscribers learn of a change through broadcast().
    if (result != RemoteHub::WriteResult::Ok)
        sendError(sender, RemoteHub::describe(result), path);
}

void OscRemoteServer::handleSubscribe(const OscCodec::Message &message, const Endpoint &sender,
                                      bool subscribe)
{
    // Arguments are told apart by type, not position. An integer from 1 to 65535 replaces the
    // port, others are ignored, and the host stays the sender's.
    Endpoint target = sender;
    QString token;
    for (const QVariant &argument : message.arguments) {
        if (argument.typeId() == QMetaType::Int && argument.toInt() > 0 && argument.toInt() < 65536)
            target.port = quint16(argument.toInt());
        else if (argument.typeId() == QMetaType::QString)
            token = argument.toString();
    }
    const bool isUnsubscribe = !subscribe && message.path == QLatin1String("/unsubscribe");
    // This asks needsToken(), not paired(): where a token is needed, each /subscribe and /auth
    // must carry it, even from a host already paired.
    if (!isUnsubscribe && m_access->needsToken(sender.host)) {
        if (!m_access->admits(sender.host, token)) {
            sendError(sender,
                      token.isEmpty() ? QStringLiteral("pairing token required")
                                      : QStringLiteral("wrong pairing token"),
                      message.path);
            return;
        }
        m_pairedHosts.insert(hostKey(sender.host));
    }
    if (isUnsubscribe) {
        // Host and port must both match, so a client that subscribed with its own port has to name
        // it again. The host stays paired.
        if (m_subscribers.removeAll(target) > 0)
            emit subscribersChanged();
        return;
    }
    if (!subscribe) {
        send(OscCodec::encode(QStringLiteral("/paired"), {}), sender);
        return;
    }
    // A repeated /subscribe adds no second entry but is confirmed again, even when the list is
    // full.
    if (!m_subscribers.contains(target)) {
        if (m_subscribers.size() >= kMaxSubscribers) {
            sendError(sender, QStringLiteral("too many subscribers"), message.path);
            return;
        }
        m_subscribers.append(target);
        emit subscribersChanged();
    }
    // Goes to the subscribed port, which may differ from the one the request came from.
    send(OscCodec::encode(QStringLiteral("/subscribed"), {int(target.port)}), target);
}

QByteArray OscRemoteServer::valueMessage(int index) const
{
    const RemoteParam &param = m_hub->book().at(index);
    const RemoteHub::Value value = m_hub->value(index);
    QVariantList args;
    // Levels carry the dB number in front, so their raw value is the second argument, not the
    // first.
    if (param.isLevel())
        args << double(levelOfText(value.text));
    args << value.value << value.text;
    return OscCodec::encode(param.address, args);
}

void OscRemoteServer::sendValue(int index, const Endpoint &to)
{
    send(valueMessage(index), to);
}

void OscRemoteServer::sendError(const Endpoint &to, const QString &reason, const QString &address)
{
    QVariantList args{reason};
    // Limits how much of the client's own text is echoed back.
    if (!address.isEmpty())
        args << address.left(200);
    send(OscCodec::encode(QStringLiteral("/error"), args), to);
}

void OscRemoteServer::send(const QByteArray &bytes, const Endpoint &to)
{
    // Empty bytes mean that encoding failed.
    if (!bytes.isEmpty() && isListening())
        m_socket.writeDatagram(bytes, to.host, to.port);
}

void OscRemoteServer::broadcast(int index)
{
    if (m_subscribers.isEmpty())
        return;
    // Encoded once, then the same bytes go to each subscriber.
    const QByteArray bytes = valueMessage(index);
    for (const Endpoint &subscriber : std::as_const(m_subscribers))
        send(bytes, subscriber);
}
