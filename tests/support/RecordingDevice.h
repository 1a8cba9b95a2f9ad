#pragma once

// A pass-through in front of the in-process device for tests: forwards every
// call and records, in one list and in call order, what the editor sends:
//   "Initialize", "attach", "clear-changed",
//   "Set 71/0=2 opt1", "SetAllChannels 16=0", "SetAllMixes 16/3=0", "SetSnapshot",
//   "Advise 16/3", "Unadvise 16/3",
//   "begin", "end", "cmd 13", "advise-status", "unadvise-status".
// Reads are not recorded. It answers the memory interface always, and the
// device interface too when it stands in front of the whole device; in front
// of the memory interface alone, the device interface it hands out is the
// device's own (its calls and references are not seen).

#include "local/LocalMixerApi.h"

#include "device/IDeviceApi.h"
#include "device/IMemoryApi.h"
#include "device/SetupData.h"

#include <QHash>
#include <QMutex>
#include <QStringList>

#include <atomic>

class RecordingDevice final : public kxdriver::IMemoryApi, public kxdriver::IDeviceApi
{
public:
    enum class Front { MemoryApi, WholeDevice };

    // `device` outlives the recorder.
    explicit RecordingDevice(kxvdev::LocalMixerApi *device, Front front = Front::MemoryApi);
    RecordingDevice(const RecordingDevice &) = delete;
    RecordingDevice &operator=(const RecordingDevice &) = delete;

    kxvdev::LocalMixerApi *device() const { return m_inner; }
    // A driver factory for SetupData: each call hands out one reference,
    // which SetupData gives back.
    SetupData::DriverFactory factory();
    // References held by others.
    int references() const { return m_refs.load(); }

    // Settings of the fixture.
    bool textless = false;        // ParamToText supplies no text
    bool refuseDeviceApi = false; // the IDeviceApi query fails
    // Values GetParam answers instead of the device's, keyed (id << 16) |
    // channel: states the device model cannot reach (a patch beyond its pool).
    QHash<quint32, int32_t> readOverrides;

    QStringList calls() const;
    // The calls without the observer registrations of parameters: the link's
    // own work (commands, stream, writes) around a bound surface.
    QStringList linkCalls() const;
    // SetParam calls alone.
    QStringList writes() const { return calls().filter(QStringLiteral("Set ")); }
    void clearCalls();

    // --- IDriverUnknown ---
    int32_t QueryInterface(const kxdriver::Guid &iid, void **out) override;
    uint32_t AddRef() override { return uint32_t(++m_refs); }
    uint32_t Release() override { return uint32_t(--m_refs); }

    // --- IMemoryApi ---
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

    // --- IDeviceApi (seen in front of the whole device) ---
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
    kxdriver::IMemoryApi *mem() const { return m_inner; }
    kxdriver::IDeviceApi *dev() const { return m_inner; }
    void record(const QString &call);

    kxvdev::LocalMixerApi *m_inner;
    Front m_front;
    std::atomic<int> m_refs{0};
    mutable QMutex m_mutex;
    QStringList m_calls;
};
