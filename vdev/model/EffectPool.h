#pragma once

// The channel-strip effect units. Which unit a channel holds lives in the
// parameter memory itself (ids 5 and 6, patch value = unit index + 1), so the
// pool has no state of its own and snapshots carry it for free.

#include "ParamMemory.h"
#include "params/ParamMetadata.h"

#include <cstdint>
#include <vector>

namespace kxvdev {

class EffectPool
{
public:
    static constexpr uint16_t kPrePatchId = ParamMetadata::kPrePatchId;   // "INS.FX"
    static constexpr uint16_t kPostPatchId = ParamMetadata::kPostPatchId; // "MON.FX"

    // Type-0 units that run at a sampling rate: 8 at 44.1/48 kHz, 4 above.
    static int unitCount(int32_t sampleRate);
    // The patch value the channel holds (post patch first, as the editor reads
    // it), 0 when none.
    static int32_t patchOf(const ParamMemory &memory, uint16_t channel);
    // The channel holding patch value n, or -1.
    static int holderOf(const ParamMemory &memory, int32_t patch);

    // Status codes of the driver interface. Assigning to a channel that holds
    // a unit moves it to the insert point (its parameters stay); a newly
    // handed-out unit starts from its default parameters.
    static int32_t assign(ParamMemory &memory, int32_t sampleRate, int32_t type, uint16_t channel,
                          int32_t insertPosition, std::vector<ParamChange> *changes);
    static int32_t release(ParamMemory &memory, uint16_t channel,
                           std::vector<ParamChange> *changes);
    static bool unavailable(const ParamMemory &memory, int32_t sampleRate, int32_t type,
                            uint16_t channel);
    // Releases every patch naming a unit beyond `units`.
    static void releaseBeyond(ParamMemory &memory, int units, std::vector<ParamChange> *changes);
    // No unit patched twice, no channel with both insert points, no patch
    // beyond `units`.
    static bool consistent(const ParamMemory &memory, int units);

private:
    static int32_t firstFree(const ParamMemory &memory, int units);
    static void resetUnit(ParamMemory &memory, uint16_t unit, std::vector<ParamChange> *changes);
};

} // namespace kxvdev
