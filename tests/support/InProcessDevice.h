#pragma once

#include "local/LocalMixerApi.h"

#include "device/SetupData.h"

#include <QString>

#include <limits>

// The in-process KX460 for a test: one device with one reference held until
// the end, its interfaces, the factory a SetupData creates its driver
// component with (each call hands out one more reference, which SetupData
// gives back), and the test's own reads and writes through the interfaces.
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
    // References held by others than this handle.
    int references() const;

    // The device's value; kReadFailed when the device refuses the read (no
    // parameter holds it, so a refused read never passes for a value).
    static constexpr int kReadFailed = std::numeric_limits<int>::min();
    int get(uint16_t id, uint16_t channel) const;
    // A change made by someone else (another program, the device itself):
    // reported to every observer.
    void set(uint16_t id, uint16_t channel, int value) const;
    // The device's display text of `value`; empty when it gives none.
    QString text(uint16_t id, uint16_t channel, int value) const;
    int defaultValue(uint16_t id, uint16_t channel) const;

private:
    kxvdev::LocalMixerApi *m_device;
};
