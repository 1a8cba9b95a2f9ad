/*
 * Picks one meter's two words out of a frame and posts them to the meter, skipping a pair equal to
 * the last one posted.
 */
#include "device/MeterObserver.h"

#include "device/MeterEvent.h"
#include "device/MeterReceiver.h"
#include "mixer/MixerParamMap.h"

#include <QCoreApplication>

int32_t MeterObserver::Notify(const uint32_t *values, int32_t count)
{
    if (!m_receiver)
        return kxdriver::kErrFail;
    const int offset = MixerParamMap::meterWordOffset(m_receiver->meterIndex());
    if (offset < 0)
        return kxdriver::kOk;
    // Both words must lie in the frame: with offset 4, words 4 and 5 are read, so count must be at
    // least 6.
    if (!values || count < offset + 2)
        return kxdriver::kErrInvalidArg;
    QObject *target = m_receiver->meterEventTarget();
    if (!target)
        return kxdriver::kErrFail;
    const uint32_t level = values[offset];
    const uint32_t peak = values[offset + 1];
    // m_posted lets the first pair through even if it equals the members' starting values.
    if (m_posted && level == m_level && peak == m_peak)
        return kxdriver::kOk;
    m_posted = true;
    m_level = level;
    m_peak = peak;
    QCoreApplication::postEvent(target, new MeterEvent(level, peak));
    return kxdriver::kOk;
}
