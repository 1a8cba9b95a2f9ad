#include "params/ChannelLayouts.h"

#include <array>

namespace kxvdev {

namespace {

using LayoutRow = std::array<int, ChannelLayouts::kStripSlots>;

// Strip slot -> channel index for each digital layout. Slots 0..7 always show
// the analog inputs; -1 hides the strip.
constexpr std::array<LayoutRow, ChannelLayouts::kLayoutCount> kLayouts = {{
    // 0: ADAT A 8 + ADAT B 8
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23},
    // 1: ADAT A 8 + S/PDIF B
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 26, 27, -1, -1, -1, -1, -1, -1},
    // 2: S/PDIF A + ADAT B 8
    {0, 1, 2, 3, 4, 5, 6, 7, 24, 25, 16, 17, 18, 19, 20, 21, 22, 23, -1, -1, -1, -1, -1, -1},
    // 3: S/PDIF A + S/PDIF B
    {0, 1, 2, 3, 4, 5, 6, 7, 24, 25, 26, 27, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    // 4: ADAT A 4 + ADAT B 4 (double rate)
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16, 17, 18, 19, -1, -1, -1, -1, -1, -1, -1, -1},
    // 5: ADAT A 4 + S/PDIF B
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 26, 27, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    // 6: S/PDIF A + ADAT B 4
    {0, 1, 2, 3, 4, 5, 6, 7, 24, 25, 16, 17, 18, 19, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    // 7: S/PDIF A + S/PDIF B (double rate)
    {0, 1, 2, 3, 4, 5, 6, 7, 24, 25, 26, 27, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
}};

std::string numbered(const char *port, int number)
{
    return port + std::to_string(number);
}

} // namespace

int ChannelLayouts::slotChannel(int layout, int slot)
{
    if (layout < 0 || layout >= kLayoutCount || slot < 0 || slot >= kStripSlots)
        return -1;
    return kLayouts[layout][slot];
}

std::string ChannelLayouts::channelName(int index)
{
    if (index < 0 || index >= kChannelCount)
        return {};
    if (index < 8)
        return numbered("ANLG ", index + 1);
    if (index < 16)
        return numbered("ADAT A", index - 8 + 1);
    if (index < 24)
        return numbered("ADAT B", index - 16 + 1);
    if (index < 26)
        return numbered("SPDIF A", index - 24 + 1);
    if (index < 28)
        return numbered("SPDIF B", index - 26 + 1);
    if (index < 30)
        return "DAW";
    return "MASTER";
}

} // namespace kxvdev
