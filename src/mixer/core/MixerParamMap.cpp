/*
 * Translates between the mixer's channel indexes, strip slots, mixes and sampling rates and the
 * numbers the device uses for them. The functions keep no state and work from constants, the block
 * table below and ChannelLayouts. Most lookups answer -1, 0 or false for input they don't know,
 * and the comments below point out where such an answer is also a valid value.
 */
#include "mixer/MixerParamMap.h"

#include "mixer/ParamId.h"
#include "params/ChannelLayouts.h"

namespace {

using kxvdev::ChannelLayouts;

// Names and slots come from ChannelLayouts, while the bounds checks here use this class's own
// constants, so the two sets must agree.
static_assert(ChannelLayouts::kChannelCount == MixerParamMap::kChannelCount);
static_assert(ChannelLayouts::kStripSlots == MixerParamMap::kStripSlots);
static_assert(ChannelLayouts::kLayoutCount == MixerParamMap::kLayoutCount);

// Each entry is the first id of a run of kMixCount ids, one per mix. perMixBase() returns the
// first run that contains an id, so the runs must not overlap.
constexpr std::array<MixerParamMap::PerMixBlock, MixerParamMap::kPerMixBlockCount> kBlocks = {{
    {ParamId::kInputSoloBase, true},
    {ParamId::kInputOnBase, true},
    {ParamId::kInputFaderBase, true},
    {ParamId::kInputPanBase, true},
    {ParamId::kDawSoloBase, false},
    {ParamId::kDawOnBase, false},
    {ParamId::kDawFaderBase, false},
    {ParamId::kDawPanBase, false},
    {ParamId::kMasterOnBase, false},
    {ParamId::kMasterFaderBase, false},
    {ParamId::kMasterPanBase, false},
    {ParamId::kReverbReturnBase, false},
}};

// Indexes 2 and 3 are 88200 and 96000 Hz, as in samplingIndexOfRate().
bool isDoubleRate(int samplingFrequency)
{
    return samplingFrequency == 2 || samplingFrequency == 3;
}

} // namespace

QString MixerParamMap::channelName(int index)
{
    return QString::fromStdString(ChannelLayouts::channelName(index));
}

QString MixerParamMap::pairName(int index)
{
    if (!isInput(index))
        return QString();
    // Clearing the lowest bit gives the pair's even member, so both channels of a pair get the
    // same text.
    const int even = index & ~1;
    const QString name = channelName(even);
    // The names end in the channel's number within its port.
    qsizetype digits = name.size();
    // Steps back over the trailing digits only, so digits elsewhere in the name don't count. A
    // name ending in 7 gets "/8" appended.
    while (digits > 0 && name.at(digits - 1).isDigit())
        --digits;
    const int number = name.mid(digits).toInt();
    return QStringLiteral("%1/%2").arg(name).arg(number + 1);
}

MixerParamMap::ChannelKind MixerParamMap::channelKind(int index)
{
    // The range check comes first because the tests below look only at upper limits; each one
    // relies on those before it having failed.
    if (index < 0 || index >= kChannelCount)
        return ChannelKind::None;
    if (index < 8)
        return ChannelKind::Analog;
    if (index < 24)
        return ChannelKind::Adat;
    if (index < 28)
        return ChannelKind::Spdif;
    if (index < 30)
        return ChannelKind::DawReturn;
    return ChannelKind::Master;
}

bool MixerParamMap::isInput(int index)
{
    return index >= 0 && index < kInputChannels;
}

bool MixerParamMap::isAnalog(int index)
{
    return index >= 0 && index < kAnalogChannels;
}

// The device places S/PDIF A between ADAT A and ADAT B, so indexes 16 to 23 move up by two and 24
// and 25 drop to 16 and 17. The answer 0 for an index that is no input is also the first channel's
// number, so callers that need to tell them apart must check isInput().
quint16 MixerParamMap::paramChannel(int index)
{
    if (index < 0 || index >= kInputChannels)
        return 0;
    if (index < 16)
        return quint16(index);
    if (index < 24)
        return quint16(index + 2); // ADAT B1..B8 -> 18..25
    if (index < 26)
        return quint16(index - 8); // S/PDIF A1, A2 -> 16, 17
    return quint16(index);         // S/PDIF B1, B2 -> 26, 27
}

quint16 MixerParamMap::linkParamChannel(int index)
{
    if (!isInput(index))
        return 0;
    // The link is addressed on the pair's even member, and the pairing is done on the index before
    // the translation: 17 becomes 16, then device channel 18.
    return paramChannel(index & ~1);
}

int MixerParamMap::partner(int index)
{
    if (index < 0)
        return -1;
    // Flipping the lowest bit swaps the pair both ways, 6 to 7 and 7 to 6. Only negative indexes
    // are refused; there is no upper limit here.
    return index ^ 1;
}

int MixerParamMap::phantomGroup(int index)
{
    // Two neighbouring analog channels share a group: 0 and 1 give 0, 2 and 3 give 1.
    return isAnalog(index) ? index / 2 : -1;
}

int MixerParamMap::slotChannel(int layout, int slot)
{
    return ChannelLayouts::slotChannel(layout, slot);
}

int MixerParamMap::channelSlot(int layout, int index)
{
    // Empty slots hold a negative number, so a negative index has to be refused here or it could
    // match one of them.
    if (layout < 0 || layout >= kLayoutCount || index < 0)
        return -1;
    for (int slot = 0; slot < kStripSlots; ++slot) {
        if (slotChannel(layout, slot) == index)
            return slot;
    }
    return -1;
}

int MixerParamMap::stripsShown(int layout)
{
    if (layout < 0 || layout >= kLayoutCount)
        return 0;
    int shown = 0;
    for (int slot = 0; slot < kStripSlots; ++slot) {
        if (slotChannel(layout, slot) >= 0)
            ++shown;
    }
    return shown;
}

int MixerParamMap::portChannels(bool spdif, int samplingFrequency)
{
    if (spdif)
        return 2;
    return isDoubleRate(samplingFrequency) ? 4 : 8;
}

// Numbers the layout from the rate and the two ports' channel counts: 4 for double rate, 2 when
// port A is S/PDIF and 1 when port B is. At 48000 Hz with 2 and 8 channels that is 0 + 2 + 0 = 2;
// at 96000 Hz with 4 and 2 it is 4 + 0 + 1 = 5.
int MixerParamMap::digitalLayoutFor(int samplingFrequency, int portAChannels, int portBChannels)
{
    const bool doubleRate = isDoubleRate(samplingFrequency);
    const int adat = doubleRate ? 4 : 8;
    const int base = doubleRate ? 4 : 0;
    const bool aAdat = portAChannels == adat;
    const bool bAdat = portBChannels == adat;
    // A count that fits neither format at this rate has no layout, such as 8 channels at double
    // rate.
    if ((!aAdat && portAChannels != 2) || (!bAdat && portBChannels != 2))
        return -1;
    return base + (aAdat ? 0 : 2) + (bAdat ? 0 : 1);
}

bool MixerParamMap::isValidMix(int mix)
{
    return mix >= 0 && mix < kMixCount;
}

quint16 MixerParamMap::perMixId(quint16 baseId, int mix)
{
    // Nothing is checked here; a mix outside isValidMix() would land on an id beyond the block.
    return quint16(baseId + mix);
}

const std::array<MixerParamMap::PerMixBlock, MixerParamMap::kPerMixBlockCount> &
MixerParamMap::perMixBlocks()
{
    return kBlocks;
}

// Finds the block an id belongs to, so base + 3 gives base. The result is an int so that -1 can't
// be mistaken for an id.
int MixerParamMap::perMixBase(quint16 id)
{
    for (const PerMixBlock &block : kBlocks) {
        if (id >= block.baseId && id < block.baseId + kMixCount)
            return block.baseId;
    }
    return -1;
}

// Gives the ranges known without asking the device. Ids that exist once per mix are first reduced
// to their block's base, the others are compared directly. On false, min and max are left as they
// were.
bool MixerParamMap::localRange(quint16 id, int &min, int &max)
{
    const int base = perMixBase(id);
    if (base == ParamId::kInputFaderBase || base == ParamId::kDawFaderBase
        || base == ParamId::kMasterFaderBase || base == ParamId::kReverbReturnBase
        || id == ParamId::kReverbSend) {
        min = 0;
        max = 127;
        return true;
    }
    if (base == ParamId::kInputPanBase || base == ParamId::kDawPanBase
        || base == ParamId::kMasterPanBase) {
        min = -16;
        max = 16;
        return true;
    }
    if (base == ParamId::kInputSoloBase || base == ParamId::kInputOnBase
        || base == ParamId::kDawSoloBase || base == ParamId::kDawOnBase
        || base == ParamId::kMasterOnBase || id == ParamId::kChannelActive || id == ParamId::kPhase
        || id == ParamId::kHpfOn) {
        min = 0;
        max = 1;
        return true;
    }
    switch (id) {
    case ParamId::kHeadphone1Mix:
    case ParamId::kHeadphone2Mix:
    case ParamId::kDawSelectedMix:
    case ParamId::kMasterSelectedMix:
    case ParamId::kReverbMix:
        min = 0;
        // The value of these parameters is itself a mix index, so the limit follows kMixCount.
        max = kMixCount - 1;
        return true;
    case ParamId::kReverbType:
        min = 0;
        max = 2;
        return true;
    case ParamId::kReverbTime:
        min = 0;
        max = 69;
        return true;
    case ParamId::kDigitalMode:
        min = 0;
        max = 3;
        return true;
    case ParamId::kOutputLevelKnobs:
        min = 0;
        max = 15;
        return true;
    default:
        return false;
    }
}

std::pair<int, int> MixerParamMap::localRangeOf(quint16 id)
{
    int min = 0;
    int max = 0;
    if (!localRange(id, min, max))
        return {0, 0};
    return {min, max};
}

int MixerParamMap::samplingIndexOfRate(int hz)
{
    switch (hz) {
    case 44100:
        return 0;
    case 48000:
        return 1;
    case 88200:
        return 2;
    case 96000:
        return 3;
    default:
        return -1;
    }
}

// The reverse of samplingIndexOfRate(), with 0 for an index outside 0..3.
int MixerParamMap::rateOfSamplingIndex(int index)
{
    static constexpr int kRates[] = {44100, 48000, 88200, 96000};
    return index >= 0 && index < 4 ? kRates[index] : 0;
}

int MixerParamMap::meterWordOffset(int index)
{
    if (index < 0 || index >= kChannelCount)
        return -1;
    // The meter words follow the device's channel order, two units per channel, so for inputs the
    // result is twice paramChannel(). Index 16 gives 36, 23 gives 50, 24 and 25 give 32 and 34,
    // and 26 is back in step with 52.
    if (index >= 16 && index <= 23)
        return 2 * index + 4;
    if (index == 24)
        return 32;
    if (index == 25)
        return 34;
    return 2 * index;
}
