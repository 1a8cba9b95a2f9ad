#include "device/StatusObserver.h"

#include "device/StatusObserverEvent.h"
#include "mixer/MixerParamMap.h"

#include <QCoreApplication>

StatusObserver::StatusObserver(QObject *receiver) : m_receiver(receiver) {}

int32_t StatusObserver::Notify(int32_t kind, const void *, int32_t value)
{
    if (!m_receiver)
        return kxdriver::kErrFail;
    QEvent::Type type;
    switch (kind) {
    case kxdriver::kStatusStoreCompleted:
        type = CustomEventTypes::kStoreCompleted;
        break;
    case kxdriver::kStatusVersions:
        type = CustomEventTypes::kFirmwareVersions;
        break;
    case kxdriver::kStatusConnection:
        type = CustomEventTypes::kConnection;
        break;
    case kxdriver::kStatusSampleRate: {
        const int index = MixerParamMap::samplingIndexOfRate(value);
        if (index < 0)
            return kxdriver::kErrInvalidArg;
        QCoreApplication::postEvent(
            m_receiver, new StatusObserverEvent(CustomEventTypes::kSamplingRate, index));
        return kxdriver::kOk;
    }
    default:
        return kxdriver::kOk;
    }
    QCoreApplication::postEvent(m_receiver, new StatusObserverEvent(type, value));
    return kxdriver::kOk;
}
