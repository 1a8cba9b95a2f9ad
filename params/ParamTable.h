#pragma once

// Which function ids the device holds, on which parameter channels, with
// their ranges, defaults and formats. Independent of any device state.

#include "ParamFormat.h"

#include <cstdint>
#include <string>

namespace kxvdev {

struct ParamInfo {
    uint16_t channels = 0; // the id exists on parameter channels 0 .. channels-1
    int32_t min = 0;
    int32_t max = 0;
    int32_t defaultValue = 0;
    bool choices = false; // the range is a list of choices rather than a level
    ParamFormat format = ParamFormat::Switch;
    int32_t offset = 0;     // ParamFormat::Threshold: decibels of value 0
    bool readOnly = false;  // changed by the device only
    bool inSnapshot = true; // part of the mixer state a snapshot holds
    const char *name = "";  // what the parameter is, in a user's words ("fader")
    int8_t mix = -1;        // 0..3 inside a per-mix block, else -1
};

class ParamTable
{
public:
    static constexpr uint16_t kIdLimit = 320;      // every id is below this
    static constexpr uint16_t kInputChannels = 28; // parameter channels 0..27
    static constexpr uint16_t kAnalogChannels = 8;
    static constexpr uint16_t kHpfChannels = 24;
    static constexpr uint16_t kPhantomGroups = 4;

    // null when the id does not exist
    static const ParamInfo *info(uint16_t id);
    static bool exists(uint16_t id, uint16_t channel);
    static bool inRange(const ParamInfo &info, int32_t value);
    // base ids of the per-mix blocks
    static bool isMixBlockBase(uint16_t id);
    // The parameter's name, with its mix in front inside the per-mix blocks
    // ("Mix 1 fader"); empty when the id does not exist.
    static std::string name(uint16_t id);
};

} // namespace kxvdev
