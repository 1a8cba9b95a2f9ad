#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkRequest>
#include <QString>

// How the soak's clients present themselves to the editor's remote service:
// the one place that knows the service's access rules, one function per
// protocol. A client presents the pairing token given with --token (or
// KX460_SOAK_TOKEN), else the one the editor publishes for this user's own
// programs in <runtimeDir>/kx460-remote-token.<uid>, read afresh at each
// (re)connection; with neither it presents nothing, as a loopback client
// needed nothing before.
class RemoteLogin
{
public:
    static void setToken(const QString &token) { s_token = token; }
    static QString token();
    // Where the token comes from, for the report: "--token", "the editor's
    // token file" or "none".
    static QString tokenSource();

    // The phone page's socket request to the service at `port` on loopback:
    // the token in the address, as the page's own address carries it.
    static QNetworkRequest pageRequest(quint16 port);
    // The datagrams an OSC client sends first, and again each time it renews
    // its subscription: pairing when there is a token, then the subscription
    // of the sender's own port.
    static QList<QByteArray> oscGreeting();

private:
    static inline QString s_token;
};
