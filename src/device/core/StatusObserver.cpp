/*
 * Translates a driver status report into a StatusObserverEvent and posts it to the receiver, so
 * only an event type and an int cross threads.
 */
#include "device/StatusObserver.h"

#include "device/StatusObserverEvent.h"
#include "mixer/MixerParamMap.h"

#include <QCoreApplication>

int32_t StatusObserver::report(QObject &receiver, int32_t kind, const void *, int32_t value)
{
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
        // The event carries an index instead of the rate; a negative index marks an unknown rate.
        const int index = MixerParamMap::samplingIndexOfRate(value);
        if (index < 0)
            return kxdriver::kErrInvalidArg;
        QCoreApplication::postEvent(
            &receiver, new StatusObserverEvent(CustomEventTypes::kSamplingRate, index));
        return kxdriver::kOk;
    }
    // Unknown kinds count as success without an event.
    default:
        return kxdriver::kOk;
    }
    // Qt's event queue takes ownership of the event.
    QCoreApplication::postEvent(&receiver, new StatusObserverEvent(type, value));
    return kxdriver::kOk;
}
