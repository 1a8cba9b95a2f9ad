#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkRequest>
#include <QString>

// How the soak's clients present themselves to the editor's remote service:
// the one place that knows the service's access rules, one function per
// protocol. Today a loopback client needs nothing; a token given with
// --token (or KX460_SOAK_TOKEN) is presented the way a paired client
// presents it.
class RemoteLogin
{
public:
    static void setToken(const QString &token) { s_token = token; }
    static const QString &token() { return s_token; }

    // The phone page's socket request to the service at `port` on loopback.
    static QNetworkRequest pageRequest(quint16 port);
    // The datagrams an OSC client sends first, and again each time it renews
    // its subscription: pairing when a token is known, then the subscription
    // of the sender's own port.
    static QList<QByteArray> oscGreeting();

private:
    static inline QString s_token;
};
