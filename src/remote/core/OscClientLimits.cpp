/*
 * Holds rate limiters in two tables, by client and by host, and lets a message or reply through
 * only when both agree. Subscriptions are charged to the host alone.
 */
#include "remote/OscClientLimits.h"

OscClientLimits::OscClientLimits() : m_clients(kClients), m_hosts(kHosts) {}

OscClientLimits::Budget OscClientLimits::clientBudget()
{
    // The subscription limiter only fills the struct here, as admitSubscription() looks in the
    // host table.
    return {RateLimiter(kMessagesPerSecond, kMessageBurst),
            RateLimiter(kReplyBytesPerSecond, kReplyBytesPerSecond), RateLimiter(0, 0)};
}

OscClientLimits::Budget OscClientLimits::hostBudget()
{
    return {RateLimiter(kHostMessagesPerSecond, kHostMessageBurst),
            RateLimiter(kHostReplyBytesPerSecond, kHostReplyBytesPerSecond),
            RateLimiter(kHostSubscriptionsPerSecond, kHostSubscriptionBurst)};
}

bool OscClientLimits::admitMessage(const QString &client, const QString &host)
{
    const qint64 now = RateLimiter::monotonicMs();
    Budget &forHost = m_hosts.obtain(host, &hostBudget);
    // The host is asked first but charged last, so a message refused by the client's own limit
    // takes nothing from the host's other ports.
    if (!forHost.messages.available(now))
        return false;
    if (!m_clients.obtain(client, &clientBudget).messages.take(now))
        return false;
    forHost.messages.take(now);
    return true;
}

bool OscClientLimits::admitSubscription(const QString &host)
{
    return m_hosts.obtain(host, &hostBudget).subscriptions.take(RateLimiter::monotonicMs());
}

bool OscClientLimits::admitReply(const QString &client, const QString &host, qint64 bytes)
{
    const qint64 now = RateLimiter::monotonicMs();
    // Both references stay valid together because each obtain() changes a different table.
    Budget &forHost = m_hosts.obtain(host, &hostBudget);
    Budget &forClient = m_clients.obtain(client, &clientBudget);
    // Both are asked before either is charged, so a refused reply costs neither side anything.
    if (!forHost.replyBytes.available(now, double(bytes))
        || !forClient.replyBytes.available(now, double(bytes)))
        return false;
    forHost.replyBytes.take(now, double(bytes));
    forClient.replyBytes.take(now, double(bytes));
    return true;
}

void OscClientLimits::clear()
{
    m_clients.clear();
    m_hosts.clear();
}
