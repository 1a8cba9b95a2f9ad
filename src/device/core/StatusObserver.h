#pragma once

#include "device/IStatusObserver.h"
#include "device/ReportObserver.h"

class QObject;

// Device status reports, posted as StatusObserverEvent to the area manager:
// kind 0 -> 1007, 1 -> 1010, 2 -> 1012 (value as given), 3 -> 1013 with the
// sampling-frequency index. Runs on the driver's thread; it only posts.
class StatusObserver final
    : public ReportObserver<StatusObserver, kxdriver::IStatusObserver, QObject>
{
public:
    using ReportObserver::ReportObserver;

    // Fails (posting nothing) for a sampling rate other than 44100, 48000,
    // 88200 or 96000 Hz, and when there is no receiver. Other kinds: 0.
    static int32_t report(QObject &receiver, int32_t kind, const void *data, int32_t value);
};
