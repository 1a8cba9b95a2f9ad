#pragma once

// The in-process KX460 behind a recording interface, and a real SetupData on
// it: what the setup and about views run on in these tests.

#include "BoxRecorder.h"
#include "InProcessDevice.h"
#include "RecordingDevice.h"
#include "device/SetupData.h"

#include <QStringList>

#include <memory>

class SetupViewFixture
{
public:
    SetupViewFixture() : m_device(m_local.device()), m_recorder(m_device)
    {
        setup = std::make_unique<SetupData>(m_recorder.factory());
    }
    ~SetupViewFixture() { setup.reset(); }
    SetupViewFixture(const SetupViewFixture &) = delete;
    SetupViewFixture &operator=(const SetupViewFixture &) = delete;

    kxvdev::LocalMixerApi *device() const { return m_device; }
    RecordingDevice &recorder() { return m_recorder; }

    int get(quint16 id, quint16 channel) const { return m_local.get(id, channel); }
    // A change made elsewhere (another program, the device): reported to the
    // views like any other.
    void set(quint16 id, quint16 channel, int value) const { m_local.set(id, channel, value); }
    // The device runs at `hz`, and the editor has heard of it.
    void setRate(int hz)
    {
        m_device->setRate(hz);
        const int index = hz == 44100 ? 0 : hz == 48000 ? 1 : hz == 88200 ? 2 : 3;
        setup->setSamplingFrequency(index);
        setup->updateDigitalLayout();
    }

    std::unique_ptr<SetupData> setup;

private:
    InProcessDevice m_local;
    kxvdev::LocalMixerApi *m_device; // m_local's device
    RecordingDevice m_recorder;
};
