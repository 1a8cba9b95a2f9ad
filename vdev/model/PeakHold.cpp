/*
 * Feeds each frame's level into a held peak that later falls by elapsed time, not by frame count.
 */
#include "PeakHold.h"

#include "ValueLaws.h"

namespace kxvdev {

double PeakHold::update(double levelDb, double dtSeconds)
{
    if (levelDb >= m_peakDb) {
        m_peakDb = levelDb;
        m_holdLeft = kHoldSeconds;
        return m_peakDb;
    }
    if (m_holdLeft >= dtSeconds) {
        m_holdLeft -= dtSeconds;
        return m_peakDb;
    }
    // Only time past the hold counts: 0.1 s left and a 0.3 s frame give 0.2 s of fall, 4 dB.
    const double falling = dtSeconds - m_holdLeft;
    m_holdLeft = 0.0;
    m_peakDb -= kFallDbPerSecond * falling;
    if (m_peakDb < levelDb)
        m_peakDb = levelDb;
    if (m_peakDb < -200.0)
        m_peakDb = ValueLaws::kSilentDb;
    return m_peakDb;
}

} // namespace kxvdev
