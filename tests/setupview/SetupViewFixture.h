#pragma once

// The in-process KX460 behind a recording interface, and a real SetupData on
// it: what the setup and about views run on in these tests.

#include "InProcessDevice.h"
#include "RecordingMemoryApi.h"
#include "app/MyMessageBox.h"
#include "device/SetupData.h"

#include <QStringList>

#include <memory>

class SetupViewFixture
{
public:
    SetupViewFixture() : m_device(m_local.device()), m_recorder(m_device)
    {
        setup = std::make_unique<SetupData>([this]() -> kxdriver::IDriverUnknown * {
            m_recorder.AddRef(); // the creator's reference, which SetupData gives back
            return static_cast<kxdriver::IMemoryApi *>(&m_recorder);
        });
    }
    ~SetupViewFixture() { setup.reset(); }
    SetupViewFixture(const SetupViewFixture &) = delete;
    SetupViewFixture &operator=(const SetupViewFixture &) = delete;

    kxvdev::LocalMixerApi *device() const { return m_device; }
    RecordingMemoryApi &recorder() { return m_recorder; }

    int get(quint16 id, quint16 channel) const
    {
        int32_t value = 0;
        m_device->GetParam(id, channel, &value, 0);
        return value;
    }
    // A change made elsewhere (another program, the device): reported to the
    // views like any other.
    void set(quint16 id, quint16 channel, int value) const
    {
        m_device->SetParam(id, channel, value, 0, 0, 1);
    }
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
    RecordingMemoryApi m_recorder;
};

// Answers every modal box at once and keeps its text.
class BoxRecorder
{
public:
    BoxRecorder()
    {
        MyMessageBox::setAnswerHook([this](MyMessageBox &box) {
            texts << box.text();
            return QMessageBox::Ok;
        });
    }
    ~BoxRecorder() { MyMessageBox::setAnswerHook({}); }
    BoxRecorder(const BoxRecorder &) = delete;
    BoxRecorder &operator=(const BoxRecorder &) = delete;

    QStringList texts;
};
