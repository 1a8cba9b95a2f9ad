/*
 * Stands between the editor and an in-process device, passing calls on and noting selected ones as
 * short strings just before they go through. An editor gets in through create() and reaches the
 * second interface with QueryInterface(), and each pointer handed out counts as one reference.
 * That count is only a measurement for tests: the object belongs to whoever declared it and must
 * outlive all holders. Tests usually empty the log with clearCalls(), act, and compare calls(),
 * whose order shows how commands, writes and registrations followed one another.
 */
#pragma once

// The in-process KX460 behind a pass-through that records, in one list and in
// call order, what the editor sends to the device: commands, writes, the meter
// stream and the status observer registration. One object answers both
// interfaces, as the driver component does.

#include "device/IDeviceApi.h"
#include "device/IMemoryApi.h"
#include "local/LocalMixerApi.h"

#include <QMutex>
#include <QStringList>

#include <atomic>

class RecordingDevice final : public kxdriver::IMemoryApi, public kxdriver::IDeviceApi
{
public:
    // The device arrives with one reference, which the destructor gives back.
    RecordingDevice() : m_inner(kxvdev::LocalMixerApi::create()) {}
    ~RecordingDevice() { static_cast<kxdriver::IMemoryApi *>(m_inner)->Release(); }
    // A copy would share m_inner and release the same reference a second time.
    RecordingDevice(const RecordingDevice &) = delete;
    RecordingDevice &operator=(const RecordingDevice &) = delete;

    // Calls made on this pointer go around the log. No reference is added, so it is valid only as
    // long as this object.
    kxvdev::LocalMixerApi *device() const { return m_inner; }
    // A driver factory for SetupData: hands out one reference.
    kxdriver::IDriverUnknown *create()
    {
        // Counted on the caller's behalf, who has to call Release() when done.
        AddRef();
        return static_cast<kxdriver::IMemoryApi *>(this);
    }
    // References still held by others.
    int references() const { return m_refs.load(); }

    // "cmd 13", "set 71/0=2", "begin", "end", "advise-status", ...
    QStringList calls() const
    {
        // Returns a copy made under the lock, so a test can go through it while other threads keep
        // recording.
        QMutexLocker lock(&m_mutex);
        return m_calls;
    }
    void clearCalls()
    {
        QMutexLocker lock(&m_mutex);
        m_calls.clear();
    }

    // --- IDriverUnknown ---
    int32_t QueryInterface(const kxdriver::Guid &iid, void **out) override
    {
        // The result is cleared before the id is looked at, so a caller asking for an unknown
        // interface gets null along with the error, and no reference is counted.
        if (!out)
            return kxdriver::kErrInvalidArg;
        *out = nullptr;
        // The two interfaces are separate base parts with different addresses, so each needs its
        // own cast. The unknown id shares the IMemoryApi answer, which gives callers one stable
        // pointer to compare.
        if (iid == kxdriver::kIidMemoryApi || iid == kxdriver::kIidUnknown)
            *out = static_cast<kxdriver::IMemoryApi *>(this);
        else if (iid == kxdriver::kIidDeviceApi)
            *out = static_cast<kxdriver::IDeviceApi *>(this);
        else
            return kxdriver::kErrNoInterface;
        AddRef();
        return kxdriver::kOk;
    }
    uint32_t AddRef() override { return uint32_t(++m_refs); }
    // Reaching zero deletes nothing; the count can rise again with the next create().
    uint32_t Release() override { return uint32_t(--m_refs); }

    // --- IMemoryApi ---
    int32_t Initialize() override { return mem()->Initialize(); }
    int32_t GetParam(uint16_t id, uint16_t ch, int32_t *value, int32_t r) override
    {
        return mem()->GetParam(id, ch, value, r);
    }
    int32_t SetParam(uint16_t id, uint16_t ch, int32_t value, uint16_t option, int32_t r,
                     int32_t notify) override
    {
        // Noted before the call goes on, so the entry stands ahead of anything the device sets off
        // in response. Option and notify are left out of the text: id 71, channel 0, value 2 gives
        // "set 71/0=2".
        record(QStringLiteral("set %1/%2=%3").arg(id).arg(ch).arg(value));
        return mem()->SetParam(id, ch, value, option, r, notify);
    }
    int32_t GetParamRange(uint16_t id, int32_t *min, int32_t *max, int32_t *flag) override
    {
        return mem()->GetParamRange(id, min, max, flag);
    }
    int32_t GetParamDefault(uint16_t id, int32_t *value, int32_t *flag, uint16_t ch) override
    {
        return mem()->GetParamDefault(id, value, flag, ch);
    }
    int32_t ParamToText(uint16_t id, uint16_t ch, int32_t value, char16_t **text) override
    {
        return mem()->ParamToText(id, ch, value, text);
    }
    int32_t TextToParam(uint16_t id, uint16_t ch, const char16_t *text, int32_t *value) override
    {
        return mem()->TextToParam(id, ch, text, value);
    }
    int32_t GetSnapshot(uint8_t **block, uint32_t *size, int32_t r) override
    {
        return mem()->GetSnapshot(block, size, r);
    }
    int32_t SetSnapshot(const uint8_t *block, uint32_t size, int32_t notify) override
    {
        return mem()->SetSnapshot(block, size, notify);
    }
    int32_t AdviseParam(uint16_t id, uint16_t ch, kxdriver::IMemObserver *o) override
    {
        // The observer is registered with the inner device itself, so its notifications don't pass
        // through this class.
        return mem()->AdviseParam(id, ch, o);
    }
    int32_t UnadviseParam(uint16_t id, uint16_t ch, kxdriver::IMemObserver *o) override
    {
        return mem()->UnadviseParam(id, ch, o);
    }
    int32_t IsUnchanged() override { return mem()->IsUnchanged(); }
    // As the device service answers: no attaching to a device that is not
    // there (the in-process device alone would accept it).
    int32_t Attach() override
    {
        // The attempt is noted even when it is refused below.
        record(QStringLiteral("attach"));
        if (dev()->IsDeviceMissing())
            return kxdriver::kErrNoDevice;
        return mem()->Attach();
    }
    int32_t QueryCount() override { return mem()->QueryCount(); }
    int32_t QueryState() override { return mem()->QueryState(); }
    int32_t ClearChanged() override
    {
        record(QStringLiteral("clear-changed"));
        return mem()->ClearChanged();
    }
    int32_t SetParamAllChannels(uint16_t id, int32_t value, int32_t notify) override
    {
        return mem()->SetParamAllChannels(id, value, notify);
    }
    int32_t SetParamAllMixes(uint16_t id, uint16_t ch, int32_t value, int32_t notify) override
    {
        return mem()->SetParamAllMixes(id, ch, value, notify);
    }
    int32_t AssignEffect(int32_t type, uint16_t ch, int32_t pos) override
    {
        return mem()->AssignEffect(type, ch, pos);
    }
    int32_t ReleaseEffect(int32_t type, uint16_t ch) override
    {
        return mem()->ReleaseEffect(type, ch);
    }
    int32_t IsEffectUnavailable(int32_t type, uint16_t ch) override
    {
        return mem()->IsEffectUnavailable(type, ch);
    }

    // --- IDeviceApi ---
    int32_t AdviseMeter(kxdriver::IMeterObserver *o) override { return dev()->AdviseMeter(o); }
    int32_t UnadviseMeter(kxdriver::IMeterObserver *o) override { return dev()->UnadviseMeter(o); }
    int32_t End() override
    {
        record(QStringLiteral("end"));
        return dev()->End();
    }
    int32_t Begin() override
    {
        record(QStringLiteral("begin"));
        return dev()->Begin();
    }
    int32_t SendCommand(int32_t code, const uint8_t *bytes, uint32_t length) override
    {
        // Only the code is kept; the bytes sent with it don't show in the log.
        record(QStringLiteral("cmd %1").arg(code));
        return dev()->SendCommand(code, bytes, length);
    }
    int32_t AdviseStatus(kxdriver::IStatusObserver *o) override
    {
        record(QStringLiteral("advise-status"));
        return dev()->AdviseStatus(o);
    }
    int32_t UnadviseStatus(kxdriver::IStatusObserver *o) override
    {
        record(QStringLiteral("unadvise-status"));
        return dev()->UnadviseStatus(o);
    }
    int32_t GetSampleRate(int32_t *hz) override { return dev()->GetSampleRate(hz); }
    int32_t IsDeviceMissing() override { return dev()->IsDeviceMissing(); }

private:
    // These two select the interface a call is forwarded through, without adding a reference.
    kxdriver::IMemoryApi *mem() const { return m_inner; }
    kxdriver::IDeviceApi *dev() const { return m_inner; }
    void record(const QString &call)
    {
        // Held only while appending, never during the forwarded call, so a device that calls back
        // into a recorded method can't block on this mutex.
        QMutexLocker lock(&m_mutex);
        m_calls << call;
    }

    kxvdev::LocalMixerApi *m_inner;
    // Starts at zero because the owner isn't counted, so zero means that every holder has given
    // its reference back.
    std::atomic<int> m_refs{0};
    // Mutable so that the const calls() can lock it.
    mutable QMutex m_mutex;
    QStringList m_calls;
};
