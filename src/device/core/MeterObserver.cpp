#include "device/MeterObserver.h"

#include "device/MeterEvent.h"
#include "device/MeterReceiver.h"
#include "mixer/MixerParamMap.h"

#include <QCoreApplication>

int32_t MeterObserver::report(MeterReceiver &meter, const uint32_t *values, int32_t count)
{
    const int offset = MixerParamMap::meterWordOffset(meter.meterIndex());
    if (offset < 0)
        return kxdriver::kOk;
    if (!values || count < offset + 2)
        return kxdriver::kErrInvalidArg;
    QObject *target = meter.meterEventTarget();
    if (!target)
        return kxdriver::kErrFail;
    QCoreApplication::postEvent(target, new MeterEvent(values[offset], values[offset + 1]));
    return kxdriver::kOk;
}
