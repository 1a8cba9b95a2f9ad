/*
 * Keeps the timed writes in a queue, oldest first, until an echo, a refusal or the time limit
 * settles them. Fillers and markers come from separate ranges, so a filler's echo finds no entry
 * in the queue. Nothing here runs on a timer: the owner has to call expire() regularly.
 */
#include "EchoClock.h"

#include "SoakTally.h"

#include <chrono>

namespace {

double preciseNowMs()
{
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

int EchoClock::nextFiller()
{
    // Steps over 40: 39 leads to 41, and 63 wraps to 1.
    do
        m_filler = m_filler % 63 + 1;
    while (m_filler == kSceneValueA);
    return m_filler;
}

int EchoClock::nextMarker()
{
    // The initial 0 and the top value 127 both lead to 64; 89 leads to 91.
    do
        m_marker = m_marker < 64 || m_marker >= 127 ? 64 : m_marker + 1;
    while (m_marker == kSceneValueB);
    return m_marker;
}

void EchoClock::sentMarker(int value)
{
    sent(value);
    m_pending.push_back({value, SoakTally::nowMs(), preciseNowMs()});
    ++m_figures->timed;
}

void EchoClock::echoed(int value)
{
    m_recalledSince = value == kSceneValueA || value == kSceneValueB;
    if (m_recalledSince)
        return;
    m_lastConfirmed = value;
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
        if (it->value != value)
            continue;
        m_figures->addLatency(preciseNowMs() - it->atPreciseMs);
        ++m_figures->echoes;
        // Older markers were dropped or coalesced: echoes come in order.
        m_pending.erase(m_pending.begin(), it + 1);
        return;
    }
}

void EchoClock::refused()
{
    if (!m_pending.empty())
        m_pending.pop_front();
}

void EchoClock::expire()
{
    const qint64 limit = SoakTally::nowMs() - kEchoLimitMs;
    while (!m_pending.empty() && m_pending.front().atMs < limit) {
        m_pending.pop_front();
        // The fault window is asked first, so there even a writer with expected drops counts an
        // expected refusal.
        if (m_tally->inFaultWindow())
            ++m_tally->expectedRefusals;
        else if (m_dropsExpected)
            ++m_figures->unanswered;
        else
            m_tally->error(QStringLiteral("write without an echo within 5 s"));
    }
}
