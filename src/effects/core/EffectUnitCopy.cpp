/*
 * Goes through the parameter ids one by one, so an id that cannot be read or written is skipped
 * and the others still go through.
 */
#include "effects/EffectUnitCopy.h"

#include "device/EffectParamIds.h"
#include "device/IMemoryApi.h"

using namespace kxdriver;

int EffectUnitCopy::copy(IMemoryApi *api, int fromUnit, int toUnit)
{
    if (!api || fromUnit == toUnit || fromUnit < 0 || toUnit < 0 || fromUnit >= kChStripUnits
        || toUnit >= kChStripUnits)
        return 0;
    int written = 0;
    for (uint16_t id = kChStripFirstId; id <= kChStripLastId; ++id) {
        if (id == kChStripGainReduction)
            continue;
        int32_t value = 0, held = 0;
        if (api->GetParam(id, uint16_t(fromUnit), &value, 0) < 0)
            continue;
        // If the target's value cannot be read, it is written anyway.
        if (api->GetParam(id, uint16_t(toUnit), &held, 0) >= 0 && held == value)
            continue;
        if (api->SetParam(id, uint16_t(toUnit), value, 0, 0, 1) >= 0)
            ++written;
    }
    return written;
}
