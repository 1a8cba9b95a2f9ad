/*
 * Builds the whole scene stack on a simulated device, so a test can act through the setup or the
 * scene memory and then read the effect back from the device. The setup is created from the
 * in-process device's factory, and its scene memory gets a scripted file UI that the test fills
 * with answers. The setup works on the device and therefore has to be destroyed first.
 */
#pragma once

// One in-process KX460 with the real setup state on it (mute and solo logic
// and scene memory included) and a scripted user at the file dialogs.

#include "ScriptedFileUi.h"

#include "InProcessDevice.h"
#include "device/IMemoryApi.h"
#include "device/MuteSolo.h"
#include "device/SetupData.h"
#include "mixer/MixerParamMap.h"
#include "mixer/ParamId.h"
#include "scenes/SceneMemory.h"

#include <memory>

class SceneFixture
{
public:
    SceneFixture() : m_device(m_local.device())
    {
        m_setup = std::make_unique<SetupData>(m_local.factory());
        if (SceneMemory *memory = m_setup->sceneMemory()) {
            // The raw pointer is taken before ownership moves to the scene memory; ui() is valid
            // only as long as that memory keeps the object, and stays null without a scene memory.
            auto ui = std::make_unique<ScriptedFileUi>();
            m_ui = ui.get();
            memory->setFileUi(std::move(ui));
        }
    }
    ~SceneFixture() { m_setup.reset(); }
    SceneFixture(const SceneFixture &) = delete;
    SceneFixture &operator=(const SceneFixture &) = delete;

    kxvdev::LocalMixerApi *device() const { return m_device; }
    kxdriver::IMemoryApi *memoryApi() const { return m_device; }
    SetupData *setup() const { return m_setup.get(); }
    SceneMemory *memory() const { return m_setup->sceneMemory(); }
    MuteSolo *muteSolo() const { return m_setup->muteSolo(); }
    ScriptedFileUi *ui() const { return m_ui; }

    // The input fader of channel index `channel` in mix 0.
    int fader(int channel) const
    {
        // Starting at 0 means a read that writes nothing gives 0.
        int32_t value = 0;
        m_device->GetParam(ParamId::kInputFaderBase, MixerParamMap::paramChannel(channel), &value,
                           0);
        return value;
    }
    bool setFader(int channel, int value) const
    {
        return kxdriver::succeeded(m_device->SetParam(
            ParamId::kInputFaderBase, MixerParamMap::paramChannel(channel), value, 0, 0, 1));
    }
    QByteArray snapshot() const
    {
        uint8_t *block = nullptr;
        uint32_t size = 0;
        if (m_device->GetSnapshot(&block, &size, 0) != 0)
            return {};
        // The bytes are copied first because the block is the caller's to free.
        QByteArray bytes(reinterpret_cast<const char *>(block), qsizetype(size));
        std::free(block);
        return bytes;
    }
    bool deviceChanged() const { return m_device->IsUnchanged() == 0; }

    // The 22 entries of the scenes, for before/after comparisons.
    SceneList scenes() const
    {
        SceneList list;
        for (int i = 0; i < SceneEntry::kSlots; ++i)
            list[i] = memory()->scene(i);
        return list;
    }

private:
    InProcessDevice m_local;
    // Has to stay below m_local, which the constructor reads to set it.
    kxvdev::LocalMixerApi *m_device; // m_local's device
    std::unique_ptr<SetupData> m_setup;
    ScriptedFileUi *m_ui = nullptr;
};
