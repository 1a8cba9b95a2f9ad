/*
 * Places twelve pair units side by side on black and lets its own width decide how many of them
 * are in view. The units are built once; a layout change only swaps the name bar picture and sets
 * a new fixed width. slotDigitalLayoutChanged() does both, and until it has run no bar is painted.
 * A change of mix alters the accessible name and, while the area is visible, is also announced.
 */
#include "mixer/MixerArea.h"

#include "controls/AccessibleGroup.h"
#include "controls/ReaderAnnouncement.h"

#include "controls/SkinPixmaps.h"
#include "device/SetupData.h"
#include "mixer/ChUnit.h"
#include "mixer/MixerParamMap.h"

#include <QPainter>

namespace {

constexpr int kUnitTop = 17;
// Two pixels less than the pitch of 102, which leaves a gap between neighbouring units.
constexpr int kUnitWidth = 100;

} // namespace

QString MixerArea::nameBarPath(int layout)
{
    // Layouts 3 and 7 show the same twelve channels.
    static const char *const kPaths[MixerParamMap::kLayoutCount] = {
        ":/images/kx_ch_name_bar_1.png", ":/images/kx_ch_name_bar_2.png",
        ":/images/kx_ch_name_bar_3.png", ":/images/kx_ch_name_bar_4.png",
        ":/images/kx_ch_name_bar_5.png", ":/images/kx_ch_name_bar_6.png",
        ":/images/kx_ch_name_bar_7.png", ":/images/kx_ch_name_bar_4.png"};
    if (layout < 0 || layout >= MixerParamMap::kLayoutCount)
        return QString();
    return QString::fromLatin1(kPaths[layout]);
}

int MixerArea::rowWidth(int analogChannels, int portAChannels, int portBChannels)
{
    // Eight analog channels with eight and two on the ports make 18 strips, so 918 pixels.
    return (analogChannels + portAChannels + portBChannels) * kStripWidth;
}

MixerArea::MixerArea(QWidget *parent, SetupData *setupData, bool followLayout)
    : BaseArea(parent, setupData)
{
    setObjectName(QStringLiteral("MixerArea"));
    AccessibleGroup::mark(this, tr("Mixer"));
    // Filled in layout order, so that a layout number is also the index into the list.
    for (int layout = 0; layout < MixerParamMap::kLayoutCount; ++layout)
        m_nameBarPaths.append(nameBarPath(layout));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    resize(kUnitCount * kUnitPitch, kHeight);

    const QString background = QStringLiteral(":/images/kx_back_460_ch.png");
    for (int i = 0; i < kUnitCount; ++i) {
        // A QRect made of two points includes both corners, hence the - 1: unit 1 covers x 102 to
        // 201 and y 17 to 513.
        const QRect geometry(QPoint(kUnitPitch * i, kUnitTop),
                             QPoint(kUnitPitch * i + kUnitWidth - 1, kHeight - 1));
        // Unit i is given slot 2 * i, the same pairing strip() uses to find a slot again.
        m_units[i] = new ChUnit(this, 2 * i, setupData, geometry, background);
    }

    if (followLayout && setupData) {
        connect(setupData, &SetupData::digitalLayoutChanged, this,
                &MixerArea::slotDigitalLayoutChanged);
        // The signal only tells of later changes, so the layout already set is applied by hand.
        slotDigitalLayoutChanged();
    }
    if (setupData) {
        connect(setupData, &SetupData::outputChannelChanged, this,
                &MixerArea::slotOutputChannelChanged);
        // Sets the name without the announcement that slotOutputChannelChanged() could add.
        nameAfterMix(setupData->outputChannel());
    }
}

void MixerArea::nameAfterMix(int mix)
{
    setAccessibleName(tr("Mixer, Mix %1").arg(mix + 1));
}

void MixerArea::slotOutputChannelChanged(int mix)
{
    nameAfterMix(mix);
    if (isVisible())
        ReaderAnnouncement::say(this, tr("Mix %1").arg(mix + 1));
}

ChUnit *MixerArea::unit(int index) const
{
    return index >= 0 && index < kUnitCount ? m_units[index] : nullptr;
}

ChStrip *MixerArea::strip(int slot) const
{
    ChUnit *pair = unit(slot / 2);
    // The slot has to be tested as well as the unit: -1 / 2 is 0 in C++, so slot -1 would
    // otherwise reach the first unit.
    if (!pair || slot < 0)
        return nullptr;
    // Even slots are left strips: slot 5 is the right strip of unit 2.
    return slot % 2 == 0 ? pair->leftStrip() : pair->rightStrip();
}

void MixerArea::slotDigitalLayoutChanged()
{
    SetupData *setup = setupData();
    if (!setup)
        return;
    m_currentNameBarPath = m_nameBarPaths.value(setup->digitalLayout());
    m_nameBar = SkinPixmaps::pixmap(m_currentNameBarPath);
    // A fixed width: the area manager may hold the row at a fixed size, which
    // a plain resize would not change.
    setFixedSize(
        rowWidth(setup->analogChannels(), setup->digitalAChannels(), setup->digitalBChannels()),
        height());
    update();
}

void MixerArea::paintEvent(QPaintEvent *)
{
    // Without a picture only the black background from the palette shows.
    if (m_nameBar.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(1, 2, m_nameBar);
}
