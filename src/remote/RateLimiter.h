#pragma once

#include <QElapsedTimer>

// A token bucket: `rate` messages a second on average, bursts of up to `burst`.
// Each client of the remote service has one, so a flood from one client is
// dropped before it costs the user interface anything.
class RateLimiter
{
public:
    RateLimiter(double rate = 200.0, double burst = 400.0);

    // Takes one token; false when the bucket is empty (the message is dropped).
    bool take();
    // Messages dropped since the bucket was made.
    int dropped() const { return m_dropped; }

private:
    double m_rate;
    double m_burst;
    double m_tokens;
    QElapsedTimer m_clock;
    qint64 m_lastMs = 0;
    int m_dropped = 0;
};
