#pragma once

#include <utility>

#include <QString>

#include <array>

// The numbering everything that touches the mixer shares: channel indexes and
// their names, kinds and parameter channels, the strip-slot tables of the eight
// digital layouts, per-mix id blocks and the meter frame positions.
//
// Channel index: 0..7 analog, 8..15 ADAT A, 16..23 ADAT B, 24/25 S/PDIF A,
// 26/27 S/PDIF B, 28/29 DAW return, 30/31 master. Only the driver sees
// parameter channels.
class MixerParamMap
{
public:
    enum class ChannelKind { None, Analog, Adat, Spdif, DawReturn, Master };

    // A per-mix block: its base id and whether its channel is the strip's
    // parameter channel (input blocks) or always 0.
    struct PerMixBlock {
        quint16 baseId;
        bool perInputChannel;
    };

    static constexpr int kMixCount = 4;
    static constexpr int kInputChannels = 28; // channel indexes 0..27
    static constexpr int kChannelCount = 32;  // with DAW and master
    static constexpr int kStripSlots = 24;
    static constexpr int kLayoutCount = 8;
    static constexpr int kAnalogChannels = 8;
    static constexpr int kPhantomGroups = 4;
    static constexpr int kDawLeft = 28;
    static constexpr int kMasterLeft = 30;
    static constexpr int kPerMixBlockCount = 12;

    // --- channels ---
    // "ANLG 1" .. "MASTER"; empty outside 0..31.
    static QString channelName(int index);
    // The name of the input pair that holds `index`: the even channel's name
    // and the odd channel's number, "ANLG 1/2", "ADAT B3/4"; empty for others.
    static QString pairName(int index);
    static ChannelKind channelKind(int index);
    // Analog, ADAT or S/PDIF input (0..27).
    static bool isInput(int index);
    static bool isAnalog(int index);
    // The driver's channel for an index; 0 for DAW, master, -1 and 32+.
    static quint16 paramChannel(int index);
    // The parameter channel of the pair's stereo link (id 0): the even
    // channel's, for either channel of the pair.
    static quint16 linkParamChannel(int index);
    // The other channel of the stereo pair (lowest bit flipped); -1 for -1.
    static int partner(int index);
    // Phantom power group 0..3 of an analog channel; -1 for the others.
    static int phantomGroup(int index);

    // --- strip slots and digital layouts ---
    // Channel index shown at strip slot 0..23 under layout 0..7; -1 for no
    // channel, a slot outside 0..23 or a layout outside 0..7.
    static int slotChannel(int layout, int slot);
    // The strip slot that shows channel index under layout; -1 when none does.
    static int channelSlot(int layout, int index);
    // Number of strips a layout shows (24, 18, 18, 12, 16, 14, 14, 12).
    static int stripsShown(int layout);
    // Channels a digital port carries: 2 in S/PDIF mode, else 8 at
    // sampling-frequency index 0/1 and 4 at 2/3.
    static int portChannels(bool spdif, int samplingFrequency);
    // The layout for the two port channel counts at a sampling-frequency
    // index; -1 for a pair that no port mode gives.
    static int digitalLayoutFor(int samplingFrequency, int portAChannels, int portBChannels);

    // --- mixes and ids ---
    // A mix index is 0..3 ("MIX 1" .. "MIX 4").
    static bool isValidMix(int mix);
    // base + mix; the caller passes a valid mix (see isValidMix).
    static quint16 perMixId(quint16 baseId, int mix);
    static const std::array<PerMixBlock, kPerMixBlockCount> &perMixBlocks();
    // The block base of a per-mix id (for example 18 -> 16); -1 when the id is
    // not in a block.
    static int perMixBase(quint16 id);
    // The range a control uses when the driver reports none. False for ids
    // without a local range.
    static bool localRange(quint16 id, int &min, int &max);
    // The same as (min, max); (0, 0) for ids without a local range. Every
    // knob and field takes its range from here.
    static std::pair<int, int> localRangeOf(quint16 id);

    // --- sampling rates ---
    // 44100, 48000, 88200, 96000 -> 0..3; -1 for any other rate.
    static int samplingIndexOfRate(int hz);
    // 0..3 -> Hz; 0 outside.
    static int rateOfSamplingIndex(int index);

    // --- meters ---
    // Position of a meter's level word in a meter frame (the peak word
    // follows); -1 for an index of 32 or more.
    static int meterWordOffset(int index);
};
