/*
 * Builds the id list: the reverb time first, then the reverb block in ascending order, both ends
 * included.
 */
#include "ReverbParams.h"

#include "device/EffectParamIds.h"

QList<uint16_t> ReverbParams::ids()
{
    QList<uint16_t> ids{kTime};
    for (uint16_t id = kxdriver::kReverbFirstId; id <= kxdriver::kReverbLastId; ++id)
        ids.append(id);
    return ids;
}
