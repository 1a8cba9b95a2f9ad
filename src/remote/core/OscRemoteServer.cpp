/*
 * Reads OSC datagrams from a UDP socket and a private Unix socket and turns them into reads and
 * writes on the RemoteHub. readPending() feeds both sockets into handle(), which applies the rate
 * limits, size check, decoding and token check in that order before handleMessage() picks a
 * handler by address. Answers go through reply(), which holds them to a byte budget; hub and name
 * changes go through broadcast() and broadcastName() straight to send(), outside that budget. The
 * subscriber list ties the two together: handleSubscribe() fills it, expireSubscriptions() thins
 * it, and both dumps and broadcasts take their targets from it.
 */
#include "remote/OscRemoteServer.h"

#include "mixer/ChannelNames.h"
#include "remote/OscUnixSocket.h"
#include "remote/RateLimiter.h"
#include "remote/RemoteAccess.h"
#include "remote/RemoteHub.h"
#include "remote/RemoteNames.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Milliseconds between the fallback reads of m_poll, and so the longest a datagram waits when a
// notification is missed and the event loop is free.
constexpr int kPollMs = 250;

// The level in dB of a fader text such as "-6.50", "+6.00" or "-inf".
float levelOfText(const QString &text)
{
    // Accepts a trailing unit: "+6.00 dB" loses its "dB" and is trimmed to "+6.00", giving 6.0.
    // Text that is no number gives NaN rather than 0, which would read as a real level.
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1String("-inf"), Qt::CaseInsensitive))
        return -std::numeric_limits<float>::infinity();
    bool ok = false;
    QString number = t;
    number.remove(QLatin1String("dB"), Qt::CaseInsensitive);
    const float value = number.trimmed().toFloat(&ok);
    return ok ? value : std::numeric_limits<float>::quiet_NaN();
}

// Whether a datagram's address is /subscribe or /unsubscribe, read from its
// first bytes without decoding it.
bool isSubscription(const char *data, qint64 size)
{
    // Comparing length + 1 bytes takes in the terminating zero, so "/subscribers" does not match
    // "/subscribe". The size test comes first and keeps memcmp within the received bytes.
    const auto startsWith = [&](const char *address, qint64 length) {
        return size > length && std::memcmp(data, address, size_t(length) + 1) == 0;
    };
    return startsWith("/subscribe", 10) || startsWith("/unsubscribe", 12);
}

bool isInt(const QVariant &value)
{
    // OSC has two integer types, i and h, so both widths count as an integer.
    return value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong;
}

} // namespace

OscRemoteServer::OscRemoteServer(RemoteHub *hub, RemoteAccess *access, QObject *parent)
    : QObject(parent), m_hub(hub), m_access(access), m_unix(new OscUnixSocket(this))
{
    // With interval 0 and a single shot, the drain runs once on a later pass of the event loop,
    // after other waiting events have had their chance.
    m_drain.setSingleShot(true);
    m_drain.setInterval(0);
    m_poll.setInterval(kPollMs);
    connect(&m_socket, &QUdpSocket::readyRead, this, &OscRemoteServer::readPending);
    connect(m_unix, &OscUnixSocket::readyRead, this, &OscRemoteServer::readPending);
    connect(&m_drain, &QTimer::timeout, this, &OscRemoteServer::readPending);
    connect(&m_poll, &QTimer::timeout, this, &OscRemoteServer::readPending);
    connect(&m_expiry, &QTimer::timeout, this, &OscRemoteServer::expireSubscriptions);
    connect(m_hub, &RemoteHub::valueChanged, this, &OscRemoteServer::broadcast);
    if (ChannelNames *names = m_hub->channelNames())
        connect(names, &ChannelNames::changed, this, &OscRemoteServer::broadcastName);
    // Also gives m_expiry its interval, so it must run before listen() starts that timer.
    setSubscriptionLifetime(kSubscriptionLifetimeMs);
}

OscRemoteServer::~OscRemoteServer()
{
    // Closes only the Unix socket, which removes its file; the server's own close() would emit
    // subscribersChanged during destruction as well.
    m_unix->close();
}

bool OscRemoteServer::listen(const QHostAddress &address, quint16 port)
{
    // Listening again starts afresh: earlier subscriptions and rate counts are gone even when the
    // bind below fails.
    close();
    if (!m_socket.bind(address, port))
        return false;
    // The private socket is optional: a failure here is only logged, and UDP service goes on.
    const QString path = RemoteAccess::oscSocketPath();
    if (!path.isEmpty() && !m_unix->bind(path))
        qWarning("OSC: the private socket %s cannot be made", qPrintable(path));
    m_poll.start();
    m_expiry.start();
    return true;
}

void OscRemoteServer::close()
{
    // Subscribers and limits are dropped with the sockets, and subscribersChanged is emitted even
    // when the list was already empty.
    m_socket.close();
    m_unix->close();
    m_drain.stop();
    m_poll.stop();
    m_expiry.stop();
    m_subscribers.clear();
    m_limits.clear();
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

QString OscRemoteServer::privateSocketPath() const
{
    return m_unix->path();
}

void OscRemoteServer::setSubscriptionLifetime(int ms)
{
    // Checks run four times per lifetime, within 10 ms to 5 s: the default 75000 ms gives 18750,
    // held to 5000, while 20 ms gives 5, raised to 10. A subscription can therefore outlast its
    // lifetime by about one interval.
    m_lifetimeMs = std::max(1, ms);
    m_expiry.setInterval(std::clamp(m_lifetimeMs / 4, 10, 5000));
}

void OscRemoteServer::readPending()
{
    // A share per turn of the event loop, half to each socket, so that a
    // flood on one neither starves the other nor keeps the user interface
    // from painting; what is left waits for the next turn, never for a
    // notification that may not come again.
    int udpBudget = kDatagramsPerTurn / 2;
    // The readers take the budgets by reference and count them down, so what remains after
    // readUnix() is its unused share. If it reads 28 of 128, UDP may read 100 more.
    int unixBudget = kDatagramsPerTurn / 2;
    readUdp(udpBudget);
    readUnix(unixBudget);
    readUdp(unixBudget); // what the Unix socket left unused
    // A Unix budget of 0 means that socket may still hold datagrams, or that UDP used up the rest.
    // Either way another turn is scheduled, which at worst finds nothing to read.
    if (m_socket.hasPendingDatagrams() || unixBudget == 0)
        m_drain.start();
}

void OscRemoteServer::readUdp(int &budget)
{
    // The extra byte lets handle() tell a datagram of exactly kMaxDatagram bytes from a longer
    // one, which fills the buffer and reports 1025.
    char buffer[kMaxDatagram + 1];
    while (budget > 0 && m_socket.hasPendingDatagrams()) {
        QHostAddress host;
        quint16 port = 0;
        const qint64 size = m_socket.readDatagram(buffer, sizeof buffer, &host, &port);
        if (size < 0)
            break;
        --budget;
        // The null path is what makes this endpoint a UDP one; see Endpoint::isUnix().
        handle(buffer, size, {host, port, QString()});
    }
}

void OscRemoteServer::readUnix(int &budget)
{
    char buffer[kMaxDatagram + 1];
    while (budget > 0) {
        QString path;
        // The size returned may exceed the buffer, since a cut datagram reports its full length.
        // handle() must check it before using it as a length.
        const qint64 size = m_unix->read(buffer, sizeof buffer, path);
        if (size < 0)
            break;
        --budget;
        // An unbound sender cannot be answered: a path of "" marks it.
        handle(buffer, size, {QHostAddress(), 0, path.isNull() ? QStringLiteral("") : path});
    }
}

QString OscRemoteServer::clientKey(const Endpoint &endpoint)
{
    // Identifies one sender for its own message and reply budgets: the socket path, or host and
    // port. Unix senders without a path all share the key "unix:".
    if (endpoint.isUnix())
        return QStringLiteral("unix:") + endpoint.path;
    return endpoint.host.toString() + QLatin1Char('/') + QString::number(endpoint.port);
}

QString OscRemoteServer::hostKey(const Endpoint &endpoint)
{
    // Groups senders for the per-host limits. All Unix senders count as one host, whatever their
    // paths.
    return endpoint.isUnix() ? QStringLiteral("unix") : endpoint.host.toString();
}

void OscRemoteServer::handle(const char *data, qint64 size, const Endpoint &sender)
{
    // Counted before any refusal, so the dropped count is always a part of this one.
    ++m_datagramsRead;
    // Excess is dropped here, before anything is decoded. Subscriptions have a
    // budget of their own, so that a host writing at its limit keeps them.
    const bool admitted = isSubscription(data, size)
        ? m_limits.admitSubscription(hostKey(sender))
        : m_limits.admitMessage(clientKey(sender), hostKey(sender));
    // No error goes back for a dropped datagram, so a flood does not produce answers.
    if (!admitted) {
        ++m_datagramsDropped;
        return;
    }
    // Must come before decoding: for a longer datagram only the first part is in the buffer, and
    // copying size bytes would run past its end.
    if (size > kMaxDatagram) {
        sendError(sender, QStringLiteral("message too large"));
        return;
    }
    std::optional<OscCodec::Message> message = OscCodec::decode(QByteArray(data, int(size)));
    if (!message) {
        sendError(sender, QStringLiteral("malformed message"));
        return;
    }
    // The token is the last argument; over the Unix socket it may be left out.
    QString token;
    // Over UDP a trailing string is always taken off as the token, right or wrong. Over the Unix
    // socket it is taken off only when it matches, so "/query s:<address>" without a token keeps
    // its address.
    if (!message->arguments.isEmpty() && message->arguments.last().typeId() == QMetaType::QString
        && (!sender.isUnix() || m_access->tokenMatches(message->arguments.last().toString())))
        token = message->arguments.takeLast().toString();
    // A UDP message without a trailing string is verified with an empty token. The key is made
    // from the host alone, so the sender's port plays no part in the verdict.
    if (!sender.isUnix()) {
        const RemoteAccess::Verdict verdict =
            m_access->verify(RemoteAccess::clientKey(sender.host), token);
        if (verdict != RemoteAccess::Verdict::Admitted) {
            sendError(sender, RemoteAccess::describe(verdict));
            return;
        }
    }
    handleMessage(*message, sender);
}

void OscRemoteServer::handleMessage(OscCodec::Message &message, const Endpoint &sender)
{
    // Fixed commands are matched first, then name addresses, then the parameter book. The
    // arguments no longer hold the token here, so the argument counts below concern the request
    // itself.
    RemoteNames names(m_hub->channelNames());
    // A user's name stands for its channel or mix in every address.
    const QString path = names.resolve(message.path);
    const QVariantList &args = message.arguments;
    if (path == QLatin1String("/auth")) {
        if (!args.isEmpty())
            sendError(sender, QStringLiteral("too many arguments"), path);
        else
            reply({OscCodec::encode(QStringLiteral("/paired"), {})}, sender);
        return;
    }
    if (path == QLatin1String("/subscribe") || path == QLatin1String("/unsubscribe")) {
        handleSubscribe(message, sender, path == QLatin1String("/subscribe"));
        return;
    }
    if (path == QLatin1String("/dump")) {
        handleDump(message, sender);
        return;
    }
    if (path == QLatin1String("/query")) {
        // A missing argument or one that is not a string is a bad value; two or more are too many.
        if (args.size() != 1 || args.first().typeId() != QMetaType::QString) {
            sendError(sender,
                      args.size() > 1 ? QStringLiteral("too many arguments")
                                      : QStringLiteral("bad value"),
                      path);
            return;
        }
        // The queried address arrives as an argument, so it needs its own resolving; the one above
        // covered only the message path.
        const QString address = names.resolve(args.first().toString());
        const int index = m_hub->book().find(address);
        if (index < 0)
            sendError(sender, QStringLiteral("unknown address"), address);
        else
            reply({valueMessage(index)}, sender);
        return;
    }
    // Name addresses belong to no book parameter and are told apart by a key of 0 or more.
    if (const int key = RemoteNames::keyOfNameAddress(path); key >= 0) {
        handleName(names, key, args, sender);
        return;
    }
    const int index = m_hub->book().find(path);
    if (index < 0) {
        sendError(sender, QStringLiteral("unknown address"), path);
        return;
    }
    if (args.size() > 1) {
        sendError(sender, QStringLiteral("too many arguments"), path);
        return;
    }
    // The argument alone separates asking from setting: none returns the value, one writes it.
    if (args.isEmpty())
        reply({valueMessage(index)}, sender);
    else
        handleWrite(index, args.first(), sender);
}

void OscRemoteServer::handleName(RemoteNames &names, int key, const QVariantList &args,
                                 const Endpoint &sender)
{
    // Answers use the address built from the key, not the spelling the sender used.
    const QString address = RemoteNames::nameAddress(key);
    if (args.size() > 1) {
        sendError(sender, QStringLiteral("too many arguments"), address);
        return;
    }
    if (!args.isEmpty()) {
        // The name as kept goes back in reply; subscribers hear of the
        // change through broadcastName.
        if (const QString refused = names.rename(key, args.first()); !refused.isEmpty()) {
            sendError(sender, refused, address);
            return;
        }
    }
    // Reached both by a plain question and after an accepted rename.
    reply({names.nameMessage(key)}, sender);
}

void OscRemoteServer::handleWrite(int index, const QVariant &value, const Endpoint &sender)
{
    const RemoteParam &param = m_hub->book().at(index);
    // A successful write is answered only when it was clamped; the new value reaches subscribers
    // through the hub's valueChanged. Cases that set number leave result for the clamping step
    // below, the others write at once.
    RemoteHub::WriteResult result = RemoteHub::WriteResult::BadValue;
    std::optional<qint64> number;
    const QString source = sender.isUnix()
        ? tr("OSC, this computer")
        : tr("OSC %1:%2").arg(sender.host.toString()).arg(sender.port);
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        number = value.toLongLong();
        break;
    case QMetaType::Double: {
        const double real = value.toDouble();
        // Minus infinity is a valid level, fader fully down, and is written as "-inf". Plus
        // infinity, NaN and any non-finite value for a parameter that is not a level are refused.
        if (!std::isfinite(real))
            result = param.isLevel() && real < 0
                ? m_hub->writeText(index, QStringLiteral("-inf"), source)
                : RemoteHub::WriteResult::BadValue;
        else if (param.isLevel())
            result = m_hub->writeText(index, QString::number(real, 'f', 2), source);
        else
            number = std::llround(std::clamp(real, -1e9, 1e9));
        break;
    }
    case QMetaType::Bool:
        // Switches skip the range step, since only 0 or 1 can be written.
        result = m_hub->write(index, value.toBool() ? 1 : 0, source);
        break;
    default:
        result = m_hub->writeText(index, value.toString(), source);
        break;
    }
    // Clamped as 64 bits before narrowing to int, so a large h argument cannot wrap round. With a
    // range of 0 to 10, 12 is written as 10.
    if (number) {
        int min = 0;
        int max = 0;
        const bool ranged = m_hub->valueRange(index, min, max);
        const int written = ranged ? int(std::clamp<qint64>(*number, min, max))
                                   : int(std::clamp<qint64>(*number, INT_MIN, INT_MAX));
        result = m_hub->write(index, written, source);
        // Compared with the rounded number, so rounding alone is not reported: 2.6 written as 3
        // gets no /clamped, while 12 held to 10 does.
        if (result == RemoteHub::WriteResult::Ok && written != *number) {
            reply({OscCodec::encode(QStringLiteral("/clamped"), {param.address, written})}, sender);
            return;
        }
    }
    if (result != RemoteHub::WriteResult::Ok)
        sendError(sender, RemoteHub::describe(result), param.address);
}

void OscRemoteServer::handleSubscribe(const OscCodec::Message &message, const Endpoint &sender,
                                      bool subscribe)
{
    const QVariantList &args = message.arguments;
    if (args.size() > 1) {
        sendError(sender, QStringLiteral("too many arguments"), message.path);
        return;
    }
    Endpoint target = sender;
    if (!args.isEmpty()) {
        // Anything but an integer becomes -1 and fails the range check. Unix senders may not give
        // a port, as their target is a path.
        const qint64 port = isInt(args.first()) ? args.first().toLongLong() : -1;
        if (sender.isUnix() || port < 1 || port > 65535) {
            sendError(sender, QStringLiteral("bad port"), message.path);
            return;
        }
        // Only the port can be chosen; the host stays the sender's, so a client cannot direct
        // changes to another host.
        target.port = quint16(port);
    }
    if (target.isUnix() && target.path.isEmpty()) {
        return; // an unbound Unix sender cannot hear anything
    }
    // Matches host, port and path together, so one program may hold several subscriptions on
    // different ports.
    const auto found = std::find_if(m_subscribers.begin(), m_subscribers.end(),
                                    [&](const Subscription &s) { return s.target == target; });
    // Unsubscribing sends no confirmation, and a target that is not subscribed is passed over
    // silently.
    if (!subscribe) {
        if (found != m_subscribers.end()) {
            m_subscribers.erase(found);
            emit subscribersChanged();
        }
        return;
    }
    const qint64 now = RateLimiter::monotonicMs();
    // A renewal only moves the time forward and skips the limits below, so existing subscribers
    // can renew while the list is full.
    if (found != m_subscribers.end()) {
        found->renewedMs = now;
    } else {
        const QString host = hostKey(target);
        const auto onHost =
            std::count_if(m_subscribers.cbegin(), m_subscribers.cend(),
                          [&](const Subscription &s) { return hostKey(s.target) == host; });
        // The per-host limit leaves room for others: one host can fill 8 of the 32 places. All
        // Unix subscribers together count as one host here.
        if (onHost >= kSubscriptionsPerHost) {
            sendError(sender, QStringLiteral("too many subscriptions from this host"),
                      message.path);
            return;
        }
        if (m_subscribers.size() >= kMaxSubscribers) {
            sendError(sender, QStringLiteral("too many subscribers"), message.path);
            return;
        }
        m_subscribers.append({target, now});
        emit subscribersChanged();
    }
    // The confirmation goes to the subscribed target, which may be another port than the sender's;
    // errors go to the sender. For a Unix target the port is 0.
    reply({OscCodec::encode(QStringLiteral("/subscribed"), {int(target.port)})}, target);
}

void OscRemoteServer::handleDump(const OscCodec::Message &message, const Endpoint &sender)
{
    const QVariantList &args = message.arguments;
    if (args.size() > 1) {
        sendError(sender, QStringLiteral("too many arguments"), message.path);
        return;
    }
    // No argument means 0, every mix; a non-integer becomes -1 and is refused. An explicit 0 also
    // asks for everything.
    const qint64 mix = args.isEmpty() ? 0 : isInt(args.first()) ? args.first().toLongLong() : -1;
    if (mix < 0 || mix > 4) {
        sendError(sender, QStringLiteral("bad value"), message.path);
        return;
    }
    // Only to a subscription: the sender's own, else its host's.
    QList<Endpoint> targets;
    for (const Subscription &s : std::as_const(m_subscribers)) {
        if (s.target == sender)
            targets = {sender};
    }
    // Lets a program that sends from one port and listens on another get its dump on the listening
    // one. For a Unix sender this reaches every Unix subscription.
    if (targets.isEmpty()) {
        for (const Subscription &s : std::as_const(m_subscribers)) {
            if (hostKey(s.target) == hostKey(sender)
                && (sender.isUnix() || s.target.host.isEqual(sender.host)))
                targets << s.target;
        }
    }
    if (targets.isEmpty()) {
        sendError(sender, QStringLiteral("subscribe first"), message.path);
        return;
    }
    QList<QByteArray> messages;
    for (int i = 0; i < m_hub->book().size(); ++i) {
        // Mixes are numbered from 1 in messages but from 0 in the book, so i:2 selects parameters
        // whose mix is 1.
        if (mix == 0 || m_hub->book().at(i).mix == mix - 1)
            messages << valueMessage(i);
    }
    // The whole list is one reply, so each target gets the full dump or, over its budget, none of
    // it.
    for (const Endpoint &target : std::as_const(targets))
        reply(messages, target);
}

void OscRemoteServer::expireSubscriptions()
{
    const qint64 now = RateLimiter::monotonicMs();
    // Only an age above the lifetime ends a subscription; at exactly the lifetime it stays.
    const auto removed = m_subscribers.removeIf(
        [&](const Subscription &s) { return now - s.renewedMs > m_lifetimeMs; });
    if (removed > 0)
        emit subscribersChanged();
}

QByteArray OscRemoteServer::valueMessage(int index) const
{
    const RemoteParam &param = m_hub->book().at(index);
    const RemoteHub::Value value = m_hub->value(index);
    QVariantList args;
    // Levels carry a leading dB float that other parameters lack, derived from the display text:
    // "-6.50" sends f:-6.5, then the raw value, then the text.
    if (param.isLevel())
        args << double(levelOfText(value.text));
    args << value.value << value.text;
    return OscCodec::encode(param.address, args);
}

void OscRemoteServer::sendError(const Endpoint &to, const QString &reason, const QString &address)
{
    const QString text =
        address.isEmpty() ? reason : reason + QStringLiteral(": ") + address.left(200);
    reply({OscCodec::encode(QStringLiteral("/error"), {text})}, to);
}

void OscRemoteServer::reply(const QList<QByteArray> &messages, const Endpoint &to)
{
    qint64 bytes = 0;
    for (const QByteArray &message : messages)
        bytes += message.size();
    // The sum is admitted or refused as a unit, and a refused reply vanishes without an error,
    // which would itself be a reply.
    if (!m_limits.admitReply(clientKey(to), hostKey(to), bytes))
        return;
    m_bytesReplied += bytes;
    for (const QByteArray &message : messages)
        send(message, to);
}

void OscRemoteServer::send(const QByteArray &bytes, const Endpoint &to)
{
    // Empty bytes mean the message could not be encoded. The UDP state gates Unix sends too, since
    // the server counts as listening only while UDP is bound.
    if (bytes.isEmpty() || !isListening())
        return;
    if (to.isUnix())
        m_unix->send(bytes, to.path);
    else
        m_socket.writeDatagram(bytes, to.host, to.port);
}

void OscRemoteServer::broadcastName(int key)
{
    if (m_subscribers.isEmpty())
        return;
    const RemoteNames names(m_hub->channelNames());
    // For kAllKeys no key is skipped; otherwise just the one that matches is sent. Each message is
    // encoded once and shared by all subscribers.
    for (int k = 0; k < NameBook::kKeyCount; ++k) {
        if (key != ChannelNames::kAllKeys && k != key)
            continue;
        const QByteArray bytes = names.nameMessage(k);
        for (const Subscription &subscriber : std::as_const(m_subscribers))
            send(bytes, subscriber.target);
    }
}

void OscRemoteServer::broadcast(int index)
{
    // Returning early saves building a message nobody would get. A client that made the change
    // receives it too when subscribed.
    if (m_subscribers.isEmpty())
        return;
    const QByteArray bytes = valueMessage(index);
    for (const Subscription &subscriber : std::as_const(m_subscribers))
        send(bytes, subscriber.target);
}
