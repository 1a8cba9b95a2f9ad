#pragma once

// The mixer's channels and what the strips show of them: the channel names
// and the strip-slot table of the eight digital layouts, which the editor's
// parameter map and the picture generator's name bars share.
//
// Channel index: 0..7 analog, 8..15 ADAT A, 16..23 ADAT B, 24/25 S/PDIF A,
// 26/27 S/PDIF B, 28/29 DAW return, 30/31 master.

#include <string>

namespace kxvdev {

class ChannelLayouts
{
public:
    static constexpr int kChannelCount = 32;
    static constexpr int kInputChannels = 28;
    static constexpr int kStripSlots = 24;
    static constexpr int kLayoutCount = 8;

    // Channel index shown at strip slot 0..23 under layout 0..7; -1 for no
    // channel, a slot outside 0..23 or a layout outside 0..7.
    static int slotChannel(int layout, int slot);
    // "ANLG 1" .. "MASTER"; empty outside 0..31.
    static std::string channelName(int index);
};

} // namespace kxvdev
