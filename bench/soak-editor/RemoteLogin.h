#pragma once

#include <QByteArray>
#include <QNetworkRequest>
#include <QString>
#include <QVariantList>

// How the soak's clients present themselves to the editor's remote service:
// the one place that knows the service's access rules, one function per
// protocol. A client presents the pairing token given with --token (or
// KX460_SOAK_TOKEN), else the one the editor publishes for this user's own
// programs in <runtimeDir>/kx460-remote-token.<uid> (looked at again after a
// second, so a renewed token is taken up); with neither it presents nothing,
// as a loopback client needed nothing before.
class RemoteLogin
{
public:
    static void setToken(const QString &token);
    // Safe from any thread.
    static QString token();
    // Where the token comes from, for the report: "--token", "the editor's
    // token file" or "none".
    static QString tokenSource();

    // The phone page's socket request to the service at `port` on loopback:
    // the token in the address, as the page's own address carries it.
    static QNetworkRequest pageRequest(quint16 port);
    // A datagram of an OSC client: the message with the token as its last
    // argument, as every message over UDP carries it.
    static QByteArray oscMessage(const QString &path, QVariantList arguments);
};
