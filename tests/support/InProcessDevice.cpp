#include "InProcessDevice.h"

InProcessDevice::InProcessDevice() : m_device(kxvdev::LocalMixerApi::create()) {}

InProcessDevice::~InProcessDevice()
{
    static_cast<kxdriver::IMemoryApi *>(m_device)->Release();
}

SetupData::DriverFactory InProcessDevice::factory() const
{
    return [device = m_device]() -> kxdriver::IDriverUnknown * {
        static_cast<kxdriver::IMemoryApi *>(device)->AddRef();
        return static_cast<kxdriver::IMemoryApi *>(device);
    };
}
