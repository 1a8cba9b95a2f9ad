/*
 * Keeps one integer for each id and channel that ParamTable describes, and lists those addresses
 * for callers that walk them. Values begin at the table's defaults and change through store(),
 * which reports a change only when the value differs.
 */
#include "ParamMemory.h"

#include "ParamTable.h"

namespace kxvdev {

namespace {

std::vector<ParamAddress> listAddresses(bool snapshotOnly)
{
    std::vector<ParamAddress> list;
    for (uint16_t id = 0; id < ParamTable::kIdLimit; ++id) {
        const ParamInfo *info = ParamTable::info(id);
        if (!info || (snapshotOnly && !info->inSnapshot))
            continue;
        for (uint16_t ch = 0; ch < info->channels; ++ch)
            list.push_back({id, ch});
    }
    return list;
}

} // namespace

// Ids the table lacks keep an empty inner vector, so value() and store(), which index without a
// check, need an existing address.
ParamMemory::ParamMemory() : m_values(ParamTable::kIdLimit)
{
    for (uint16_t id = 0; id < ParamTable::kIdLimit; ++id) {
        if (const ParamInfo *info = ParamTable::info(id))
            m_values[id].assign(info->channels, info->defaultValue);
    }
}

const std::vector<ParamAddress> &ParamMemory::addresses()
{
    // Built on the first call and shared by later ones, so the returned reference stays valid.
    static const std::vector<ParamAddress> kAll = listAddresses(false);
    return kAll;
}

const std::vector<ParamAddress> &ParamMemory::snapshotAddresses()
{
    static const std::vector<ParamAddress> kSnapshot = listAddresses(true);
    return kSnapshot;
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
    if (changes)
        changes->push_back({id, channel, value});
    return true;
}

} // namespace kxvdev
