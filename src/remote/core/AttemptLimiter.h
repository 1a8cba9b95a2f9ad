#pragma once

#include "remote/LruTable.h"
#include "remote/RateLimiter.h"

#include <QString>

#include <functional>

// Limits wrong pairing tokens, per client and in total, for every server of
// the remote service. A client may fail `clientBurst` times, then once every
// 1 / `clientPerSecond` seconds; all clients together `totalBurst` times, then
// `totalPerSecond` a second. At most `capacity` clients are followed; a new
// one evicts the least recently seen (the total limit still holds for it), so
// many senders never clear the others' counts.
//
// Use: if (!mayAttempt(key)) refuse without looking at the token; else check
// it and call noteFailure(key) or noteSuccess(key).
class AttemptLimiter
{
public:
    struct Limits {
        double clientBurst = 10;
        double clientPerSecond = 0.1;
        double totalBurst = 100;
        double totalPerSecond = 10;
        int capacity = 4096;
    };
    using Clock = std::function<qint64()>;

    AttemptLimiter() : AttemptLimiter(Limits{}) {}
    explicit AttemptLimiter(const Limits &limits, Clock clock = &RateLimiter::monotonicMs);

    // Whether `clientKey` may have a token checked now.
    bool mayAttempt(const QString &clientKey);
    void noteFailure(const QString &clientKey);
    // Forgets the client's failures.
    void noteSuccess(const QString &clientKey);

    // Clients whose failures are being followed.
    int followedClients() const { return m_clients.size(); }

private:
    Limits m_limits;
    Clock m_clock;
    LruTable<RateLimiter> m_clients;
    RateLimiter m_total;
};
