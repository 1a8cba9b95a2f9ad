#pragma once

#include "device/IStatusObserver.h"
#include "device/UncountedObserver.h"

class FirmVersionReceiver;

// Passes the device's firmware version report (status kind 1) to its
// receiver; every other kind is ignored. Runs on the driver's thread.
class FirmVersionObserver final : public UncountedObserver<kxdriver::IStatusObserver>
{
public:
    explicit FirmVersionObserver(FirmVersionReceiver *receiver);
    ~FirmVersionObserver() = default;

    int32_t Notify(int32_t kind, const void *data, int32_t value) override;

private:
    FirmVersionReceiver *m_receiver;
};
