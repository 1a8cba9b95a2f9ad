#pragma once

#include <QtGlobal>

// A token bucket: `rate` tokens a second on average, bursts of up to `burst`.
// Each client of the remote service has one for its messages, so a flood from
// one client is dropped before it costs the user interface anything; the
// failed-attempt limiter keeps its counts in them too. Times are milliseconds
// of a monotonic clock (monotonicMs() unless the caller brings its own).
class RateLimiter
{
public:
    RateLimiter(double rate = 200.0, double burst = 400.0);

    // Takes one token (or `amount`); false when there are not as many (the
    // message is dropped).
    bool take() { return take(monotonicMs()); }
    bool take(qint64 nowMs, double amount = 1.0);
    // Whether `amount` tokens are there, without taking them.
    bool available(qint64 nowMs, double amount = 1.0);
    // Messages dropped since the bucket was made.
    int dropped() const { return m_dropped; }

    static qint64 monotonicMs();

private:
    void refill(qint64 nowMs);

    double m_rate;
    double m_burst;
    double m_tokens;
    qint64 m_lastMs = -1;
    int m_dropped = 0;
};
