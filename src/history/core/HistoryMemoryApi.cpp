/*
 * Stands in front of the device's memory interface and forwards each write between two calls to
 * the history, which reads the old values before it and the new ones after. Writes that name their
 * targets pass those addresses; the others pass an empty list, meaning every address. The object
 * counts the references it hands out beside those of the inner interface, and deletes itself once
 * it is detached and that count is zero.
 */
#include "history/HistoryMemoryApi.h"

#include "ParamTable.h"
#include "device/TaskBuffer.h"
#include "history/EditHistory.h"

#include <limits>

namespace {

// Every address that holds the id (SetParamAllChannels writes them all).
QList<HistoryAddress> channelsOf(uint16_t id)
{
    // An id the table does not know gives an empty list, which the history takes as every address.
    QList<HistoryAddress> list;
    if (const kxvdev::ParamInfo *info = kxvdev::ParamTable::info(id))
        for (quint16 channel = 0; channel < info->channels; ++channel)
            list.append({id, channel});
    return list;
}

} // namespace

HistoryMemoryApi *HistoryMemoryApi::create(kxdriver::IMemoryApi *inner, EditHistory *history)
{
    return new HistoryMemoryApi(inner, history);
}

HistoryMemoryApi::HistoryMemoryApi(kxdriver::IMemoryApi *inner, EditHistory *history)
    : m_inner(inner), m_history(history)
{}

// Later writes by clients still holding a reference reach the device unrecorded. With none handed
// out the object is deleted here, so the caller must not use it afterwards.
void HistoryMemoryApi::detach()
{
    m_history = nullptr;
    m_detached = true;
    if (m_handedOut.load() == 0)
        delete this;
}

uint32_t HistoryMemoryApi::AddRef()
{
    ++m_handedOut;
    return m_inner->AddRef();
}

uint32_t HistoryMemoryApi::Release()
{
    // Kept in a local because the object may be gone by the return.
    const uint32_t left = m_inner->Release();
    if (--m_handedOut == 0 && m_detached)
        delete this;
    return left;
}

void HistoryMemoryApi::aboutToWrite(const QList<HistoryAddress> &addresses)
{
    if (m_history)
        m_history->aboutToWrite(addresses);
}

void HistoryMemoryApi::written(const QList<HistoryAddress> &addresses)
{
    if (m_history)
        m_history->written(addresses);
}

int32_t HistoryMemoryApi::QueryInterface(const kxdriver::Guid &iid, void **out)
{
    // Answering with this object keeps clients that query for the interface from getting the inner
    // one and writing past the history.
    if (out && (iid == kxdriver::kIidMemoryApi || iid == kxdriver::kIidUnknown)) {
        *out = static_cast<kxdriver::IMemoryApi *>(this);
        AddRef();
        return kxdriver::kOk;
    }
    return m_inner->QueryInterface(iid, out);
}

int32_t HistoryMemoryApi::SetParam(uint16_t id, uint16_t channel, int32_t value, uint16_t option,
                                   int32_t reserved, int32_t notify)
{
    const QList<HistoryAddress> addresses{{id, channel}};
    aboutToWrite(addresses);
    const int32_t status = m_inner->SetParam(id, channel, value, option, reserved, notify);
    // Runs even if the write failed: the history reads the device back, so a refused value shows
    // as unchanged.
    written(addresses);
    return status;
}

int32_t HistoryMemoryApi::SetParamAllChannels(uint16_t id, int32_t value, int32_t notify)
{
    const QList<HistoryAddress> addresses = channelsOf(id);
    aboutToWrite(addresses);
    const int32_t status = m_inner->SetParamAllChannels(id, value, notify);
    written(addresses);
    return status;
}

int32_t HistoryMemoryApi::SetParamAllMixes(uint16_t baseId, uint16_t channel, int32_t value,
                                           int32_t notify)
{
    QList<HistoryAddress> addresses;
    // A base id of 20 covers ids 20 to 23 on this channel.
    for (quint16 k = 0; k < 4; ++k)
        addresses.append({quint16(baseId + k), channel});
    aboutToWrite(addresses);
    const int32_t status = m_inner->SetParamAllMixes(baseId, channel, value, notify);
    written(addresses);
    return status;
}

// A snapshot, and an effect unit handed out or taken back, change values the call does not
// name: the history looks at every address.
int32_t HistoryMemoryApi::SetSnapshot(const uint8_t *block, uint32_t size, int32_t notify)
{
    if (!m_history || !m_history->isRecording())
        return m_inner->SetSnapshot(block, size, notify);
    const QByteArray before = snapshotOf(m_inner);
    aboutToWrite({});
    const int32_t status = m_inner->SetSnapshot(block, size, notify);
    written({});
    // Must come after aboutToWrite, which opens the step that stores the two blocks.
    if (kxdriver::succeeded(status))
        if (m_history)
            m_history->snapshotWritten(before, snapshotOf(m_inner));
    return status;
}

int32_t HistoryMemoryApi::AssignEffect(int32_t effectType, uint16_t channel, int32_t insertPosition)
{
    aboutToWrite({});
    const int32_t status = m_inner->AssignEffect(effectType, channel, insertPosition);
    written({});
    return status;
}

int32_t HistoryMemoryApi::ReleaseEffect(int32_t effectType, uint16_t channel)
{
    aboutToWrite({});
    const int32_t status = m_inner->ReleaseEffect(effectType, channel);
    written({});
    return status;
}

QByteArray HistoryMemoryApi::snapshotOf(kxdriver::IMemoryApi *device)
{
    TaskBuffer<uint8_t> block;
    uint32_t size = 0;
    // Failure gives an empty array, which makes undo and redo skip the snapshot and go value by
    // value.
    if (!device || device->GetSnapshot(block.out(), &size, 0) != kxdriver::kOk || !block
        || size > uint32_t(std::numeric_limits<int>::max()))
        return QByteArray();
    return QByteArray(reinterpret_cast<const char *>(block.get()), qsizetype(size));
}
