/*
 * Decides where the service listens and which peers must show a token. In local mode loopback
 * peers need none; in network mode every peer does, loopback included.
 */
#include "remote/RemoteAccess.h"

#include <QRandomGenerator>

RemoteAccess::RemoteAccess() : m_token(makeToken()) {}

QHostAddress RemoteAccess::listenAddress() const
{
    return m_network ? m_networkAddress : QHostAddress(QHostAddress::LocalHost);
}

void RemoteAccess::renewToken()
{
    m_token = makeToken();
}

bool RemoteAccess::needsToken(const QHostAddress &peer) const
{
    if (m_network)
        return true;
    // Loopback only: a peer from elsewhere cannot reach the socket, but refuse
    // it all the same should one arrive.
    return !peer.isLoopback();
}

bool RemoteAccess::admits(const QHostAddress &peer, const QString &token) const
{
    if (!needsToken(peer))
        return true;
    // Only a peer from outside in local mode gets here, and no token admits it.
    if (!m_network)
        return false;
    return sameToken(token, m_token);
}

bool RemoteAccess::sameToken(const QString &a, const QString &b)
{
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    // Differences are gathered without an early exit, so the time does not show where the first
    // one lies. Unequal lengths already make diff nonzero.
    unsigned diff = unsigned(x.size() ^ y.size());
    const qsizetype n = std::min(x.size(), y.size());
    for (qsizetype i = 0; i < n; ++i)
        diff |= unsigned(x[i] ^ y[i]);
    // An empty expected token matches nothing, not even an empty one.
    return diff == 0 && !b.isEmpty();
}

QString RemoteAccess::makeToken()
{
    // Leaves out I, O, 0 and 1, which are easily misread. The NUL is excluded from the draw below,
    // leaving 32 characters.
    static constexpr char kAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString token;
    for (int i = 0; i < 8; ++i) {
        if (i == 4)
            token += QLatin1Char('-');
        token +=
            QLatin1Char(kAlphabet[QRandomGenerator::system()->bounded(int(sizeof kAlphabet - 1))]);
    }
    return token;
}
