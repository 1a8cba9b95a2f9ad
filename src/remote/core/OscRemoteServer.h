#pragma once

#include "remote/OscClientLimits.h"
#include "remote/OscCodec.h"

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QTimer>
#include <QUdpSocket>

class OscUnixSocket;
class RemoteAccess;
class RemoteHub;
class RemoteNames;

// The remote service's OSC side: UDP, and a Unix datagram socket in the
// private runtime folder for this user's own programs (see RemoteAccess).
// Over UDP every message carries the pairing token as its last argument,
// s:<token>; over the Unix socket no token is needed. Messages (the manual
// lists them):
//   <address> <value>        set a parameter (i raw, f in dB for levels, s typed
//                            text, T/F for switches); a value outside the range
//                            is clamped and answered /clamped s:<address> i:<value>
//   <address>                ask for its value; the answer goes to the sender
//   /query s:<address>       the same
//   /dump [i:<mix 1..4>]     every value (of one mix), to the sender when it is
//                            subscribed, else to its host's subscriptions
//   /subscribe [i:<port>]    every confirmed change from now on goes to the
//                            sender's host at <port> (default: the sender's port);
//                            ends unless renewed within the lifetime
//   /unsubscribe [i:<port>]
//   /auth                    checks the token: /paired
// A value message is <address> followed by, for levels, f:<dB> i:<raw> s:<text>,
// else i:<value> s:<text>. Refusals come back as /error s:<reason>, where the
// reason names the address when it is about one ("unknown address: /mix/9/master").
class OscRemoteServer : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxDatagram = 1024;
    static constexpr int kMaxSubscribers = 32;
    static constexpr int kSubscriptionsPerHost = 8;
    static constexpr int kSubscriptionLifetimeMs = 75000; // renew at least every 60 s
    // Read per turn of the event loop before the rest waits for the next turn.
    static constexpr int kDatagramsPerTurn = 256;
    static constexpr int kReplyBytesPerSecond = int(OscClientLimits::kReplyBytesPerSecond);
    static constexpr int kHostBurst = int(OscClientLimits::kHostMessageBurst);

    OscRemoteServer(RemoteHub *hub, RemoteAccess *access, QObject *parent = nullptr);
    ~OscRemoteServer() override;

    // Binds UDP at `address`:`port` and the private socket. False when UDP
    // cannot be bound; without a private runtime folder there is no private socket.
    bool listen(const QHostAddress &address, quint16 port);
    void close();
    bool isListening() const;
    quint16 port() const;
    QString errorString() const { return m_socket.errorString(); }
    // The Unix socket's path while it is bound; empty else.
    QString privateSocketPath() const;
    int subscriberCount() const { return int(m_subscribers.size()); }
    // Datagrams read since the server started, refused and dropped ones included.
    int datagramsRead() const { return m_datagramsRead; }
    // Of those, dropped unread because their client or host was over its rate.
    int datagramsDropped() const { return m_datagramsDropped; }
    // Bytes sent in answer to requests (not to subscriptions' changes).
    qint64 bytesReplied() const { return m_bytesReplied; }
    // For tests: subscriptions end this long after their last /subscribe.
    void setSubscriptionLifetime(int ms);

signals:
    void subscribersChanged();

private:
    // A UDP host and port, or a Unix socket path (host null).
    struct Endpoint {
        QHostAddress host;
        quint16 port = 0;
        QString path;
        bool isUnix() const { return !path.isNull(); }
        bool operator==(const Endpoint &other) const
        {
            return port == other.port && path == other.path && host.isEqual(other.host);
        }
    };
    struct Subscription {
        Endpoint target;
        qint64 renewedMs = 0;
    };

    void readPending();
    void readUdp(int &budget);
    void readUnix(int &budget);
    void handle(const char *data, qint64 size, const Endpoint &sender);
    void handleMessage(OscCodec::Message &message, const Endpoint &sender);
    void handleSubscribe(const OscCodec::Message &message, const Endpoint &sender, bool subscribe);
    void handleDump(const OscCodec::Message &message, const Endpoint &sender);
    void handleWrite(int index, const QVariant &value, const Endpoint &sender);
    void handleName(RemoteNames &names, int key, const QVariantList &args, const Endpoint &sender);
    void expireSubscriptions();
    QByteArray valueMessage(int index) const;
    void sendError(const Endpoint &to, const QString &reason, const QString &address = QString());
    // A reply to a request: sent only within the target's reply budget.
    void reply(const QList<QByteArray> &messages, const Endpoint &to);
    void send(const QByteArray &bytes, const Endpoint &to);
    void broadcast(int index);
    // A name's report to every subscriber; every name for ChannelNames::kAllKeys.
    void broadcastName(int key);
    static QString clientKey(const Endpoint &endpoint);
    static QString hostKey(const Endpoint &endpoint);

    RemoteHub *m_hub;
    RemoteAccess *m_access;
    QUdpSocket m_socket;
    OscUnixSocket *m_unix;
    QList<Subscription> m_subscribers;
    OscClientLimits m_limits;
    QTimer m_drain;  // the next turn's share of a long queue
    QTimer m_poll;   // reads even should a socket notification be missed
    QTimer m_expiry; // ends unrenewed subscriptions
    int m_lifetimeMs = kSubscriptionLifetimeMs;
    int m_datagramsRead = 0;
    int m_datagramsDropped = 0;
    qint64 m_bytesReplied = 0;
};
