/*
 * Bridges the client's own thread and its readers: the reported values sit behind a mutex, the
 * clock's state is copied into atomics.
 */
#include "SoakClient.h"

SoakClient::SoakClient(int number, QString address, SoakTally *tally, SoakTally::Protocol *figures,
                       bool dropsExpected)
    : m_number(number),
      m_tally(tally),
      m_clock(tally, figures, dropsExpected),
      m_address(std::move(address))
{}

QHash<QString, int> SoakClient::seen() const
{
    std::lock_guard lock(m_mutex);
    return m_seen;
}

void SoakClient::reported(const QString &address, int value)
{
    {
        std::lock_guard lock(m_mutex);
        m_seen.insert(address, value);
    }
    // Outside the lock, as the clock belongs to the client's thread alone.
    if (address == m_address)
        m_clock.echoed(value);
}

// Must follow each change to the clock. The four values are stored one by one, so a reader may
// briefly see a mix of old and new.
void SoakClient::publish()
{
    m_waiting = m_clock.waiting();
    m_lastConfirmed = m_clock.lastConfirmed();
    m_lastSent = m_clock.lastSent();
    m_recalledSince = m_clock.recalledSince();
}
