#pragma once

#include <QHostAddress>
#include <QString>

// Who may use the remote service. Only this computer (loopback) while the
// local network is off; with it on, every client must present the pairing
// token. The token is made afresh for each run and whenever the user asks for
// a new one, and is never stored.
class RemoteAccess
{
public:
    RemoteAccess();

    bool networkEnabled() const { return m_network; }
    void setNetworkEnabled(bool on) { m_network = on; }

    // The address the servers listen on: loopback, or with the local network
    // on the network address (every interface unless the user chose one).
    QHostAddress listenAddress() const;
    void setNetworkAddress(const QHostAddress &address) { m_networkAddress = address; }

    const QString &token() const { return m_token; }
    void renewToken();

    // Whether a client at `peer` that presented `token` (empty when none) may
    // use the service.
    bool admits(const QHostAddress &peer, const QString &token) const;
    // Whether a client at `peer` must present the token at all.
    bool needsToken(const QHostAddress &peer) const;

    // Compares in time independent of where the texts differ.
    static bool sameToken(const QString &a, const QString &b);
    // Eight characters of an alphabet without look-alikes, in two groups.
    static QString makeToken();

private:
    bool m_network = false;
    QHostAddress m_networkAddress{QHostAddress::AnyIPv4};
    QString m_token;
};
