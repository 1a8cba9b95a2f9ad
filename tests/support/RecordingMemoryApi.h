/*
 * Stands between the code under test and an inner memory interface, adding a line of text to a
 * list before it hands on initialisation, parameter writes and observer registrations. Reads,
 * range and text queries, snapshots and effect calls pass through without leaving a line. The
 * public flags and readOverrides replace some answers on the way, so a test can provoke failures
 * and odd values without changing the device. A test typically clears the list, runs one action
 * and compares calls() or writes() with the order it expects.
 */
#pragma once

// A pass-through IMemoryApi for tests: forwards every call to a real
// interface (the in-process device) and records the calls that show the
// binding's order of work, its writes and its references.

#include "device/IMemoryApi.h"

#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <atomic>

class RecordingMemoryApi final : public kxdriver::IMemoryApi
{
public:
    explicit RecordingMemoryApi(kxdriver::IMemoryApi *inner) : m_inner(inner) {}

    // Settings of the fixture.
    bool textless = false;        // ParamToText supplies no text
    bool refuseDeviceApi = false; // the IDeviceApi query fails
    // Values GetParam answers instead of the device's, keyed (id << 16) |
    // channel: states the device model cannot reach (a patch beyond its pool).
    QHash<quint32, int32_t> readOverrides;

    // "Advise 16/3", "Unadvise 16/3", "Set 71/0=2", ... in call order.
    QStringList calls() const
    {
        QMutexLocker lock(&m_mutex);
        return m_calls;
    }
    // The blank after "Set" matters: it keeps single parameter writes and drops the
    // "SetAllChannels" and "SetAllMixes" lines, which have to be looked up in calls().
    QStringList writes() const { return calls().filter(QStringLiteral("Set ")); }
    void clearCalls()
    {
        QMutexLocker lock(&m_mutex);
        m_calls.clear();
    }
    // References handed out beyond the creator's own one.
    int extraReferences() const { return m_refs - 1; }

    int32_t QueryInterface(const kxdriver::Guid &iid, void **out) override
    {
        // Cleared before the checks below, so the refusal path leaves the caller a null pointer
        // and not a stale one.
        if (!out)
            return kxdriver::kErrInvalidArg;
        *out = nullptr;
        // Both identities answer with the recorder itself, so a client that asks again for the
        // memory interface stays on the recorded path.
        if (iid == kxdriver::kIidMemoryApi || iid == kxdriver::kIidUnknown) {
            AddRef();
            *out = static_cast<kxdriver::IMemoryApi *>(this);
            return kxdriver::kOk;
        }
        if (iid == kxdriver::kIidDeviceApi && refuseDeviceApi)
            return kxdriver::kErrNoInterface;
        // Other interfaces come straight from the inner object: calls made through them are not
        // recorded here, and their references do not show in extraReferences().
        return m_inner->QueryInterface(iid, out);
    }
    uint32_t AddRef() override { return uint32_t(++m_refs); }
    // Only counts and never deletes, so the creator keeps ownership and can still read the count
    // after the client has let go.
    uint32_t Release() override { return uint32_t(--m_refs); }

    int32_t Initialize() override
    {
        record(QStringLiteral("Initialize"));
        return m_inner->Initialize();
    }
    int32_t GetParam(uint16_t id, uint16_t channel, int32_t *value, int32_t reserved) override
    {
        // Id 16 on channel 3 gives the key (16 << 16) | 3 = 1048579. The id fills the upper half
        // and the channel the lower, so two addresses cannot share a key. With a null value
        // pointer the override is passed over and the inner interface decides the result.
        const auto found = readOverrides.constFind((quint32(id) << 16) | channel);
        if (found != readOverrides.constEnd() && value) {
            *value = *found;
            return kxdriver::kOk;
        }
        return m_inner->GetParam(id, channel, value, reserved);
    }
    int32_t SetParam(uint16_t id, uint16_t channel, int32_t value, uint16_t option,
                     int32_t reserved, int32_t notify) override
    {
        // Writing 2 to id 71, channel 0, with option 0 is recorded as "Set 71/0=2 opt0"; reserved
        // and notify are forwarded but left out of the text.
        record(QStringLiteral("Set %1/%2=%3 opt%4").arg(id).arg(channel).arg(value).arg(option));
        return m_inner->SetParam(id, channel, value, option, reserved, notify);
    }
    int32_t GetParamRange(uint16_t id, int32_t *min, int32_t *max, int32_t *flag) override
    {
        return m_inner->GetParamRange(id, min, max, flag);
    }
    int32_t GetParamDefault(uint16_t id, int32_t *value, int32_t *flag, uint16_t channel) override
    {
        return m_inner->GetParamDefault(id, value, flag, channel);
    }
    int32_t ParamToText(uint16_t id, uint16_t channel, int32_t value, char16_t **text) override
    {
        // The text pointer is nulled along with the error, so a caller that looks only at the
        // pointer also sees that there is no text.
        if (textless) {
            if (text)
                *text = nullptr;
            return kxdriver::kErrFail;
        }
        return m_inner->ParamToText(id, channel, value, text);
    }
    int32_t TextToParam(uint16_t id, uint16_t channel, const char16_t *text,
                        int32_t *value) override
    {
        return m_inner->TextToParam(id, channel, text, value);
    }
    int32_t GetSnapshot(uint8_t **block, uint32_t *size, int32_t reserved) override
    {
        return m_inner->GetSnapshot(block, size, reserved);
    }
    int32_t SetSnapshot(const uint8_t *block, uint32_t size, int32_t notify) override
    {
        return m_inner->SetSnapshot(block, size, notify);
    }
    int32_t AdviseParam(uint16_t id, uint16_t channel, kxdriver::IMemObserver *observer) override
    {
        record(QStringLiteral("Advise %1/%2").arg(id).arg(channel));
        return m_inner->AdviseParam(id, channel, observer);
    }
    int32_t UnadviseParam(uint16_t id, uint16_t channel, kxdriver::IMemObserver *observer) override
    {
        record(QStringLiteral("Unadvise %1/%2").arg(id).arg(channel));
        return m_inner->UnadviseParam(id, channel, observer);
    }
    int32_t IsUnchanged() override { return m_inner->IsUnchanged(); }
    int32_t Attach() override { return m_inner->Attach(); }
    int32_t QueryCount() override { return m_inner->QueryCount(); }
    int32_t QueryState() override { return m_inner->QueryState(); }
    int32_t ClearChanged() override { return m_inner->ClearChanged(); }
    int32_t SetParamAllChannels(uint16_t id, int32_t value, int32_t notify) override
    {
        record(QStringLiteral("SetAllChannels %1=%2").arg(id).arg(value));
        return m_inner->SetParamAllChannels(id, value, notify);
    }
    int32_t SetParamAllMixes(uint16_t baseId, uint16_t channel, int32_t value,
                             int32_t notify) override
    {
        record(QStringLiteral("SetAllMixes %1/%2=%3").arg(baseId).arg(channel).arg(value));
        return m_inner->SetParamAllMixes(baseId, channel, value, notify);
    }
    int32_t AssignEffect(int32_t effectType, uint16_t channel, int32_t insertPosition) override
    {
        return m_inner->AssignEffect(effectType, channel, insertPosition);
    }
    int32_t ReleaseEffect(int32_t effectType, uint16_t channel) override
    {
        return m_inner->ReleaseEffect(effectType, channel);
    }
    int32_t IsEffectUnavailable(int32_t effectType, uint16_t channel) override
    {
        return m_inner->IsEffectUnavailable(effectType, channel);
    }

private:
    // Callers record first and forward second: a call stays in the list even if the device refuses
    // it, and it precedes anything recorded while the device is handling it.
    void record(const QString &call)
    {
        QMutexLocker lock(&m_mutex);
        m_calls << call;
    }

    // Not owned: no reference is taken or released here, so the inner interface must outlive the
    // recorder.
    kxdriver::IMemoryApi *m_inner;
    // Starts at 1 for the creator, which extraReferences() subtracts; two AddRef calls and one
    // Release leave 2, reported as 1.
    std::atomic<int> m_refs{1};
    // Guards m_calls alone, so set the flags and overrides while no other thread is calling in. It
    // is mutable because calls() is const and still has to lock.
    mutable QMutex m_mutex;
    QStringList m_calls;
};
