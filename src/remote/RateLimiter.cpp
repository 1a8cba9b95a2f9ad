/*
 * Limits a message rate by counting tokens that are refilled from elapsed time at each call,
 * without a timer.
 */
#include "remote/RateLimiter.h"

#include <algorithm>

RateLimiter::RateLimiter(double rate, double burst) : m_rate(rate), m_burst(burst), m_tokens(burst)
{
    m_clock.start();
}

bool RateLimiter::take()
{
    const qint64 now = m_clock.elapsed();
    // At 200 a second, 50 ms add 10 tokens; idle time cannot save up more than the burst.
    m_tokens = std::min(m_burst, m_tokens + double(now - m_lastMs) * m_rate / 1000.0);
    m_lastMs = now;
    if (m_tokens < 1.0) {
        ++m_dropped;
        return false;
    }
    m_tokens -= 1.0;
    return true;
}
