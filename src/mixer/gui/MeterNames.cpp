/*
 * Overlays the channel names and colours on the row of numbers in the meter area's background
 * picture. Each slot is resolved to a key in the name book, which yields the name, the colour and
 * the reader's text. Labels are worked out afresh on every paint, so a refresh only has to update
 * the meters' reader texts and ask for a repaint. It relies on the area having shown or hidden its
 * meters for the current layout first.
 */
#include "mixer/MeterNames.h"

#include "app/SharedFonts.h"
#include "controls/SkinPixmaps.h"
#include "device/SetupData.h"
#include "mixer/ChannelNames.h"
#include "mixer/MeterArea.h"
#include "mixer/MeterController.h"
#include "mixer/NameFit.h"
#include "mixer/NamePalette.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

// The numbers of the background pictures stand in this row.
constexpr int kTop = 10;
// With kTop this covers y 10 to 24 of the area, ending right above the meters, which start at 25.
constexpr int kHeight = 15;
constexpr int kBandHeight = 2;

} // namespace

MeterNames::MeterNames(MeterArea *area, ChannelNames *names)
    : QWidget(area), m_area(area), m_names(names)
{
    setObjectName(QStringLiteral("MeterNames"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, kTop, area->width(), kHeight);
    setFont(SharedFonts::regular8());
    if (!m_names)
        return;
    connect(m_names, &ChannelNames::changed, this, &MeterNames::refresh);
    if (SetupData *setup = area->setupData())
        connect(setup, &SetupData::digitalLayoutChanged, this, &MeterNames::refresh);
    refresh();
}

int MeterNames::keyOfSlot(int slot) const
{
    const MeterController *meter = m_area->meter(slot);
    // isHidden rather than isVisible: a shown meter still counts while the area itself is not on
    // screen.
    if (!meter || meter->isHidden())
        return -1;
    const SetupData *setup = m_area->setupData();
    const int channel = setup ? setup->slotChannel(slot) : MixerParamMap::slotChannel(0, slot);
    return NameBook::keyOfChannel(channel);
}

QRect MeterNames::tagRect(int slot) const
{
    const MeterController *meter = m_area->meter(slot);
    if (!meter)
        return {};
    const int centre = meter->geometry().center().x();
    const int width = MeterArea::kMeterPitch - 1;
    // One pixel narrower than the pitch, so neighbours never touch: a centre at 35 gives x 19 to
    // 50, the next at 68 starts at 52.
    return QRect(centre - width / 2, 0, width, kHeight);
}

QString MeterNames::shownName(int slot) const
{
    const int key = keyOfSlot(slot);
    if (!m_names || key < 0 || m_names->book().name(key).isEmpty())
        return {};
    const QString shown =
        NameFit::shown(QFontMetrics(font()), tagRect(slot).width() - 2, m_names->book(), key);
    // When fitting ends at the device's own name, the number in the picture is left to stand.
    return shown == NameBook::deviceName(key) ? QString() : shown;
}

void MeterNames::refresh()
{
    if (!m_names)
        return;
    for (int slot = 0; slot < MeterArea::kMeterCount; ++slot) {
        const int key = keyOfSlot(slot);
        if (key < 0)
            continue;
        MeterController *meter = m_area->meter(slot);
        // Replaces the plain channel name that attach sets, so this must run again after each
        // layout change.
        meter->setAccessibleName(tr("%1 meter").arg(m_names->book().readerName(key)));
        meter->setToolTip(m_names->book().readerName(key));
    }
    update();
}

void MeterNames::paintEvent(QPaintEvent *)
{
    if (!m_names)
        return;
    QPainter painter(this);
    const QPixmap background = SkinPixmaps::pixmap(m_area->currentBackgroundPath());
    for (int slot = 0; slot < MeterArea::kMeterCount; ++slot) {
        const QString name = shownName(slot);
        const int key = keyOfSlot(slot);
        const int colour = key >= 0 ? m_names->book().colour(key) : NameBook::kNoColour;
        if (name.isEmpty() && !NamePalette::isColour(colour))
            continue;
        const QRect tag = tagRect(slot);
        if (!name.isEmpty()) {
            // The picture's own background over its number, then the name.
            const QRect source = tag.translated(0, kTop);
            SkinPixmaps::drawPart(&painter, tag.topLeft(), background, source);
            painter.setPen(Qt::white);
            painter.drawText(tag.adjusted(0, 0, 0, -kBandHeight), Qt::AlignCenter, name);
        }
        // Drawn with or without a name, in the tag's last two rows, 13 and 14, and inset by 6
        // pixels on each side: 20 of 32 pixels wide.
        if (NamePalette::isColour(colour))
            painter.fillRect(QRect(tag.left() + 6, tag.bottom() - kBandHeight + 1, tag.width() - 12,
                                   kBandHeight),
                             QColor::fromRgb(NamePalette::rgb(colour)));
    }
}
