#pragma once

// Plain value types of the parameter metadata: an address and a range.

#include <cstdint>

namespace kxvdev {

struct ParamAddress {
    uint16_t id = 0;
    uint16_t channel = 0;
    bool operator==(const ParamAddress &) const = default;
};

struct ParamRange {
    int32_t min = 0;
    int32_t max = 0;
    bool flag = false; // set when the range is a list of choices rather than a level
};

} // namespace kxvdev
