/*
 * Lets only the version report through, because only for that kind is data read as an array of
 * text pointers. Other kinds also return kOk.
 */
#include "device/FirmVersionObserver.h"

#include "device/FirmVersionReceiver.h"

int32_t FirmVersionObserver::report(FirmVersionReceiver &receiver, int32_t kind, const void *data,
                                    int32_t value)
{
    if (kind == kxdriver::kStatusVersions)
        receiver.reportFirmwareVersions(kind, static_cast<const char16_t *const *>(data), value);
    return kxdriver::kOk;
}
