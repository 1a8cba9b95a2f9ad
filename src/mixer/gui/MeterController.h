#pragma once

#include "controls/AccessibleControl.h"
#include "device/DriverRef.h"
#include "device/MeterReceiver.h"

#include <QPixmap>
#include <QWidget>

#include <atomic>

class MeterObserver;

namespace kxdriver {
class IDeviceApi;
}

// An LED level meter of one channel: a bar of lit LEDs for the level and one
// lit LED for the peak. Meter frames arrive on the driver's thread, where the
// observer only picks this meter's two words and posts them; here the words
// become LED counts, and the meter repaints only when a count changed. Peak
// hold and fall-back are the device's. Screen readers and the tooltip read
// the level and peak in dB ("ANLG 1 meter"); the meter sends readers no
// change events, as a level that moves many times a second would drown
// everything else they say.
class MeterController : public QWidget, public MeterReceiver, public AccessibleControl
{
    Q_OBJECT

public:
    // Type 1: 36 LEDs, the strips' small meter; type 2: 52 LEDs. The widget
    // sits at `position` with the size of the lit picture. An empty back
    // picture path draws no background.
    MeterController(QWidget *parent, const QPoint &position, const QString &litImagePath,
                    const QString &backImagePath, int type);
    ~MeterController() override;

    // The name readers and the tooltip give a meter of `channelIndex`
    // ("ANLG 1 meter", "DAW left meter", "Master right meter").
    static QString readerName(int channelIndex);

    // Shows `channelIndex` (0..31; 32 and above receive nothing). With an
    // interface, the meter's observer is replaced and advised on it (the
    // interface is referenced, the old one released); without one only the
    // index changes.
    void attach(quint16 channelIndex, kxdriver::IDeviceApi *deviceApi);
    // Unadvises and releases the interface; the meter then shows no LED.
    void detach();
    bool isAttached() const { return m_observer != nullptr; }

    quint16 channelIndex() const { return m_channelIndex.load(std::memory_order_relaxed); }
    int type() const { return m_type; }
    quint32 levelWord() const { return m_levelWord; }
    quint32 peakWord() const { return m_peakWord; }
    int levelCount() const { return m_levelCount; }
    // Repaints asked for because a count changed, and paint events handled.
    quint64 repaintRequests() const { return m_repaintRequests; }
    quint64 paintCount() const { return m_paintCount; }

    // The picture drawn behind the LEDs. One that covers the whole meter makes
    // the meter opaque: a repaint then draws the meter alone, not the widgets
    // behind it (owners pass the piece of their own background under it).
    void setBackImage(const QPixmap &image);

    // Takes a level and a peak word as a meter event does.
    void applyWords(quint32 levelWord, quint32 peakWord);

    // MeterReceiver (read on the driver's thread).
    quint16 meterIndex() const override { return channelIndex(); }
    QObject *meterEventTarget() override { return this; }

    // AccessibleControl: a read-only level in whole dB, the text in tenths.
    QAccessible::Role accessibleRole() const override { return QAccessible::ProgressBar; }
    bool isAccessibleLevelBar() const override { return true; }
    bool hasAccessibleValue() const override { return true; }
    int accessibleValue() const override;
    int accessibleMinimum() const override;
    int accessibleMaximum() const override { return 0; }
    QString accessibleValueText() const override;
    bool isAccessibleReadOnly() const override { return true; }

protected:
    bool event(QEvent *event) override;
    void customEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void unadvise();

    QPixmap m_backImage;
    QPixmap m_litImage;
    quint32 m_levelWord = 0;
    quint32 m_peakWord = 0;
    DriverRef<kxdriver::IDeviceApi> m_deviceApi; // held while attached
    MeterObserver *m_observer = nullptr;         // owned while attached
    std::atomic<quint16> m_channelIndex{0};
    int m_type;
    int m_levelCount = 0;
    int m_peakCount = 0;
    quint64 m_repaintRequests = 0;
    quint64 m_paintCount = 0;
};
