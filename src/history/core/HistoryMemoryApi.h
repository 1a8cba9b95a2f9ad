#pragma once

#include "device/IMemoryApi.h"

#include "history/HistoryStep.h"

#include <QByteArray>
#include <QList>

#include <atomic>

class EditHistory;

// The memory interface the editor writes the device through: a pass-through in front of the
// driver's own that tells the history what each write changes (the values before it, then
// after it). Reads, observers and the device interface are the driver's own.
//
// Its references are the driver's: each AddRef and Release is passed on, so the driver counts
// every holder as before. Its owner (SetupData) creates it and, when it goes, detaches it;
// from then on it passes everything on unrecorded and deletes itself when the last reference
// handed out through it is given back (a control that outlives the setup state still unbinds
// through it).
class HistoryMemoryApi final : public kxdriver::IMemoryApi
{
public:
    // `inner` outlives every reference to this object; `history` until detach().
    static HistoryMemoryApi *create(kxdriver::IMemoryApi *inner, EditHistory *history);
    HistoryMemoryApi(const HistoryMemoryApi &) = delete;
    HistoryMemoryApi &operator=(const HistoryMemoryApi &) = delete;

    // The owner lets go: no more recording; deleted now or with its last reference.
    void detach();
    kxdriver::IMemoryApi *inner() const { return m_inner; }

    // --- IDriverUnknown ---
    int32_t QueryInterface(const kxdriver::Guid &iid, void **out) override;
    uint32_t AddRef() override;
    uint32_t Release() override;

    // --- IMemoryApi ---
    int32_t Initialize() override { return m_inner->Initialize(); }
    int32_t GetParam(uint16_t id, uint16_t channel, int32_t *value, int32_t reserved) override
    {
        return m_inner->GetParam(id, channel, value, reserved);
    }
    int32_t SetParam(uint16_t id, uint16_t channel, int32_t value, uint16_t option,
                     int32_t reserved, int32_t notify) override;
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
    int32_t SetSnapshot(const uint8_t *block, uint32_t size, int32_t notify) override;
    int32_t AdviseParam(uint16_t id, uint16_t channel, kxdriver::IMemObserver *observer) override
    {
        return m_inner->AdviseParam(id, channel, observer);
    }
    int32_t UnadviseParam(uint16_t id, uint16_t channel, kxdriver::IMemObserver *observer) override
    {
        return m_inner->UnadviseParam(id, channel, observer);
    }
    int32_t IsUnchanged() override { return m_inner->IsUnchanged(); }
    int32_t Attach() override { return m_inner->Attach(); }
    int32_t QueryCount() override { return m_inner->QueryCount(); }
    int32_t QueryState() override { return m_inner->QueryState(); }
    int32_t ClearChanged() override { return m_inner->ClearChanged(); }
    int32_t SetParamAllChannels(uint16_t id, int32_t value, int32_t notify) override;
    int32_t SetParamAllMixes(uint16_t baseId, uint16_t channel, int32_t value,
                             int32_t notify) override;
    int32_t AssignEffect(int32_t effectType, uint16_t channel, int32_t insertPosition) override;
    int32_t ReleaseEffect(int32_t effectType, uint16_t channel) override;
    int32_t IsEffectUnavailable(int32_t effectType, uint16_t channel) override
    {
        return m_inner->IsEffectUnavailable(effectType, channel);
    }

    // The device's whole mixer snapshot, or nothing when it cannot be read.
    static QByteArray snapshotOf(kxdriver::IMemoryApi *device);

private:
    HistoryMemoryApi(kxdriver::IMemoryApi *inner, EditHistory *history);
    ~HistoryMemoryApi() = default;
    void aboutToWrite(const QList<HistoryAddress> &addresses);
    void written(const QList<HistoryAddress> &addresses);

    kxdriver::IMemoryApi *m_inner;
    EditHistory *m_history;
    std::atomic<uint32_t> m_handedOut{0}; // references taken through this object
    std::atomic<bool> m_detached{false};
};
