#pragma once

// What the mixer tests share: the in-process KX460 behind a real SetupData,
// the mixer, scroll bar and meter areas built on it, a way to put the device
// into each digital layout, a log of the device's reports, and hand-made
// mouse events (QTest's moves carry no modifiers).

#include "InProcessDevice.h"
#include "ReportLog.h"

#include "controls/KeyboardState.h"
#include "device/IMemObserver.h"
#include "device/MuteSolo.h"
#include "device/SetupData.h"
#include "effects/EffectModule.h"
#include "mixer/ChStrip.h"
#include "mixer/ChUnit.h"
#include "mixer/MeterArea.h"
#include "mixer/MixerArea.h"
#include "mixer/ParamId.h"
#include "mixer/ScrollBarArea.h"

#include <QApplication>
#include <QMouseEvent>

#include <memory>
#include <vector>

namespace MixerTest {

// Delivers the device's reports (posted events) to the controls.
inline void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The device, its setup state and the three areas.
class Mixer
{
public:
    Mixer() : m_setup(std::make_unique<SetupData>(m_local.factory()))
    {
        if (m_setup->muteSolo())
            m_setup->muteSolo()->setModifierReader([] { return KeyboardState::modifiers(); });
        m_mixer = std::make_unique<MixerArea>(nullptr, m_setup.get(), true);
        m_scrollBar = std::make_unique<ScrollBarArea>(nullptr, m_setup.get());
        m_meters = std::make_unique<MeterArea>(nullptr, m_setup.get());
        settle();
    }
    ~Mixer()
    {
        m_meters.reset();
        m_scrollBar.reset();
        m_mixer.reset();
        m_setup.reset();
    }
    Mixer(const Mixer &) = delete;
    Mixer &operator=(const Mixer &) = delete;

    kxvdev::LocalMixerApi *device() const { return m_local.device(); }
    kxdriver::IMemoryApi *api() const { return m_local.memoryApi(); }
    SetupData *setup() const { return m_setup.get(); }
    MixerArea *mixer() const { return m_mixer.get(); }
    ScrollBarArea *scrollBarArea() const { return m_scrollBar.get(); }
    MeterArea *meterArea() const { return m_meters.get(); }
    ChStrip *strip(int slot) const { return m_mixer->strip(slot); }
    ChUnit *unit(int index) const { return m_mixer->unit(index); }

    int get(uint16_t id, uint16_t channel) const { return m_local.get(id, channel); }
    // A change made elsewhere (another program, a scene, the device).
    void set(uint16_t id, uint16_t channel, int value) const
    {
        m_local.set(id, channel, value);
        settle();
    }

    // Puts the device and the setup state into a digital layout 0..7: the
    // port modes (id 77) and the sampling rate that give it.
    void setLayout(int layout)
    {
        static const int kRates[] = {44100, 96000};
        const bool doubleRate = layout >= 4;
        const int ports = layout % 4; // 1: B S/PDIF, 2: A S/PDIF, 3: both
        const int mode = ((ports & 2) ? 2 : 0) | ((ports & 1) ? 1 : 0);
        m_local.device()->setRate(kRates[doubleRate ? 1 : 0]);
        m_setup->setSamplingFrequency(doubleRate ? 3 : 0);
        m_setup->setDigitalMode(mode);
        m_setup->updateDigitalLayout();
        settle();
    }

private:
    InProcessDevice m_local;
    std::unique_ptr<SetupData> m_setup;
    std::unique_ptr<MixerArea> m_mixer;
    std::unique_ptr<ScrollBarArea> m_scrollBar;
    std::unique_ptr<MeterArea> m_meters;
};

inline void mouse(QWidget *widget, QEvent::Type type, QPoint position, Qt::MouseButton button,
                  Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(position), QPointF(widget->mapToGlobal(position)), button,
                      buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

inline void press(QWidget *widget, QPoint position)
{
    mouse(widget, QEvent::MouseButtonPress, position, Qt::LeftButton, Qt::LeftButton);
}

inline void move(QWidget *widget, QPoint position)
{
    mouse(widget, QEvent::MouseMove, position, Qt::NoButton, Qt::LeftButton);
}

inline void release(QWidget *widget, QPoint position)
{
    mouse(widget, QEvent::MouseButtonRelease, position, Qt::LeftButton, Qt::NoButton);
}

inline void click(QWidget *widget, QPoint position = QPoint(3, 3))
{
    press(widget, position);
    release(widget, position);
}

} // namespace MixerTest
