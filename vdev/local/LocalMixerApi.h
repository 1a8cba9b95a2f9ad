#pragma once

// The KX460 driver interfaces over an in-process device model: no socket, no
// daemon. For tests of the editor (and of anything else that talks to
// IMemoryApi / IDeviceApi).
//
// - One object answers both interfaces (QueryInterface: kIidUnknown,
//   kIidMemoryApi, kIidDeviceApi). create() hands out one reference; the
//   object deletes itself when the last one is released.
// - Observers are called synchronously, on the thread that made the call
//   that caused the report, after the call has changed the state. They are
//   kept in the registry the driver component uses (its lock is held while
//   they run; an observer may call back into the interfaces). A writer
//   receives its own writes. The real component calls them from its own
//   thread instead; code under test must not rely on either.
// - Arguments are checked, and the answers that need no device given, by the
//   code the driver component uses, so both refuse the same calls alike.
// - Texts and blocks handed out come from std::malloc (what
//   kxdriver::taskMemFree frees while no component is loaded).
// - Meter frames go out only while a stream runs (Begin() until End() or
//   command 13) and the device is plugged, and only when the test calls
//   pumpMeters(). Gain-reduction changes the meters cause are reported then.
// - Device-side helpers (unplug, plug, setRate, setPhantom, ...) act like a
//   person at the hardware and report as the device would: status kind 2 on
//   plug/unplug, parameter reports then kind 3 on a rate change.
// - Commands: 1 -> status kind 0; 9 -> status kind 1 with the three firmware
//   versions; 11 stores the identification; 12 (resync) has nothing to report
//   in process; 13 stops the meter stream until Begin(). While unplugged,
//   writes, effect calls, snapshots and commands fail with kErrNoDevice.
// - All calls are safe from several threads.

#include "ObserverRegistry.h"
#include "device/IDeviceApi.h"
#include "device/IMemoryApi.h"
#include "model/DeviceModel.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace kxvdev {

class LocalMixerApi final : public kxdriver::IMemoryApi, public kxdriver::IDeviceApi
{
public:
    static LocalMixerApi *create();

    // IDriverUnknown
    int32_t QueryInterface(const kxdriver::Guid &iid, void **out) override;
    uint32_t AddRef() override;
    uint32_t Release() override;

    // IMemoryApi
    int32_t Initialize() override;
    int32_t GetParam(uint16_t id, uint16_t channel, int32_t *value, int32_t reserved) override;
    int32_t SetParam(uint16_t id, uint16_t channel, int32_t value, uint16_t option,
                     int32_t reserved, int32_t notify) override;
    int32_t GetParamRange(uint16_t id, int32_t *min, int32_t *max, int32_t *flag) override;
    int32_t GetParamDefault(uint16_t id, int32_t *value, int32_t *flag, uint16_t channel) override;
    int32_t ParamToText(uint16_t id, uint16_t channel, int32_t value, char16_t **text) override;
    int32_t TextToParam(uint16_t id, uint16_t channel, const char16_t *text,
                        int32_t *value) override;
    int32_t GetSnapshot(uint8_t **block, uint32_t *size, int32_t reserved) override;
    int32_t SetSnapshot(const uint8_t *block, uint32_t size, int32_t notify) override;
    int32_t AdviseParam(uint16_t id, uint16_t channel, kxdriver::IMemObserver *observer) override;
    int32_t UnadviseParam(uint16_t id, uint16_t channel, kxdriver::IMemObserver *observer) override;
    int32_t IsUnchanged() override;
    int32_t Attach() override;
    int32_t QueryCount() override;
    int32_t QueryState() override;
    int32_t ClearChanged() override;
    int32_t SetParamAllChannels(uint16_t id, int32_t value, int32_t notify) override;
    int32_t SetParamAllMixes(uint16_t baseId, uint16_t channel, int32_t value,
                             int32_t notify) override;
    int32_t AssignEffect(int32_t effectType, uint16_t channel, int32_t insertPosition) override;
    int32_t ReleaseEffect(int32_t effectType, uint16_t channel) override;
    int32_t IsEffectUnavailable(int32_t effectType, uint16_t channel) override;

    // IDeviceApi
    int32_t AdviseMeter(kxdriver::IMeterObserver *observer) override;
    int32_t UnadviseMeter(kxdriver::IMeterObserver *observer) override;
    int32_t End() override;
    int32_t Begin() override;
    int32_t SendCommand(int32_t code, const uint8_t *bytes, uint32_t length) override;
    int32_t AdviseStatus(kxdriver::IStatusObserver *observer) override;
    int32_t UnadviseStatus(kxdriver::IStatusObserver *observer) override;
    int32_t GetSampleRate(int32_t *hz) override;
    int32_t IsDeviceMissing() override;

    // --- the test's hands on the device ---
    // Direct access to the model. Nothing done through it is reported, and it
    // must not be used while another thread calls the interfaces.
    DeviceModel &model() { return m_model; }
    void unplug();
    void plug();
    int32_t setRate(int32_t hz);
    int32_t setPhantom(int group, bool on);
    int32_t setSignal(int channel, TestSignal signal);
    void setAttachFault(bool on);
    // Sends one meter frame (advancing the device by dtSeconds) to every meter
    // observer, then reports the parameters the device changed; false, and
    // nothing advanced, when no stream runs or the device is unplugged.
    bool pumpMeters(double dtSeconds);
    bool isMetering() const;
    // Codes of the commands received, oldest first, and the bytes of the last
    // command 11 up to its zero terminator.
    std::vector<int32_t> commands() const;
    void clearCommands();
    std::string identification() const;

private:
    LocalMixerApi() = default;
    ~LocalMixerApi() = default;

    void notifyParams(const std::vector<ParamChange> &changes);
    void sendVersions();

    std::atomic<uint32_t> m_refs{1};
    mutable std::mutex m_mutex;
    DeviceModel m_model;
    kxapi::ObserverRegistry m_observers;
    bool m_metering = false;
    std::vector<int32_t> m_commands;
    std::string m_identification;
};

} // namespace kxvdev
