#include "ParamMirror.h"

#include "params/ParamMetadata.h"

namespace kxdriver {

ParamMirror::ParamMirror()
{
    const auto &all = kxvdev::ParamMetadata::allAddresses();
    m_addresses.reserve(all.size());
    m_slots = std::make_unique<std::atomic<uint64_t>[]>(all.size());
    m_confirmed = std::make_unique<std::atomic<int32_t>[]>(all.size());
    for (const kxvdev::ParamAddress &a : all) {
        const int index = int(m_addresses.size());
        if (!m_index.emplace(key(a.id, a.channel), index).second)
            continue;
        m_addresses.push_back({a.id, a.channel});
        int32_t v = 0;
        if (kxvdev::ParamMetadata::defaultValue(a.id, a.channel, &v) < 0)
            v = 0;
        m_slots[size_t(index)].store(slotWord(v, 0));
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

bool ParamMirror::followConfirmed(int index)
{
    std::atomic<uint64_t> &slot = m_slots[size_t(index)];
    uint64_t word = slot.load();
    for (;;) {
        if (writesOf(word) != 0)
            return false; // the write's own reply settles the slot
        const int32_t held = confirmed(index);
        if (valueOf(word) == held)
            return false;
        // Fails when a write began or a report came meanwhile: look again.
        if (slot.compare_exchange_weak(word, slotWord(held, 0)))
            return true;
    }
}

bool ParamMirror::confirm(int index, int32_t v)
{
    m_confirmed[size_t(index)].store(v);
    return followConfirmed(index);
}

void ParamMirror::beginWrite(int index, int32_t v)
{
    std::atomic<uint64_t> &slot = m_slots[size_t(index)];
    uint64_t word = slot.load();
    while (!slot.compare_exchange_weak(word, slotWord(v, writesOf(word) + 1))) {}
}

bool ParamMirror::endWrite(int index)
{
    std::atomic<uint64_t> &slot = m_slots[size_t(index)];
    uint64_t word = slot.load();
    for (;;) {
        const uint32_t writes = writesOf(word);
        if (writes == 0)
            return false; // nothing was on its way
        if (slot.compare_exchange_weak(word, slotWord(valueOf(word), writes - 1)))
            break;
    }
    // The last write answered: the program's value gives way to the device's,
    // unless a new write has begun in the meantime.
    return writesOf(word) == 1 && followConfirmed(index);
}

std::vector<kxproto::StateEntry>
ParamMirror::applyState(const std::vector<kxproto::StateEntry> &entries)
{
    std::vector<kxproto::StateEntry> differing;
    for (const kxproto::StateEntry &e : entries) {
        const int index = indexOf(e.id, e.channel);
        if (index < 0)
            continue; // an address this component does not know
        if (confirm(index, e.value))
            differing.push_back(e);
    }
    return differing;
}

} // namespace kxdriver
