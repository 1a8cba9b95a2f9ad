/*
 * Flattens the values of the writable snapshot parameters into one list, and tells two such lists
 * apart by plain comparison.
 */
#include "history/MixerFingerprint.h"

#include "ParamTable.h"
#include "device/IMemoryApi.h"
#include "mixer/ParamId.h"

MixerFingerprint MixerFingerprint::take(kxdriver::IMemoryApi *device)
{
    MixerFingerprint print;
    if (!device)
        return print;
    // The list holds no ids: prints compare position by position, so this walk must keep a fixed
    // order of ids and channels.
    for (quint16 id = 0; id < kxvdev::ParamTable::kIdLimit; ++id) {
        const kxvdev::ParamInfo *info = kxvdev::ParamTable::info(id);
        // The selected mixes follow the mix the editor shows; no scene choice.
        if (!info || info->readOnly || !info->inSnapshot || id == ParamId::kDawSelectedMix
            || id == ParamId::kMasterSelectedMix)
            continue;
        for (quint16 channel = 0; channel < info->channels; ++channel) {
            int32_t value = 0;
            // One failed read drops the whole print; a shortened list would compare as different.
            if (kxdriver::failed(device->GetParam(id, channel, &value, 0)))
                return MixerFingerprint();
            print.m_values.append(value);
        }
    }
    return print;
}

bool MixerFingerprint::differsFrom(const MixerFingerprint &other) const
{
    return !isEmpty() && !other.isEmpty() && m_values != other.m_values;
}
