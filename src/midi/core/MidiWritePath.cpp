/*
 * Sends a parameter change to the device by one of two routes and reads values back. write() first
 * looks the address up in the hub's book; a hit is handed to the hub, and a miss goes straight to
 * the driver after the lock check and the clamp. read() and range() don't involve the hub.
 */
#include "midi/MidiWritePath.h"

#include "device/IMemoryApi.h"
#include "device/SetupData.h"
#include "mixer/MixerParamMap.h"

#include <algorithm>

MidiWritePath::MidiWritePath(SetupData *setup, RemoteHub *hub) : m_setup(setup), m_hub(hub) {}

bool MidiWritePath::locked() const
{
    return !m_setup || m_setup->inUseByOther() || m_setup->blind();
}

RemoteHub::WriteResult MidiWritePath::write(quint16 id, quint16 channel, int value)
{
    const int index = m_hub ? m_hub->book().find(id, channel) : -1;
    if (index >= 0) {
        // The hub speaks in clients' values: a mute is 1 when the switch is off.
        const RemoteParam::Kind kind = m_hub->book().at(index).kind;
        // The device's 0 (off) becomes mute 1, and a non-zero value becomes mute 0.
        if (kind == RemoteParam::Kind::Mute)
            value = value == 0 ? 1 : 0;
        else if (kind == RemoteParam::Kind::Solo)
            value = value != 0 ? 1 : 0;
        return m_hub->write(index, value);
    }
    kxdriver::IMemoryApi *api = m_setup ? m_setup->memoryApi() : nullptr;
    if (!api)
        return RemoteHub::WriteResult::NoDevice;
    if (locked())
        return RemoteHub::WriteResult::Locked;
    int min = 0;
    int max = 0;
    // A parameter without a known range goes out unclamped.
    if (range(id, channel, min, max))
        value = std::clamp(value, min, max);
    if (!kxdriver::succeeded(api->SetParam(id, channel, value, 0, 0, 1)))
        return RemoteHub::WriteResult::BadValue;
    return RemoteHub::WriteResult::Ok;
}

int MidiWritePath::read(quint16 id, quint16 channel) const
{
    kxdriver::IMemoryApi *api = m_setup ? m_setup->memoryApi() : nullptr;
    int32_t value = 0;
    if (!api || !kxdriver::succeeded(api->GetParam(id, channel, &value, 0)))
        return 0;
    return value;
}

bool MidiWritePath::range(quint16 id, quint16 channel, int &min, int &max) const
{
    Q_UNUSED(channel);
    kxdriver::IMemoryApi *api = m_setup ? m_setup->memoryApi() : nullptr;
    int32_t lo = 0;
    int32_t hi = 0;
    int32_t flag = 0;
    // A driver answer with lo above hi counts as no answer, so std::clamp in write() doesn't get
    // reversed limits from here.
    if (api && kxdriver::succeeded(api->GetParamRange(id, &lo, &hi, &flag)) && lo <= hi) {
        min = lo;
        max = hi;
        return true;
    }
    return MixerParamMap::localRange(id, min, max);
}
