#pragma once

#include "remote/LruTable.h"
#include "remote/RateLimiter.h"

#include <QString>

// What each OSC client may cost: messages a second per client (address and
// port) with a cap per host over all its ports, and reply bytes a second per
// client and per host, so that a request with a forged source cannot make the
// server an amplifier. /subscribe and /unsubscribe are counted apart, per host:
// a program writing at its host's limit still renews its subscription, which
// would otherwise lapse unnoticed while it keeps asking. Both tables are bounded
// and evict the least recently seen client one at a time.
class OscClientLimits
{
public:
    static constexpr double kMessagesPerSecond = 200;
    static constexpr double kMessageBurst = 400;
    static constexpr double kHostMessagesPerSecond = 400;
    static constexpr double kHostMessageBurst = 800;
    static constexpr double kReplyBytesPerSecond = 32768;
    static constexpr double kHostReplyBytesPerSecond = 65536;
    static constexpr double kHostSubscriptionsPerSecond = 4;
    static constexpr double kHostSubscriptionBurst = 16;
    static constexpr int kClients = 1024;
    static constexpr int kHosts = 512;

    OscClientLimits();

    // Counts one message from `client` on `host`; false: drop it unread.
    bool admitMessage(const QString &client, const QString &host);
    // Counts one /subscribe or /unsubscribe from `host`; false: drop it unread.
    bool admitSubscription(const QString &host);
    // Counts `bytes` of replies to `client` on `host`; false: send none of them.
    bool admitReply(const QString &client, const QString &host, qint64 bytes);

    void clear();

private:
    struct Budget {
        RateLimiter messages;
        RateLimiter replyBytes;
        RateLimiter subscriptions; // kept for hosts only
    };
    static Budget clientBudget();
    static Budget hostBudget();

    LruTable<Budget> m_clients;
    LruTable<Budget> m_hosts;
};
