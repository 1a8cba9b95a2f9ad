/*
 * Creates the device, keeps one reference to it for the life of the handle, and passes the test's
 * reads and writes to its memory interface.
 */
#include "InProcessDevice.h"

#include "device/TaskBuffer.h"

InProcessDevice::InProcessDevice() : m_device(kxvdev::LocalMixerApi::create()) {}

InProcessDevice::~InProcessDevice()
{
    static_cast<kxdriver::IMemoryApi *>(m_device)->Release();
}

SetupData::DriverFactory InProcessDevice::factory() const
{
    // The factory captures the bare pointer without a reference of its own, so it relies on this
    // handle's until a call has added one.
    return [device = m_device]() -> kxdriver::IDriverUnknown * {
        static_cast<kxdriver::IMemoryApi *>(device)->AddRef();
        return static_cast<kxdriver::IMemoryApi *>(device);
    };
}

int InProcessDevice::references() const
{
    // The count after a probe's AddRef, less the probe and this handle.
    const int count = int(m_device->AddRef());
    m_device->Release();
    // With one other holder the probe's AddRef() returns 3, and the result is 1.
    return count - 2;
}

int InProcessDevice::get(uint16_t id, uint16_t channel) const
{
    int32_t value = 0;
    if (kxdriver::failed(memoryApi()->GetParam(id, channel, &value, 0)))
        return kReadFailed;
    return value;
}

void InProcessDevice::set(uint16_t id, uint16_t channel, int value) const
{
    memoryApi()->SetParam(id, channel, value, 0, 0, 1);
}

QString InProcessDevice::text(uint16_t id, uint16_t channel, int value) const
{
    TaskText text;
    // The result code is not looked at; whether a text arrived decides.
    memoryApi()->ParamToText(id, channel, value, text.out());
    return text ? QString::fromUtf16(text.get()) : QString();
}

int InProcessDevice::defaultValue(uint16_t id, uint16_t channel) const
{
    int32_t value = 0;
    int32_t flag = 0;
    memoryApi()->GetParamDefault(id, &value, &flag, channel);
    return value;
}
