#include "device/MeterObserver.h"

#include "device/MeterEvent.h"
#include "device/MeterReceiver.h"
#include "mixer/MixerParamMap.h"

#include <QCoreApplication>

MeterObserver::MeterObserver(MeterReceiver *meter) : m_meter(meter) {}

int32_t MeterObserver::Notify(const uint32_t *values, int32_t count)
{
    if (!m_meter)
        return kxdriver::kErrFail;
    const int offset = MixerParamMap::meterWordOffset(m_meter->meterIndex());
    if (offset < 0)
        return kxdriver::kOk;
    if (!values || count < offset + 2)
        return kxdriver::kErrInvalidArg;
    QObject *target = m_meter->meterEventTarget();
    if (!target)
        return kxdriver::kErrFail;
    QCoreApplication::postEvent(target, new MeterEvent(values[offset], values[offset + 1]));
    return kxdriver::kOk;
}
