#pragma once

// The device model uses `signals` as a name, which Qt defines as a keyword:
// include it before any Qt header.
#include "local/LocalMixerApi.h"

#include "device/IMemoryApi.h"
#include "device/SetupData.h"

#include <memory>

// The in-process device and a SetupData on it, as the editor has them.
struct RemoteDeviceFixture {
    kxvdev::LocalMixerApi *api = nullptr;
    std::unique_ptr<SetupData> setup;

    RemoteDeviceFixture()
    {
        api = kxvdev::LocalMixerApi::create();
        kxvdev::LocalMixerApi *device = api;
        setup = std::make_unique<SetupData>([device]() -> kxdriver::IDriverUnknown * {
            device->AddRef();
            return static_cast<kxdriver::IMemoryApi *>(device);
        });
    }

    ~RemoteDeviceFixture()
    {
        setup.reset();
        static_cast<kxdriver::IMemoryApi *>(api)->Release();
    }

    kxdriver::IMemoryApi *memory() const { return static_cast<kxdriver::IMemoryApi *>(api); }

    int get(int id, int channel) const
    {
        int32_t value = -9999;
        memory()->GetParam(quint16(id), quint16(channel), &value, 0);
        return value;
    }

    // A change made elsewhere (the device, another program): reported to
    // every observer, as the device does.
    void set(int id, int channel, int value) const
    {
        memory()->SetParam(quint16(id), quint16(channel), value, 0, 0, 1);
    }
};
