#pragma once

#include "device/DriverTypes.h"
#include "device/IMeterObserver.h"
#include "device/IStatusObserver.h"

namespace kxdriver {

// The device as a whole: meters, commands, status. Queried from IMemoryApi.
//
// - Begin(): starts this client's meter stream; the device sends meter frames
//   (30 or more a second) to every advised meter observer until End().
// - End(): stops this client's meter stream. Both may be called repeatedly.
// - SendCommand(code, bytes, length): see Command in DriverTypes.h; only
//   command 11 carries bytes.
class IDeviceApi : public IDriverUnknown
{
public:
    // Slot numbers in the trailing comments stay in one column.
    // clang-format off
    virtual int32_t AdviseMeter(IMeterObserver *observer) = 0;                             // 3
    virtual int32_t UnadviseMeter(IMeterObserver *observer) = 0;                           // 4
    virtual int32_t End() = 0;                                                             // 5
    virtual int32_t Begin() = 0;                                                           // 6
    virtual int32_t SendCommand(int32_t code, const uint8_t *bytes, uint32_t length) = 0;  // 7
    virtual int32_t AdviseStatus(IStatusObserver *observer) = 0;                           // 8
    virtual int32_t UnadviseStatus(IStatusObserver *observer) = 0;                         // 9
    virtual int32_t Reserved10() { return kErrNotImplemented; }                            // 10
    virtual int32_t Reserved11() { return kErrNotImplemented; }                            // 11
    virtual int32_t GetSampleRate(int32_t *hz) = 0;                                        // 12
    // nonzero = no device (unplugged, or the device service is gone).
    virtual int32_t IsDeviceMissing() = 0;                                                 // 13
    // clang-format on

protected:
    ~IDeviceApi() = default;
};

} // namespace kxdriver
