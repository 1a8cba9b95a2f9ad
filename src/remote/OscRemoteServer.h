#pragma once

#include "remote/OscCodec.h"
#include "remote/RateLimiter.h"

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QSet>
#include <QUdpSocket>

class RemoteAccess;
class RemoteHub;

// The remote service's OSC side, over UDP. Messages (see README for the list):
//   <address> <value>             set a parameter (i raw, f in dB for levels,
//                                  s typed text, T/F for switches)
//   <address>                      ask for its value; the answer goes to the sender
//   /query s:<address>             the same
//   /dump [i:<mix 1..4>]           every value (of one mix) to the sender
//   /subscribe [i:<port>] [s:<token>]   every confirmed change from now on goes to
//                                  the sender's host at <port> (default: the sender's port)
//   /unsubscribe [i:<port>]
//   /auth s:<token>                pairs the sender's host without subscribing
// A value message is <address> followed by, for levels, f:<dB> i:<raw> s:<text>,
// else i:<value> s:<text>. Refusals come back as /error s:<reason> [s:<address>].
class OscRemoteServer : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxDatagram = 1024;
    static constexpr int kMaxSubscribers = 32;
    static constexpr int kDatagramsPerTurn = 64;

    OscRemoteServer(RemoteHub *hub, RemoteAccess *access, QObject *parent = nullptr);

    bool listen(const QHostAddress &address, quint16 port);
    void close();
    bool isListening() const;
    quint16 port() const;
    QString errorString() const { return m_socket.errorString(); }
    int subscriberCount() const { return int(m_subscribers.size()); }
    // Datagrams read since the server started, refused and dropped ones included.
    int datagramsRead() const { return m_datagramsRead; }

signals:
    void subscribersChanged();

private:
    struct Endpoint {
        QHostAddress host;
        quint16 port = 0;
        bool operator==(const Endpoint &other) const
        {
            return port == other.port && host.isEqual(other.host);
        }
    };

    void readPending();
    void handle(const QByteArray &datagram, const Endpoint &sender);
    void handleSubscribe(const OscCodec::Message &message, const Endpoint &sender, bool subscribe);
    bool paired(const QHostAddress &host) const;
    void sendValue(int index, const Endpoint &to);
    void sendError(const Endpoint &to, const QString &reason, const QString &address = QString());
    void send(const QByteArray &bytes, const Endpoint &to);
    void broadcast(int index);
    QByteArray valueMessage(int index) const;

    RemoteHub *m_hub;
    RemoteAccess *m_access;
    QUdpSocket m_socket;
    QList<Endpoint> m_subscribers;
    QSet<QString> m_pairedHosts;
    QHash<QString, RateLimiter> m_limiters;
    bool m_readScheduled = false;
    int m_datagramsRead = 0;
};
