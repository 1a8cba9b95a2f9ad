/*
 * Refills a token bucket lazily from the time passed at each call, so no timer is needed.
 */
#include "remote/RateLimiter.h"

#include <algorithm>
#include <chrono>

RateLimiter::RateLimiter(double rate, double burst) : m_rate(rate), m_burst(burst), m_tokens(burst)
{}

qint64 RateLimiter::monotonicMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void RateLimiter::refill(qint64 nowMs)
{
    // The first call only records the time, as the bucket starts full. At 200 tokens a second, 50
    // ms adds 10, up to the burst.
    if (m_lastMs >= 0 && nowMs > m_lastMs)
        m_tokens = std::min(m_burst, m_tokens + double(nowMs - m_lastMs) * m_rate / 1000.0);
    // A time earlier than the last one is ignored, so no interval is credited twice.
    if (nowMs > m_lastMs)
        m_lastMs = nowMs;
}

bool RateLimiter::available(qint64 nowMs, double amount)
{
    refill(nowMs);
    return m_tokens >= amount;
}

bool RateLimiter::take(qint64 nowMs, double amount)
{
    if (!available(nowMs, amount)) {
        ++m_dropped;
        return false;
    }
    m_tokens -= amount;
    return true;
}
