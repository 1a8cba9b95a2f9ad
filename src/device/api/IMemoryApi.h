#pragma once

#include "device/DriverTypes.h"
#include "device/IMemObserver.h"

namespace kxdriver {

// The parameter memory of the device. Slot order is part of the contract.
//
// Texts returned through `char16_t **` and blocks returned through
// `uint8_t **` are allocated with the component's task allocator
// (kx460_task_alloc) and freed by the receiver with kx460_task_free.
//
// Meaning of the component-defined calls in this project:
// - Initialize(): starts the link to the device service (starting the service
//   first when none answers and autostart is allowed) and returns at once with
//   kOk; it never waits for the service. Once the service answers, the device
//   is reported present (status kind 2, value 1) and every address whose value
//   differs from the defaults is reported; until then QueryState() is 0 and
//   IsDeviceMissing() nonzero. A second call answers kOk while the link is up,
//   else a failure.
// - Attach(): opens this client's link to the device service; negative when
//   the service cannot be reached or refuses (a "fault attach" of the virtual
//   device makes it fail).
// - QueryState(): nonzero while the link to the device service is up and the
//   mirror holds the device's state; 0 while it is down (service gone, not
//   started yet). The editor re-initialises only on nonzero.
// - QueryCount(): the number of clients the device service currently serves,
//   this one included; negative when it cannot be reached. Asking also makes a
//   component whose link is down try to reconnect at once.
// - IsUnchanged(): zero when a write changed the device's mixer since the last
//   ClearChanged(); nonzero otherwise.
class IMemoryApi : public IDriverUnknown
{
public:
    // Slot numbers in the trailing comments stay in one column.
    // clang-format off
    virtual int32_t Initialize() = 0;                                                      // 3
    virtual int32_t GetParam(uint16_t id, uint16_t channel, int32_t *value, int32_t reserved) = 0; // 4
    // option: 1 for setup-page writes of ids 77, 78, else 0. notify: 1 to report
    // the change to the observers (the program always passes 1).
    virtual int32_t SetParam(uint16_t id, uint16_t channel, int32_t value, uint16_t option,
                             int32_t reserved, int32_t notify) = 0;                        // 5
    virtual int32_t GetParamRange(uint16_t id, int32_t *min, int32_t *max, int32_t *flag) = 0; // 6
    virtual int32_t GetParamDefault(uint16_t id, int32_t *value, int32_t *flag,
                                    uint16_t channel) = 0;                                 // 7
    virtual int32_t ParamToText(uint16_t id, uint16_t channel, int32_t value,
                                char16_t **text) = 0;                                      // 8
    // 0 = accepted.
    virtual int32_t TextToParam(uint16_t id, uint16_t channel, const char16_t *text,
                                int32_t *value) = 0;                                       // 9
    virtual int32_t GetSnapshot(uint8_t **block, uint32_t *size, int32_t reserved) = 0;    // 10
    virtual int32_t SetSnapshot(const uint8_t *block, uint32_t size, int32_t notify) = 0;  // 11
    virtual int32_t Reserved12() { return kErrNotImplemented; }                            // 12
    virtual int32_t Reserved13() { return kErrNotImplemented; }                            // 13
    virtual int32_t Reserved14() { return kErrNotImplemented; }                            // 14
    virtual int32_t AdviseParam(uint16_t id, uint16_t channel, IMemObserver *observer) = 0; // 15
    virtual int32_t UnadviseParam(uint16_t id, uint16_t channel, IMemObserver *observer) = 0; // 16
    virtual int32_t IsUnchanged() = 0;                                                     // 17
    virtual int32_t Reserved18() { return kErrNotImplemented; }                            // 18
    virtual int32_t Attach() = 0;                                                          // 19
    virtual int32_t QueryCount() = 0;                                                      // 20
    virtual int32_t QueryState() = 0;                                                      // 21
    virtual int32_t ClearChanged() = 0;                                                    // 22
    virtual int32_t Reserved23() { return kErrNotImplemented; }                            // 23
    virtual int32_t SetParamAllChannels(uint16_t id, int32_t value, int32_t notify) = 0;   // 24
    virtual int32_t SetParamAllMixes(uint16_t baseId, uint16_t channel, int32_t value,
                                     int32_t notify) = 0;                                  // 25
    virtual int32_t Reserved26() { return kErrNotImplemented; }                            // 26
    virtual int32_t Reserved27() { return kErrNotImplemented; }                            // 27
    virtual int32_t Reserved28() { return kErrNotImplemented; }                            // 28
    virtual int32_t Reserved29() { return kErrNotImplemented; }                            // 29
    // insertPosition: 0 "INS.FX" (id 5), 1 "MON.FX" (id 6).
    virtual int32_t AssignEffect(int32_t effectType, uint16_t channel, int32_t insertPosition) = 0; // 30
    virtual int32_t ReleaseEffect(int32_t effectType, uint16_t channel) = 0;               // 31
    // nonzero = no unit of that type can be assigned to the channel.
    virtual int32_t IsEffectUnavailable(int32_t effectType, uint16_t channel) = 0;         // 32
    // clang-format on

protected:
    ~IMemoryApi() = default;
};

} // namespace kxdriver
