#pragma once

#include "device/IStatusObserver.h"
#include "device/ReportObserver.h"

class FirmVersionReceiver;

// Passes the device's firmware version report (status kind 1) to its
// receiver; every other kind is ignored. Runs on the driver's thread.
class FirmVersionObserver final
    : public ReportObserver<FirmVersionObserver, kxdriver::IStatusObserver, FirmVersionReceiver>
{
public:
    using ReportObserver::ReportObserver;

    static int32_t report(FirmVersionReceiver &receiver, int32_t kind, const void *data,
                          int32_t value);
};
