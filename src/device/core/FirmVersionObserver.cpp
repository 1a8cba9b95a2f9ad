#include "device/FirmVersionObserver.h"

#include "device/FirmVersionReceiver.h"

FirmVersionObserver::FirmVersionObserver(FirmVersionReceiver *receiver) : m_receiver(receiver) {}

int32_t FirmVersionObserver::Notify(int32_t kind, const void *data, int32_t value)
{
    if (!m_receiver)
        return kxdriver::kErrFail;
    if (kind == kxdriver::kStatusVersions)
        m_receiver->reportFirmwareVersions(kind, static_cast<const char16_t *const *>(data), value);
    return kxdriver::kOk;
}
