/*
 * Shows a channel's level and peak as lit LEDs cut from one picture of the fully lit meter.
 * Attaching registers an observer with the device; its frames come back as custom events, which
 * applyWords turns into LED counts and, where needed, a repaint. The channel index is atomic
 * because the driver's thread reads it, while the words and counts are handled in the widget's own
 * thread. The observer points back at the meter, so it has to be unadvised before the meter goes
 * away.
 */
#include "mixer/MeterController.h"

#include "controls/ControlAccessibility.h"
#include "controls/ControlDescription.h"
#include "controls/SkinPixmaps.h"
#include "device/IDeviceApi.h"
#include "device/MeterEvent.h"
#include "device/MeterObserver.h"
#include "mixer/MeterReading.h"
#include "mixer/MeterScale.h"
#include "mixer/MixerParamMap.h"

#include <QHelpEvent>
#include <QPainter>

MeterController::MeterController(QWidget *parent, const QPoint &position,
                                 const QString &litImagePath, const QString &backImagePath,
                                 int type)
    : QWidget(parent),
      m_backImage(SkinPixmaps::pixmap(backImagePath)),
      m_litImage(SkinPixmaps::pixmap(litImagePath)),
      m_type(type)
{
    setObjectName(QStringLiteral("MeterController"));
    setGeometry(QRect(position, SkinPixmaps::size(m_litImage)));
    // Needs the geometry set just above, since the opacity test compares the picture with the
    // widget's size.
    setBackImage(m_backImage);
    ControlAccessibility::install();
}

QString MeterController::readerName(int channelIndex)
{
    switch (channelIndex) {
    case MixerParamMap::kDawLeft:
        return tr("DAW left meter");
    case MixerParamMap::kDawLeft + 1:
        return tr("DAW right meter");
    case MixerParamMap::kMasterLeft:
        return tr("Master left meter");
    case MixerParamMap::kMasterLeft + 1:
        return tr("Master right meter");
    default:
        break;
    }
    const QString channel = MixerParamMap::channelName(channelIndex);
    return channel.isEmpty() ? QString() : tr("%1 meter").arg(channel);
}

void MeterController::setBackImage(const QPixmap &image)
{
    m_backImage = image;
    const QSize size = SkinPixmaps::size(image);
    const bool covers = !image.isNull() && size.width() >= width() && size.height() >= height()
        && !image.hasAlphaChannel();
    // An opaque widget promises to paint each of its pixels. A picture that is too small or has an
    // alpha channel would leave old pixels standing, so the flag is cleared for it.
    setAttribute(Qt::WA_OpaquePaintEvent, covers);
    update();
}

MeterController::~MeterController()
{
    detach();
}

void MeterController::unadvise()
{
    if (m_observer) {
        // Once UnadviseMeter returns the driver no longer calls the observer.
        if (m_deviceApi)
            m_deviceApi->UnadviseMeter(m_observer);
        // Deleted only after UnadviseMeter, as the driver may call the observer until then.
        // Clearing the pointer makes a second unadvise do nothing.
        delete m_observer;
        m_observer = nullptr;
    }
}

void MeterController::attach(quint16 channelIndex, kxdriver::IDeviceApi *deviceApi)
{
    // Stored before the observer is advised, so the first frame already finds the new index.
    // Relaxed order is enough because no other data is published through it.
    m_channelIndex.store(channelIndex, std::memory_order_relaxed);
    setAccessibleName(readerName(channelIndex));
    if (!deviceApi)
        return;
    // Has to come before m_deviceApi is replaced: the old observer must be unadvised on the
    // interface it was advised on.
    unadvise();
    m_observer = new MeterObserver(this);
    if (deviceApi != m_deviceApi.get())
        m_deviceApi = DriverRef<kxdriver::IDeviceApi>::share(deviceApi);
    m_deviceApi->AdviseMeter(m_observer);
}

void MeterController::detach()
{
    unadvise();
    m_deviceApi.reset();
    // No more frames will clear the LEDs, so zero words do it here.
    applyWords(0, 0);
}

int MeterController::accessibleValue() const
{
    return MeterReading::wholeDecibels(m_levelWord);
}

int MeterController::accessibleMinimum() const
{
    return int(MeterReading::kFloorDb);
}

QString MeterController::accessibleValueText() const
{
    return MeterReading::text(m_levelWord, m_peakWord);
}

bool MeterController::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip
        && ControlDescription::showToolTip(this, static_cast<QHelpEvent *>(event)))
        return true;
    return QWidget::event(event);
}

void MeterController::customEvent(QEvent *event)
{
    if (event->type() != CustomEventTypes::kMeter) {
        QWidget::customEvent(event);
        return;
    }
    const auto *meter = static_cast<MeterEvent *>(event);
    applyWords(meter->first(), meter->second());
}

void MeterController::applyWords(quint32 levelWord, quint32 peakWord)
{
    // Kept even when the counts stay the same, so the dB text follows changes too small to move an
    // LED.
    m_levelWord = levelWord;
    m_peakWord = peakWord;
    const int level = MeterScale::ledCount(levelWord, m_type);
    const int peak = MeterScale::ledCount(peakWord, m_type);
    if (level == m_levelCount && peak == m_peakCount)
        return;
    m_levelCount = level;
    m_peakCount = peak;
    ++m_repaintRequests;
    update();
}

void MeterController::paintEvent(QPaintEvent *)
{
    ++m_paintCount;
    QPainter painter(this);
    const int height = SkinPixmaps::size(m_litImage).height();
    const int width = SkinPixmaps::size(m_litImage).width();
    if (!m_backImage.isNull())
        painter.drawPixmap(0, 0, m_backImage);

    const MeterScale::Peak peak = MeterScale::peakRows(m_peakCount, m_type, height);
    if (peak.rows > 0) {
        // Source and target use the same coordinates. With a height of 100, fromBottom 40 and 3
        // rows, rows 60 to 62 of the lit picture are drawn in place.
        const int top = height - peak.fromBottom;
        SkinPixmaps::drawPart(&painter, QPoint(0, top), m_litImage,
                              QRect(0, top, width, peak.rows));
    }
    const int level = MeterScale::levelRows(m_levelCount, m_type, height);
    if (level > 0)
        SkinPixmaps::drawPart(&painter, QPoint(0, height - level), m_litImage,
                              QRect(0, height - level, width, level));
}
