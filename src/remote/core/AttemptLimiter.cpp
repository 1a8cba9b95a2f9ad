/*
 * Charges failed token checks to a bucket per client and to one shared by all; mayAttempt() asks
 * both, and noteFailure() takes from both.
 */
#include "remote/AttemptLimiter.h"

AttemptLimiter::AttemptLimiter(const Limits &limits, Clock clock)
    : m_limits(limits),
      m_clock(std::move(clock)),
      m_clients(limits.capacity),
      m_total(limits.totalPerSecond, limits.totalBurst)
{}

bool AttemptLimiter::mayAttempt(const QString &clientKey)
{
    const qint64 now = m_clock();
    // find() adds no entry, so a client without failures evicts nobody.
    if (RateLimiter *client = m_clients.find(clientKey); client && !client->available(now))
        return false;
    return m_total.available(now);
}

void AttemptLimiter::noteFailure(const QString &clientKey)
{
    const qint64 now = m_clock();
    m_clients
        .obtain(clientKey,
                [this] { return RateLimiter(m_limits.clientPerSecond, m_limits.clientBurst); })
        .take(now);
    m_total.take(now);
}

void AttemptLimiter::noteSuccess(const QString &clientKey)
{
    // The shared bucket gets nothing back for a success.
    m_clients.remove(clientKey);
}
