#pragma once

// The in-process KX460 for a test: one device, its interfaces, released at
// the end.

#include "local/LocalMixerApi.h"

class LocalDeviceFixture
{
public:
    LocalDeviceFixture() : m_device(kxvdev::LocalMixerApi::create()) {}
    ~LocalDeviceFixture()
    {
        if (m_device)
            static_cast<kxdriver::IMemoryApi *>(m_device)->Release();
    }
    LocalDeviceFixture(const LocalDeviceFixture &) = delete;
    LocalDeviceFixture &operator=(const LocalDeviceFixture &) = delete;

    kxvdev::LocalMixerApi *device() const { return m_device; }
    kxdriver::IMemoryApi *memoryApi() const { return m_device; }
    kxdriver::IDeviceApi *deviceApi() const { return m_device; }

private:
    kxvdev::LocalMixerApi *m_device;
};
