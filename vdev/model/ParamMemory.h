#pragma once

// The values of every parameter address, starting from the defaults.

#include "ModelTypes.h"

#include <cstdint>
#include <vector>

namespace kxvdev {

class ParamMemory
{
public:
    ParamMemory();

    // Every address the device holds, id then channel; and the subset a
    // snapshot holds.
    static const std::vector<ParamAddress> &addresses();
    static const std::vector<ParamAddress> &snapshotAddresses();

    // The address must exist.
    int32_t value(uint16_t id, uint16_t channel) const;
    // Stores a value (the address must exist; the value is not checked);
    // appends a change and answers true when the value differed.
    bool store(uint16_t id, uint16_t channel, int32_t value, std::vector<ParamChange> *changes);

    bool operator==(const ParamMemory &) const = default;

private:
    std::vector<std::vector<int32_t>> m_values; // by id, then channel
};

} // namespace kxvdev
