#pragma once

#include "DeviceLink.h"
#include "LinkListener.h"
#include "ObserverRegistry.h"
#include "ParamMirror.h"
#include "device/IDeviceApi.h"
#include "device/IMemoryApi.h"

#include <atomic>
#include <string>

namespace kxdriver {

// The driver component: one object answering both IMemoryApi and IDeviceApi.
// Initialize() only starts the link: the device is reported present (status
// kind 2) with every address that differs from the mirror's defaults once the
// service answers. Reads come from the local mirror; writes update the mirror and are queued
// for the device service without waiting (a refusal comes back later, rolls
// the mirror back and is reported); requests that need the device's answer
// wait for it only briefly (DeviceLink::kAnswerTimeoutMs); what the device reports (changes,
// status, meters) reaches the program's observers on the link's receive
// thread only. When the service goes away the component reports the device
// gone and keeps reconnecting; when it is back, it reports the device present
// and every address whose value differs from the mirror.
class MixerComponent final : public kxdriver::IMemoryApi,
                             public kxdriver::IDeviceApi,
                             private LinkListener
{
public:
    MixerComponent();
    ~MixerComponent();
    MixerComponent(const MixerComponent &) = delete;
    MixerComponent &operator=(const MixerComponent &) = delete;

    // IDriverUnknown (shared by both interfaces)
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

private:
    static constexpr int kStartWaitMs = 5000;

    // LinkListener (receive thread)
    void linkUp(const kxproto::StateBlock &state) override;
    void linkDown() override;
    void linkMessage(const kxproto::Message &message) override;

    void applyChanged(const kxproto::Message &message);
    void applyStatus(const kxproto::Message &message);
    void applyMeter(const kxproto::Message &message);
    void applyState(const kxproto::StateBlock &state, bool report);
    void notifyParam(uint16_t id, uint16_t channel, int32_t value);
    // Logs a reported value outside the parameter's range: the device
    // misbehaves. The value is kept as reported; controls clamp what they show.
    static void checkReported(uint16_t id, uint16_t channel, int32_t value);
    // After a write's reply: every written slot takes the device's value back
    // if the write did not leave it there (refused, or changed otherwise).
    void reconcile(const std::vector<int> &indexes);
    int32_t write(const kxproto::MessageWriter &request, std::vector<int> indexes, int32_t value);
    int32_t simpleCall(uint8_t type);
    bool isUp() const;

    std::atomic<uint32_t> m_refs{1};
    ParamMirror m_mirror;
    kxapi::ObserverRegistry m_observers;
    DeviceLink m_link;
    std::atomic<bool> m_initialized{false};
    std::atomic<bool> m_stateValid{false};
    std::atomic<bool> m_plugged{false};
    std::atomic<int32_t> m_sampleRate{48000};
    std::atomic<bool> m_metering{false};
    std::u16string m_notifyText; // receive thread only
};

} // namespace kxdriver
