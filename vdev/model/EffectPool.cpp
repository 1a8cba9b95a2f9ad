/*
 * Hands out, moves and releases effect units by reading and writing the two patch parameters of
 * each input channel. A unit is free when no channel's pre or post patch names it, so finding one
 * means scanning the memory. Patch values start at 1 and 0 means no unit, while the unit's own
 * parameters sit on channel patch - 1. The sampling rate sets how many units may be used, so
 * callers pass it or the unit count in.
 */
#include "EffectPool.h"

#include "ParamTable.h"
#include "device/EffectParamIds.h"

namespace kxvdev {

using namespace kxdriver;

int EffectPool::unitCount(int32_t sampleRate)
{
    return sampleRate > 48000 ? 4 : 8;
}

int32_t EffectPool::patchOf(const ParamMemory &memory, uint16_t channel)
{
    const int32_t post = memory.value(kPostPatchId, channel);
    return post != 0 ? post : memory.value(kPrePatchId, channel);
}

int EffectPool::holderOf(const ParamMemory &memory, int32_t patch)
{
    for (uint16_t ch = 0; ch < ParamTable::kInputChannels; ++ch) {
        if (memory.value(kPrePatchId, ch) == patch || memory.value(kPostPatchId, ch) == patch)
            return ch;
    }
    return -1;
}

// Gives the lowest free patch value. 0 can signal a full pool because no unit uses it.
int32_t EffectPool::firstFree(const ParamMemory &memory, int units)
{
    for (int32_t n = 1; n <= units; ++n) {
        if (holderOf(memory, n) < 0)
            return n;
    }
    return 0;
}

void EffectPool::resetUnit(ParamMemory &memory, uint16_t unit, std::vector<ParamChange> *changes)
{
    for (uint16_t id = kChStripFirstId; id <= kChStripLastId; ++id) {
        const ParamInfo *info = ParamTable::info(id);
        // Read-only parameters are left out: the gain reduction belongs to the meters.
        if (info && !info->readOnly)
            memory.store(id, unit, info->defaultValue, changes);
    }
}

int32_t EffectPool::assign(ParamMemory &memory, int32_t sampleRate, int32_t type, uint16_t channel,
                           int32_t insertPosition, std::vector<ParamChange> *changes)
{
    if (type < 0 || (insertPosition != 0 && insertPosition != 1))
        return kErrInvalidArg;
    if (channel >= ParamTable::kInputChannels)
        return kErrUnknownAddress;
    if (type != 0)
        return kErrNoResource; // this device has channel-strip units of type 0 only
    const uint16_t target = insertPosition == 0 ? kPrePatchId : kPostPatchId;
    const uint16_t other = insertPosition == 0 ? kPostPatchId : kPrePatchId;
    const int32_t held = patchOf(memory, channel);
    // A channel that already holds a unit takes no new one, so moving it works even when the pool
    // is full, and its settings are not reset.
    if (held != 0) {
        // Store the new insert point first so that the unit is never unpatched on the way.
        memory.store(target, channel, held, changes);
        memory.store(other, channel, 0, changes);
        return kOk;
    }
    const int32_t patch = firstFree(memory, unitCount(sampleRate));
    if (patch == 0)
        return kErrNoResource;
    // Defaults go in before the patch, so the unit is never patched with its previous holder's
    // settings. Patch value 3 resets unit 2.
    resetUnit(memory, static_cast<uint16_t>(patch - 1), changes);
    memory.store(target, channel, patch, changes);
    return kOk;
}

int32_t EffectPool::release(ParamMemory &memory, uint16_t channel,
                            std::vector<ParamChange> *changes)
{
    if (channel >= ParamTable::kInputChannels)
        return kErrUnknownAddress;
    memory.store(kPrePatchId, channel, 0, changes);
    memory.store(kPostPatchId, channel, 0, changes);
    return kOk;
}

bool EffectPool::unavailable(const ParamMemory &memory, int32_t sampleRate, int32_t type,
                             uint16_t channel)
{
    if (type != 0 || channel >= ParamTable::kInputChannels)
        return true;
    // Matches assign(), which only moves the unit in this case and needs no free one.
    if (patchOf(memory, channel) != 0)
        return false;
    return firstFree(memory, unitCount(sampleRate)) == 0;
}

void EffectPool::releaseBeyond(ParamMemory &memory, int units, std::vector<ParamChange> *changes)
{
    for (uint16_t ch = 0; ch < ParamTable::kInputChannels; ++ch) {
        for (uint16_t id : {kPrePatchId, kPostPatchId}) {
            if (memory.value(id, ch) > units)
                memory.store(id, ch, 0, changes);
        }
    }
}

bool EffectPool::consistent(const ParamMemory &memory, int units)
{
    // One extra entry lets the patch value serve directly as the index; entry 0 stays unused.
    std::vector<bool> used(static_cast<size_t>(units) + 1, false);
    for (uint16_t ch = 0; ch < ParamTable::kInputChannels; ++ch) {
        const int32_t pre = memory.value(kPrePatchId, ch);
        const int32_t post = memory.value(kPostPatchId, ch);
        if (pre != 0 && post != 0)
            return false;
        const int32_t patch = pre != 0 ? pre : post;
        if (patch == 0)
            continue;
        // The range tests must come before the lookup, which would otherwise index outside the
        // list.
        if (patch < 0 || patch > units || used[static_cast<size_t>(patch)])
            return false;
        used[static_cast<size_t>(patch)] = true;
    }
    return true;
}

} // namespace kxvdev
