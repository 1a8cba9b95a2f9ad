/*
 * Maps a layout and strip slot to an input channel through a fixed table, and turns channel
 * numbers into labels, port names and colours. Channels 0..7 are analog, 8..23 the two ADAT ports
 * and 24..27 the two S/PDIF ports. The functions for name, port and colour test these borders
 * separately, so a change to one must be repeated in the others.
 */
#include "MixerLayouts.h"

#include <array>

namespace {

using Row = std::array<int, 24>;

// Slots 0..7 always show the analog inputs 0..7.
constexpr std::array<Row, 8> kLayouts = {{
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23},
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 26, 27, -1, -1, -1, -1, -1, -1},
    {0, 1, 2, 3, 4, 5, 6, 7, 24, 25, 16, 17, 18, 19, 20, 21, 22, 23, -1, -1, -1, -1, -1, -1},
    {0, 1, 2, 3, 4, 5, 6, 7, 24, 25, 26, 27, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16, 17, 18, 19, -1, -1, -1, -1, -1, -1, -1, -1},
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 26, 27, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {0, 1, 2, 3, 4, 5, 6, 7, 24, 25, 16, 17, 18, 19, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {0, 1, 2, 3, 4, 5, 6, 7, 24, 25, 26, 27, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
}};

} // namespace

int MixerLayouts::channelAt(int layout, int slot)
{
    // Arguments out of range give the same -1 as an unused slot. The test must come first, because
    // the array's operator[] does not check its index.
    if (layout < 0 || layout >= kLayoutCount || slot < 0 || slot >= kSlotCount)
        return -1;
    return kLayouts[layout][slot];
}

int MixerLayouts::stripCount(int layout)
{
    // Counts up to the first -1, so a layout's channels must be packed from slot 0. Layout 1 gives
    // 18, an invalid layout 0.
    int n = 0;
    while (n < kSlotCount && channelAt(layout, n) >= 0)
        ++n;
    return n;
}

QString MixerLayouts::channelName(int channel)
{
    if (channel >= 0 && channel < 8)
        return QStringLiteral("ANLG %1").arg(channel + 1);
    // Numbers restart at 1 in each port: channel 8 is ADAT A1, 15 is A8 and 16 is B1.
    if (channel >= 8 && channel < 16)
        return QStringLiteral("ADAT A%1").arg(channel - 7);
    if (channel >= 16 && channel < 24)
        return QStringLiteral("ADAT B%1").arg(channel - 15);
    if (channel == 24 || channel == 25)
        return QStringLiteral("SPDIF A%1").arg(channel - 23);
    if (channel == 26 || channel == 27)
        return QStringLiteral("SPDIF B%1").arg(channel - 25);
    return QString();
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
    if (channel >= 8 && channel < 24)
        return QColor(60, 190, 236); // ADAT: blue
    if (channel >= 24 && channel < 28)
        return QColor(120, 214, 110); // S/PDIF: green
    return QColor(150, 150, 150);
}
