#pragma once

// The device model uses `signals` as a name, which Qt defines as a keyword:
// it comes before any Qt header.
#include "local/LocalMixerApi.h"

#include "device/SetupData.h"

// The in-process KX460 for a test: one device with one reference held until
// the end, its interfaces, and the factory a SetupData creates its driver
// component with (each call hands out one more reference, which SetupData
// gives back).
class InProcessDevice
{
public:
    InProcessDevice();
    ~InProcessDevice();
    InProcessDevice(const InProcessDevice &) = delete;
    InProcessDevice &operator=(const InProcessDevice &) = delete;

    kxvdev::LocalMixerApi *device() const { return m_device; }
    kxdriver::IMemoryApi *memoryApi() const { return m_device; }
    kxdriver::IDeviceApi *deviceApi() const { return m_device; }
    SetupData::DriverFactory factory() const;

private:
    kxvdev::LocalMixerApi *m_device;
};
