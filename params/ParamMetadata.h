#pragma once

// What holds for every parameter address independent of any device state:
// whether it exists, its range, default and texts, whether a client may
// write it, and the list of all addresses. The virtual device, the driver
// component and the in-process device answer from here alike.
//
// Results are the driver status codes of device/DriverTypes.h (negative =
// failure). Texts are UTF-8.

#include "params/ParamTypes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kxvdev {

class ParamMetadata
{
public:
    // The effect patches: changed only through effect assignment and
    // snapshots, never by a plain write.
    static constexpr uint16_t kPrePatchId = 5;  // "INS.FX"
    static constexpr uint16_t kPostPatchId = 6; // "MON.FX"

    static bool exists(uint16_t id, uint16_t channel);
    static int32_t range(uint16_t id, ParamRange *out);
    static int32_t defaultValue(uint16_t id, uint16_t channel, int32_t *out);
    // fromText accepts what toText gives, ignoring case and white space,
    // units optional ("-6", "-6.5dB", "c", "l3", "R 5", "inf"), and answers
    // the nearest value in range; kErrInvalidArg for text it cannot read.
    static int32_t toText(uint16_t id, uint16_t channel, int32_t value, std::string *utf8);
    static int32_t fromText(uint16_t id, uint16_t channel, std::string_view utf8, int32_t *out);
    // Every address, id then channel; and the subset a snapshot holds.
    static const std::vector<ParamAddress> &allAddresses();
    static const std::vector<ParamAddress> &snapshotAddresses();
    // Device-side parameters: a client write is refused with kErrReadOnly.
    static bool isReadOnly(uint16_t id);
};

} // namespace kxvdev
