#pragma once

#include "protocol/StateBlock.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace kxdriver {

// The component's copy of the device's parameter memory: one slot per address
// the device holds, read without locking from any thread. Each slot keeps the
// value the program sees (`value`, written at once by SetParam) and the value
// the device last confirmed (`confirmed`, written only by the receive thread
// from the device's reports), so a write the device refuses can be undone.
// While writes of this component to a slot are on their way, reports of the
// device (echoes of the earlier ones) update only `confirmed`, so the program
// never sees an older value come back between its write and its echo.
//
// A slot's value and its count of writes on their way are one atomic word,
// changed only by compare-and-swap: a report or a reply on the receive thread
// can never act on a count that a write of the program has changed meanwhile.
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

    int32_t value(int index) const { return valueOf(m_slots[size_t(index)].load()); }
    int32_t confirmed(int index) const { return m_confirmed[size_t(index)].load(); }
    // A value the device reported: `confirmed` takes it, and `value` too
    // unless a write of this component is still on its way. True when
    // `value` changed to it.
    bool confirm(int index, int32_t v);
    // A write of `v` leaves for the device.
    void beginWrite(int index, int32_t v);
    // The device answered a write (or the link closed before it did). True
    // when no other write to the slot is outstanding and the program's value
    // is not what the device holds: `value` then takes `confirmed` back.
    bool endWrite(int index);

    // Takes the device's whole state; returns the addresses whose value
    // the program sees changed by it, with the device's value.
    std::vector<kxproto::StateEntry> applyState(const std::vector<kxproto::StateEntry> &entries);

private:
    struct Address {
        uint16_t id;
        uint16_t channel;
    };
    static uint32_t key(uint16_t id, uint16_t channel) { return (uint32_t(id) << 16) | channel; }
    // A slot word: the value in the low half, the writes on their way in the high half.
    static int32_t valueOf(uint64_t word) { return int32_t(uint32_t(word)); }
    static uint32_t writesOf(uint64_t word) { return uint32_t(word >> 32); }
    static uint64_t slotWord(int32_t value, uint32_t writes)
    {
        return (uint64_t(writes) << 32) | uint32_t(value);
    }
    // While no write is on its way, `value` takes `confirmed`; repeated until
    // no report changed `confirmed` meanwhile. True when `value` changed.
    bool followConfirmed(int index);

    std::vector<Address> m_addresses;
    std::unordered_map<uint32_t, int> m_index;
    std::unique_ptr<std::atomic<uint64_t>[]> m_slots;
    std::unique_ptr<std::atomic<int32_t>[]> m_confirmed;
    static_assert(std::atomic<uint64_t>::is_always_lock_free);
};

} // namespace kxdriver
