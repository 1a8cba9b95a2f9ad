#pragma once

#include "protocol/StateBlock.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace kxdrv {

// The component's copy of the device's parameter memory: one slot per address
// the device holds, read without locking from any thread. Each slot keeps the
// value the program sees (`value`, written at once by SetParam) and the value
// the device last confirmed (`confirmed`, written only by the receive thread
// from the device's reports), so a write the device refuses can be undone.
class ParamMirror
{
public:
    ParamMirror();

    // -1 when the device has no such address.
    int indexOf(uint16_t id, uint16_t channel) const;
    size_t size() const { return m_addresses.size(); }
    uint16_t idAt(int index) const { return m_addresses[size_t(index)].id; }
    uint16_t channelAt(int index) const { return m_addresses[size_t(index)].channel; }
    // Every address with function id `id`, in channel order.
    std::vector<int> indexesOfId(uint16_t id) const;

    int32_t value(int index) const { return m_values[size_t(index)].load(std::memory_order_acquire); }
    void setValue(int index, int32_t v) { m_values[size_t(index)].store(v, std::memory_order_release); }
    int32_t confirmed(int index) const { return m_confirmed[size_t(index)].load(std::memory_order_acquire); }
    // A value the device reported: both copies take it.
    void confirm(int index, int32_t v);

    // Takes the device's whole state; returns the addresses whose value
    // differs from what the program saw, with the device's value.
    std::vector<kxproto::StateEntry> applyState(const std::vector<kxproto::StateEntry> &entries);

private:
    struct Address {
        uint16_t id;
        uint16_t channel;
    };
    static uint32_t key(uint16_t id, uint16_t channel) { return (uint32_t(id) << 16) | channel; }

    std::vector<Address> m_addresses;
    std::unordered_map<uint32_t, int> m_index;
    std::unique_ptr<std::atomic<int32_t>[]> m_values;
    std::unique_ptr<std::atomic<int32_t>[]> m_confirmed;
};

} // namespace kxdrv
