/*
 * Holds two numbers per parameter address, the one the program sees and the one the device
 * confirmed, in parallel arrays that share one index. The constructor fixes the address table;
 * afterwards only the atomics change, so lookups need no lock. A local write runs from beginWrite
 * to endWrite, and the count of writes in flight decides whether a report arriving in between may
 * touch the seen value.
 */
#include "ParamMirror.h"

#include "DeviceModel.h"

namespace kxdrv {

ParamMirror::ParamMirror()
{
    const auto &all = kxvdev::DeviceModel::allAddresses();
    m_addresses.reserve(all.size());
    m_values = std::make_unique<std::atomic<int32_t>[]>(all.size());
    m_confirmed = std::make_unique<std::atomic<int32_t>[]>(all.size());
    m_writesInFlight = std::make_unique<std::atomic<uint32_t>[]>(all.size());
    for (const kxvdev::ParamAddress &a : all) {
        const int index = int(m_addresses.size());
        // A repeated address keeps its first index and uses up none, so indexes stay dense and the
        // arrays merely have spare slots at their end.
        if (!m_index.emplace(key(a.id, a.channel), index).second)
            continue;
        m_addresses.push_back({a.id, a.channel});
        int32_t v = 0;
        if (kxvdev::DeviceModel::defaultValue(a.id, a.channel, &v) < 0)
            v = 0;
        m_values[size_t(index)].store(v);
        m_confirmed[size_t(index)].store(v);
    }
}

int ParamMirror::indexOf(uint16_t id, uint16_t channel) const
{
    const auto it = m_index.find(key(id, channel));
    return it == m_index.end() ? -1 : it->second;
}

std::vector<int> ParamMirror::indexesOfId(uint16_t id) const
{
    std::vector<int> out;
    for (size_t i = 0; i < m_addresses.size(); ++i) {
        if (m_addresses[i].id == id)
            out.push_back(int(i));
    }
    return out;
}

void ParamMirror::confirm(int index, int32_t v)
{
    m_confirmed[size_t(index)].store(v, std::memory_order_release);
    if (m_writesInFlight[size_t(index)].load(std::memory_order_acquire) == 0)
        m_values[size_t(index)].store(v, std::memory_order_release);
}

void ParamMirror::beginWrite(int index, int32_t v)
{
    m_writesInFlight[size_t(index)].fetch_add(1, std::memory_order_acq_rel);
    m_values[size_t(index)].store(v, std::memory_order_release);
}

bool ParamMirror::endWrite(int index)
{
    // fetch_sub gives the count before the subtraction: with two writes out, the first answer
    // reads 2 and changes nothing, the second reads 1 and settles the slot.
    if (m_writesInFlight[size_t(index)].fetch_sub(1, std::memory_order_acq_rel) != 1)
        return false;
    const int32_t held = confirmed(index);
    if (value(index) == held)
        return false;
    setValue(index, held);
    return true;
}

std::vector<kxproto::StateEntry>
ParamMirror::applyState(const std::vector<kxproto::StateEntry> &entries)
{
    std::vector<kxproto::StateEntry> differing;
    for (const kxproto::StateEntry &e : entries) {
        const int index = indexOf(e.id, e.channel);
        if (index < 0)
            continue; // an address this component does not know
        // Compared before confirm(), which may overwrite the seen value and hide the difference.
        if (value(index) != e.value)
            differing.push_back(e);
        confirm(index, e.value);
    }
    return differing;
}

} // namespace kxdrv
