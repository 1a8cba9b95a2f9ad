#pragma once

#include "device/DriverRef.h"
#include "device/IDeviceApi.h"
#include "device/IMemoryApi.h"

// One instance of the real driver component (libkx460mixer.so, found by the
// program's loader beside the test program), initialised, with both
// interfaces. Released on destruction.
class DriverClient
{
public:
    // Initialize() only starts the link: the constructor waits up to
    // `linkWaitMs` for it to come up.
    explicit DriverClient(int linkWaitMs = 5000);
    DriverClient(const DriverClient &) = delete;
    DriverClient &operator=(const DriverClient &) = delete;

    bool isValid() const { return m_memory && m_device; }
    // Initialize()'s status, or kErrNoService when the link did not come up
    // in time.
    int32_t initializeStatus() const { return m_initStatus; }
    kxdriver::IMemoryApi *memory() const { return m_memory.get(); }
    kxdriver::IDeviceApi *device() const { return m_device.get(); }

    // GetParam's value, or INT32_MIN when it fails.
    int32_t value(uint16_t id, uint16_t channel) const;

private:
    // Declared in this order so that the device interface goes first.
    DriverRef<kxdriver::IMemoryApi> m_memory;
    DriverRef<kxdriver::IDeviceApi> m_device;
    int32_t m_initStatus = kxdriver::kErrFail;
};
