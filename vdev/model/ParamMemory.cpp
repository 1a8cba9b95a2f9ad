/*
 * Holds one row of values per id, indexed by channel, and reports a write only when it alters the
 * stored value.
 */
#include "ParamMemory.h"

#include "ParamTable.h"
#include "params/ParamMetadata.h"

namespace kxvdev {

ParamMemory::ParamMemory() : m_values(ParamTable::kIdLimit)
{
    for (uint16_t id = 0; id < ParamTable::kIdLimit; ++id) {
        // Ids without an entry in the table keep an empty row, so value() and store(), which do
        // not check their indexes, must not be called for them.
        if (const ParamInfo *info = ParamTable::info(id))
            m_values[id].assign(info->channels, info->defaultValue);
    }
}

const std::vector<ParamAddress> &ParamMemory::addresses()
{
    return ParamMetadata::allAddresses();
}

const std::vector<ParamAddress> &ParamMemory::snapshotAddresses()
{
    return ParamMetadata::snapshotAddresses();
}

int32_t ParamMemory::value(uint16_t id, uint16_t channel) const
{
    return m_values[id][channel];
}

bool ParamMemory::store(uint16_t id, uint16_t channel, int32_t value,
                        std::vector<ParamChange> *changes)
{
    int32_t &slot = m_values[id][channel];
    if (slot == value)
        return false;
    slot = value;
    // A null list still stores the value; only the record of it is dropped.
    if (changes)
        changes->push_back({id, channel, value});
    return true;
}

} // namespace kxvdev
