#pragma once

// The in-process KX460 behind a recording pass-through, and a real SetupData
// on it: what the section tests drive and inspect.

#include "InProcessDevice.h"

#include "RecordingDevice.h"

#include "device/SetupData.h"

#include <memory>

class SectionsFixture
{
public:
    SectionsFixture()
        : m_device(m_local.device()),
          m_recorder(m_device),
          m_setup(std::make_unique<SetupData>(m_recorder.factory()))
    {}
    ~SectionsFixture() { m_setup.reset(); }
    SectionsFixture(const SectionsFixture &) = delete;
    SectionsFixture &operator=(const SectionsFixture &) = delete;

    SetupData *setup() const { return m_setup.get(); }
    kxvdev::LocalMixerApi *device() const { return m_device; }
    RecordingDevice &recorder() { return m_recorder; }

    int get(quint16 id, quint16 channel) const
    {
        int32_t value = 0;
        m_device->model().get(id, channel, &value);
        return value;
    }
    // A write as another client would make it: reported to the editor.
    void set(quint16 id, quint16 channel, int value) { m_local.set(id, channel, value); }
    // Moves the digital layout through the sampling rate and the port modes.
    void setLayout(int samplingFrequency, int digitalMode)
    {
        m_setup->setSamplingFrequency(samplingFrequency);
        m_setup->setDigitalMode(digitalMode);
        m_setup->updateDigitalLayout();
    }

private:
    InProcessDevice m_local;
    kxvdev::LocalMixerApi *m_device; // m_local's device
    RecordingDevice m_recorder;
    std::unique_ptr<SetupData> m_setup;
};
