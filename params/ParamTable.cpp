/*
 * Builds one array indexed by function id, on first use, and answers lookups from it. Small
 * constexpr helpers shape the common kinds of entry, buildTable() places them and then adjusts
 * single flags and offsets, and the names go in last. An entry with zero channels marks an id that
 * does not exist, and the lookups rest on that. Adding a parameter means filling its entry and
 * giving it a name; a new per-mix block must also appear in the switch at the end.
 */
#include "ParamTable.h"

#include "device/EffectParamIds.h"

#include <array>

namespace kxvdev {

using namespace kxdriver;

namespace {

using Table = std::array<ParamInfo, ParamTable::kIdLimit>;

constexpr ParamInfo level(uint16_t channels, int32_t def)
{
    // The braces fill ParamInfo by position: channels, min, max, default, choices, format. The
    // fields after these keep their defaults, so a new member placed among the first six would
    // shift the values here and in the other helpers.
    return {channels, 0, 127, def, false, ParamFormat::Fader};
}

constexpr ParamInfo onOff(uint16_t channels, int32_t def)
{
    return {channels, 0, 1, def, true, ParamFormat::Switch};
}

constexpr ParamInfo pan(uint16_t channels)
{
    return {channels, -16, 16, 0, false, ParamFormat::Pan};
}

constexpr ParamInfo mixIndex(int32_t def)
{
    return {1, 0, 3, def, true, ParamFormat::MixIndex};
}

// Defaults to one parameter channel per channel-strip unit; the reverb entries pass 1 instead.
constexpr ParamInfo effect(int32_t min, int32_t max, int32_t def, ParamFormat format,
                           uint16_t channels = kChStripUnits, bool choices = false)
{
    return {channels, min, max, def, choices, format};
}

// Names in the words of the front panel and the manual. Inside the per-mix
// blocks the name leaves out the mix; name() puts "Mix N" in front.
void nameEverything(Table &t)
{
    struct Named {
        uint16_t id;
        const char *name;
    };
    static constexpr Named kSingle[] = {
        {0, "stereo link"},
        {1, "channel active"},
        {2, "phase"},
        {3, "high-pass filter"},
        {4, "high-pass filter frequency"},
        {5, "effect before the mix (INS.FX)"},
        {6, "effect after the mix (MON.FX)"},
        {20, "reverb send"},
        {56, "line out 1/2 source"},
        {57, "line out 3/4 source"},
        {58, "line out 5/6 source"},
        {59, "line out 7/8 source"},
        {60, "digital A out 1/2 source"},
        {61, "digital A out 3/4 source"},
        {62, "digital A out 5/6 source"},
        {63, "digital A out 7/8 source"},
        {64, "digital B out 1/2 source"},
        {65, "digital B out 3/4 source"},
        {66, "digital B out 5/6 source"},
        {67, "digital B out 7/8 source"},
        {68, "phones 1 source mix"},
        {69, "phones 2 source mix"},
        {70, "selected mix (DAW)"},
        {71, "selected mix (master)"},
        {72, "reverb send mix"},
        {73, "output 1/2 level"},
        {74, "output 3/4 level"},
        {75, "output 5/6 level"},
        {76, "output 7/8 level"},
        {77, "digital port modes"},
        {78, "output level knobs"},
        {81, "phantom power"},
        {105, "reverb type"},
        {106, "reverb time"},
        {kChStripInputGain, "effect input gain"},
        {kChStripEqOn, "EQ on"},
        {kChStripEqLowGain, "EQ low gain"},
        {kChStripEqLowFreq, "EQ low frequency"},
        {kChStripEqLowQ, "EQ low Q"},
        {kChStripEqMidGain, "EQ mid gain"},
        {kChStripEqMidFreq, "EQ mid frequency"},
        {kChStripEqMidQ, "EQ mid Q"},
        {kChStripEqHighGain, "EQ high gain"},
        {kChStripEqHighFreq, "EQ high frequency"},
        {kChStripEqHighQ, "EQ high Q"},
        {kChStripCompOn, "compressor on"},
        {kChStripCompThreshold, "compressor threshold"},
        {kChStripCompRatio, "compressor ratio"},
        {kChStripCompAttack, "compressor attack"},
        {kChStripCompRelease, "compressor release"},
        {kChStripCompMakeup, "compressor make-up gain"},
        {kChStripGateOn, "gate on"},
        {kChStripGateThreshold, "gate threshold"},
        {kChStripBlend, "effect blend"},
        {kChStripOutputGain, "effect output gain"},
        {kChStripGainReduction, "compressor gain reduction"},
        {kReverbPreDelay, "reverb pre-delay"},
        {kReverbDamping, "reverb damping"},
        {kReverbLowCut, "reverb low cut"},
        {kReverbHighCut, "reverb high cut"},
        {kReverbDiffusion, "reverb diffusion"},
        {kReverbEarlyLevel, "reverb early reflections"},
        {kReverbRoomSize, "reverb room size"},
        {kReverbWidth, "reverb width"},
    };
    static constexpr Named kBlocks[] = {
        {7, "solo"},       {11, "on"},           {16, "fader"},      {21, "pan"},
        {25, "DAW solo"},  {29, "DAW on"},       {33, "DAW fader"},  {37, "DAW pan"},
        {44, "master on"}, {48, "master fader"}, {52, "master pan"}, {121, "reverb return"},
    };
    for (const Named &n : kSingle)
        t[n.id].name = n.name;
    for (const Named &n : kBlocks) {
        // A block is four consecutive ids, one for each mix. For the fader block at 16, k = 2
        // gives id 18 the name "fader" and mix 2, which name() turns into "Mix 3 fader".
        for (int8_t k = 0; k < 4; ++k) {
            t[n.id + k].name = n.name;
            t[n.id + k].mix = k;
        }
    }
}

Table buildTable()
{
    constexpr uint16_t in = ParamTable::kInputChannels;
    // Value-initialized, so ids not filled below keep channels = 0 and count as nonexistent. The
    // array does not check its index: an id used here must be below kIdLimit.
    Table t{};
    t[0] = onOff(in, 0);                          // stereo link
    t[1] = onOff(in, 1);                          // channel active
    t[2] = onOff(ParamTable::kAnalogChannels, 0); // phase
    t[3] = onOff(ParamTable::kAnalogChannels, 0); // high-pass filter on
    t[4] = {ParamTable::kHpfChannels, 0, 4, 2, true, ParamFormat::HpfFrequency};
    t[4].inSnapshot = false;
    // Patches change through effect assignment, never by a plain write.
    t[5] = {in, 0, kChStripUnits, 0, true, ParamFormat::Patch};
    // Same entry for both patches: value 0 is off and n selects effect unit n, which is why the
    // maximum is the unit count itself.
    t[6] = t[5];
    // k is the mix for the blocks, but the output pair for the routing and output level ids.
    for (uint16_t k = 0; k < 4; ++k) {
        t[7 + k] = onOff(in, 0);    // input solo
        t[11 + k] = onOff(in, 1);   // input on
        t[16 + k] = level(in, 103); // input fader
        t[21 + k] = pan(in);        // input pan
        t[25 + k] = onOff(1, 0);    // DAW solo
        t[29 + k] = onOff(1, 1);    // DAW on
        t[33 + k] = level(1, 103);  // DAW fader
        t[37 + k] = pan(1);         // DAW pan
        t[44 + k] = onOff(1, 1);    // master on
        t[48 + k] = level(1, 103);  // master fader
        t[52 + k] = pan(1);         // master pan
        t[121 + k] = level(1, 90);  // reverb return
        // Routing: line outputs from the mixes, digital outputs from the DAW.
        t[56 + k] = {1, 0, 19, k, true, ParamFormat::LineRouting};
        // Default 4 + k lands on the DAW pairs, which start at value 4: k = 0 gives "DAW Out 1/2",
        // k = 3 gives "DAW Out 7/8". The maximum of 15 covers 4 mixes, 8 DAW pairs and 4 analog
        // pairs; the line outputs go to 19 because they offer 8 ADAT pairs instead.
        t[60 + k] = {1, 0, 15, 4 + k, true, ParamFormat::DigitalRouting};
        t[64 + k] = t[60 + k];
        t[73 + k] = level(1, 103); // output level
    }
    t[20] = level(in, 0); // reverb send
    t[68] = mixIndex(0);  // headphone 1 source
    t[69] = mixIndex(1);  // headphone 2 source
    t[70] = mixIndex(0);  // selected mix, DAW section
    t[71] = mixIndex(0);  // selected mix, master section
    t[72] = mixIndex(0);  // reverb mix
    // The maximum of a choice entry must stay in step with the text array in ParamText.cpp, here
    // four digital modes for 0..3, because toText indexes that array directly.
    t[77] = {1, 0, 3, 0, true, ParamFormat::DigitalMode};
    // A bit mask with one bit for each of the four output pairs, hence 0..15.
    t[78] = {1, 0, 15, 0, true, ParamFormat::KnobEnables};
    t[81] = onOff(ParamTable::kPhantomGroups, 0);
    t[81].readOnly = true;
    t[105] = {1, 0, 2, 0, true, ParamFormat::ReverbType};
    t[106] = {1, 0, 69, 17, false, ParamFormat::ReverbTime}; // 2.0 s
    // Must come after the assignments above, since assigning a whole entry sets inSnapshot back to
    // true.
    for (uint16_t id :
         {4, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 70, 71, 73, 74, 75, 76, 77, 78, 81})
        t[id].inSnapshot = false;

    // Channel-strip effect units.
    t[kChStripInputGain] = effect(0, 72, 36, ParamFormat::EffectGain);
    t[kChStripEqOn] = onOff(kChStripUnits, 1);
    t[kChStripEqLowGain] = effect(0, 72, 36, ParamFormat::EffectGain);
    t[kChStripEqLowFreq] = effect(0, 40, 14, ParamFormat::Frequency);
    t[kChStripEqLowQ] = effect(0, 40, 4, ParamFormat::Quality);
    t[kChStripEqMidGain] = effect(0, 72, 36, ParamFormat::EffectGain);
    // The three bands share one frequency law, so a value means the same frequency in each and
    // only the limits differ: 34 is valid in the low, mid and high band alike.
    t[kChStripEqMidFreq] = effect(14, 54, 34, ParamFormat::Frequency);
    t[kChStripEqMidQ] = effect(0, 40, 4, ParamFormat::Quality);
    t[kChStripEqHighGain] = effect(0, 72, 36, ParamFormat::EffectGain);
    t[kChStripEqHighFreq] = effect(34, 60, 52, ParamFormat::Frequency);
    t[kChStripEqHighQ] = effect(0, 40, 4, ParamFormat::Quality);
    t[kChStripCompOn] = onOff(kChStripUnits, 1);
    t[kChStripCompThreshold] = effect(0, 60, 40, ParamFormat::Threshold);
    // Value plus offset is the level in decibels: the default 40 reads as 40 - 60 = -20dB. The
    // gate below uses -80, so its default 20 reads as -60dB.
    t[kChStripCompThreshold].offset = -60;
    t[kChStripCompRatio] = effect(0, 9, 3, ParamFormat::Ratio, kChStripUnits, true);
    t[kChStripCompAttack] = effect(0, 40, 27, ParamFormat::AttackTime);
    t[kChStripCompRelease] = effect(0, 40, 23, ParamFormat::ReleaseTime);
    t[kChStripCompMakeup] = effect(0, 48, 0, ParamFormat::Makeup);
    t[kChStripGateOn] = onOff(kChStripUnits, 0);
    t[kChStripGateThreshold] = effect(0, 80, 20, ParamFormat::Threshold);
    t[kChStripGateThreshold].offset = -80;
    t[kChStripBlend] = effect(0, 100, 100, ParamFormat::Percent);
    t[kChStripOutputGain] = effect(0, 72, 36, ParamFormat::EffectGain);
    // Counted in tenths of a decibel and stored as a positive amount: 300 reads as -30.0dB.
    t[kChStripGainReduction] = effect(0, 300, 0, ParamFormat::GainReduction);
    t[kChStripGainReduction].readOnly = true;
    t[kChStripGainReduction].inSnapshot = false;

    // Reverb.
    t[kReverbPreDelay] = effect(0, 200, 20, ParamFormat::Milliseconds, 1);
    t[kReverbDamping] = effect(0, 100, 50, ParamFormat::Percent, 1);
    t[kReverbLowCut] = effect(0, 34, 12, ParamFormat::Frequency, 1);
    t[kReverbHighCut] = effect(34, 60, 52, ParamFormat::Frequency, 1);
    t[kReverbDiffusion] = effect(0, 100, 70, ParamFormat::Percent, 1);
    t[kReverbEarlyLevel] = effect(0, 60, 48, ParamFormat::Attenuator, 1);
    t[kReverbRoomSize] = effect(0, 100, 50, ParamFormat::Percent, 1);
    t[kReverbWidth] = effect(0, 100, 100, ParamFormat::Percent, 1);
    // Runs last because assigning a whole entry would clear its name and mix again.
    nameEverything(t);
    return t;
}

const Table &table()
{
    // A local static is initialized once, even with several threads calling, and lives until
    // program exit. The pointers info() gives out therefore stay valid.
    static const Table kTable = buildTable();
    return kTable;
}

} // namespace

const ParamInfo *ParamTable::info(uint16_t id)
{
    if (id >= kIdLimit)
        return nullptr;
    const ParamInfo &entry = table()[id];
    // Callers see null both for ids beyond the limit and for gaps inside it.
    return entry.channels == 0 ? nullptr : &entry;
}

bool ParamTable::exists(uint16_t id, uint16_t channel)
{
    const ParamInfo *entry = info(id);
    return entry && channel < entry->channels;
}

bool ParamTable::inRange(const ParamInfo &info, int32_t value)
{
    return value >= info.min && value <= info.max;
}

std::string ParamTable::name(uint16_t id)
{
    const ParamInfo *entry = info(id);
    if (!entry)
        return std::string();
    // The mix is -1 outside the per-mix blocks, so 0 is a real mix and must not be treated as
    // none.
    if (entry->mix < 0)
        return entry->name;
    return "Mix " + std::to_string(entry->mix + 1) + " " + entry->name;
}

bool ParamTable::isMixBlockBase(uint16_t id)
{
    // These cases repeat the base ids of kBlocks in nameEverything(); a block added or moved there
    // must be changed here too.
    switch (id) {
    case 7:
    case 11:
    case 16:
    case 21:
    case 25:
    case 29:
    case 33:
    case 37:
    case 44:
    case 48:
    case 52:
    case 121:
        return true;
    default:
        return false;
    }
}

} // namespace kxvdev
