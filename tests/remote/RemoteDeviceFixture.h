#pragma once

#include "InProcessDevice.h"

#include "device/IMemoryApi.h"
#include "device/SetupData.h"

#include <memory>

// The in-process device and a SetupData on it, as the editor has them.
struct RemoteDeviceFixture {
    InProcessDevice local;
    kxvdev::LocalMixerApi *api = local.device();
    std::unique_ptr<SetupData> setup;

    RemoteDeviceFixture() { setup = std::make_unique<SetupData>(local.factory()); }

    ~RemoteDeviceFixture() { setup.reset(); }

    kxdriver::IMemoryApi *memory() const { return static_cast<kxdriver::IMemoryApi *>(api); }

    int get(int id, int channel) const { return local.get(quint16(id), quint16(channel)); }

    // A change made elsewhere (the device, another program): reported to
    // every observer, as the device does.
    void set(int id, int channel, int value) const
    {
        local.set(quint16(id), quint16(channel), value);
    }
};
