/*
 * Maps strip slots to input channels, and channels to the names, port labels and colours used with
 * them. Slots and names come from ChannelLayouts, while the port ranges are fixed here.
 */
#include "MixerLayouts.h"

#include "params/ChannelLayouts.h"

int MixerLayouts::channelAt(int layout, int slot)
{
    return kxvdev::ChannelLayouts::slotChannel(layout, slot);
}

int MixerLayouts::stripCount(int layout)
{
    int n = 0;
    // Counting stops at the first empty slot, so a channel after a gap is not counted. The bound
    // is tested first, which keeps the lookup below kSlotCount.
    while (n < kSlotCount && channelAt(layout, n) >= 0)
        ++n;
    return n;
}

QString MixerLayouts::channelName(int channel)
{
    // The name bars letter the inputs only.
    if (channel < 0 || channel >= kxvdev::ChannelLayouts::kInputChannels)
        return QString();
    return QString::fromStdString(kxvdev::ChannelLayouts::channelName(channel));
}

QString MixerLayouts::portName(int channel)
{
    if (channel >= 0 && channel < 8)
        return QStringLiteral("ANALOG");
    if (channel >= 8 && channel < 16)
        return QStringLiteral("ADAT A");
    if (channel >= 16 && channel < 24)
        return QStringLiteral("ADAT B");
    if (channel == 24 || channel == 25)
        return QStringLiteral("S/PDIF A");
    if (channel == 26 || channel == 27)
        return QStringLiteral("S/PDIF B");
    return QString();
}

QColor MixerLayouts::portColour(int channel)
{
    if (channel >= 0 && channel < 8)
        return QColor(236, 176, 60); // analog: amber
    // Both ADAT ports share one colour: channels 8 and 16 are blue alike, though portName tells
    // them apart.
    if (channel >= 8 && channel < 24)
        return QColor(60, 190, 236); // ADAT: blue
    if (channel >= 24 && channel < 28)
        return QColor(120, 214, 110); // S/PDIF: green
    return QColor(150, 150, 150);
}
