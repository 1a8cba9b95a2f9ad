/*
 * Lays out a row of level meters on a background picture and keeps them in step with the digital
 * layout. The constructor creates the full set of meters and the selection bar once; a layout
 * change then swaps the picture, attaches or detaches the meters slot by slot and adjusts the bar.
 * Without a SetupData the area falls back to layout 0 and its meters have no device to listen to.
 * The bar's valueChanged signal updates the scroll position, so moving the bar is enough.
 */
#include "mixer/MeterArea.h"

#include "controls/AccessibleGroup.h"
#include "controls/ScrollBarController.h"
#include "controls/SkinPixmaps.h"
#include "device/SetupData.h"
#include "mixer/MeterController.h"
#include "mixer/MeterNames.h"
#include "mixer/MixerParamMap.h"

#include <QPainter>

QString MeterArea::backgroundPath(int layout)
{
    static const char *const kPaths[MixerParamMap::kLayoutCount] = {
        ":/images/kx_back_460_meter_l_1.png", ":/images/kx_back_460_meter_l_2.png",
        ":/images/kx_back_460_meter_l_3.png", ":/images/kx_back_460_meter_s_1.png",
        ":/images/kx_back_460_meter_l_4.png", ":/images/kx_back_460_meter_m_1.png",
        ":/images/kx_back_460_meter_m_2.png", ":/images/kx_back_460_meter_s_1.png"};
    if (layout < 0 || layout >= MixerParamMap::kLayoutCount)
        return QString();
    return QString::fromLatin1(kPaths[layout]);
}

// A maximum of 8 gives nine positions, the last of which marks slots 8 to 23, the end of the 24
// meters. Zero means there is nothing to scroll.
int MeterArea::selectionMaximum(int layout)
{
    switch (layout) {
    case 0:
        return 8;
    case 1:
    case 2:
        return 2;
    default:
        return 0;
    }
}

QRect MeterArea::selectionGeometry(int layout)
{
    switch (layout) {
    case 0:
        // Both corner points are inclusive: x runs from 13 to 802, so the bar is 790 pixels wide
        // and 13 high.
        return QRect(QPoint(13, 142), QPoint(802, 154));
    case 1:
    case 2:
        return QRect(QPoint(13, 142), QPoint(604, 154));
    default:
        return QRect();
    }
}

MeterArea::MeterArea(QWidget *parent, SetupData *setupData)
    : BaseArea(parent, setupData), m_selectionBar(nullptr)
{
    setObjectName(QStringLiteral("MeterArea"));
    AccessibleGroup::mark(this, tr("Meters"));
    resize(kWidth, kHeight);
    for (int layout = 0; layout < MixerParamMap::kLayoutCount; ++layout)
        m_backgroundPaths.append(backgroundPath(layout));

    const QString lit = QStringLiteral(":/images/kx_460_meter_led_l_on.png");
    for (int n = 0; n < kMeterCount; ++n) {
        m_meters[n] =
            new MeterController(this, QPoint(25 + kMeterPitch * n, 25), lit, QString(), 2);
        m_meters[n]->setObjectName(QStringLiteral("OverviewMeter%1").arg(n));
    }

    m_selectionBar = new ScrollBarController(this);
    m_selectionBar->setObjectName(QStringLiteral("MeterSelectionBar"));
    m_selectionBar->setHandlePixmap(
        SkinPixmaps::pixmap(QStringLiteral(":/images/kx_serectbar_460_meter.png")));
    m_selectionBar->setOrientation(Qt::Horizontal);
    m_selectionBar->setFocusPolicy(Qt::ClickFocus);
    m_selectionBar->setContextMenuPolicy(Qt::NoContextMenu);
    m_selectionBar->setMinimum(0);
    m_selectionBar->setMaximum(8);
    m_selectionBar->setPageStep(1);
    m_selectionBar->setValue(0);
    m_selectionBar->setInvertedAppearance(false);
    m_selectionBar->setInvertedControls(false);
    m_selectionBar->setGeometry(selectionGeometry(0));
    connect(m_selectionBar, &QAbstractSlider::valueChanged, this, &MeterArea::slotScrollChanged);

    if (setupData)
        connect(setupData, &SetupData::digitalLayoutChanged, this,
                &MeterArea::slotDigitalLayoutChanged);
    // The signal reports later changes only, so the first layout is applied by hand.
    slotDigitalLayoutChanged();
    // Created last on purpose: slots run in the order they were connected, so on a layout change
    // the meters are attached, shown or hidden before the names read them.
    new MeterNames(this, setupData ? setupData->channelNames() : nullptr);
}

MeterController *MeterArea::meter(int index) const
{
    return index >= 0 && index < kMeterCount ? m_meters[index] : nullptr;
}

void MeterArea::slotDigitalLayoutChanged()
{
    SetupData *setup = setupData();
    const int layout = setup ? setup->digitalLayout() : 0;
    // For a layout outside the list, value() returns an empty path where operator[] would assert.
    m_currentBackgroundPath = m_backgroundPaths.value(layout);
    m_background = SkinPixmaps::pixmap(m_currentBackgroundPath);

    for (int slot = 0; slot < kMeterCount; ++slot) {
        // The meter draws the background under it itself (see MeterController).
        const QRect under = m_meters[slot]->geometry();
        // A meter that reaches beyond the picture gets no back image, and the area shows through
        // behind its LEDs.
        m_meters[slot]->setBackImage(SkinPixmaps::rect(m_background).contains(under)
                                         ? SkinPixmaps::part(m_background, under)
                                         : QPixmap());
        const int channel = setup ? setup->slotChannel(slot) : MixerParamMap::slotChannel(0, slot);
        MeterController *meter = m_meters[slot];
        // A negative channel marks a slot without a strip. It must be caught before the cast,
        // which would turn -1 into 65535.
        if (channel >= 0) {
            meter->attach(quint16(channel), setup ? setup->deviceApi() : nullptr);
            meter->show();
        } else {
            // A hidden meter lets go of its channel: no frames for nothing.
            meter->hide();
            meter->detach();
        }
    }

    const int maximum = selectionMaximum(layout);
    const QRect geometry = selectionGeometry(layout);
    if (!geometry.isEmpty())
        m_selectionBar->setGeometry(geometry);
    // Runs before setMaximum, which would clamp the value instead. Going from layout 0 at position
    // 5 to layout 1 (maximum 2) therefore lands on 0, not 2, while position 1 is kept.
    if (maximum == 0 || m_selectionBar->value() > maximum)
        m_selectionBar->setValue(0);
    m_selectionBar->setMaximum(maximum);
    m_selectionBar->show();
    update();
}

void MeterArea::slotScrollChanged(int pos)
{
    m_scrollPosition = pos;
    update();
}

void MeterArea::paintEvent(QPaintEvent *)
{
    if (m_background.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_background);
}
