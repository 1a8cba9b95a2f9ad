#pragma once

namespace kxdriver {
class IMemoryApi;
}

// Copies the settings of one channel-strip effect unit to another, as
// linking a pair does: the even channel's unit gives its settings to the odd
// channel's, so that both sides of the stereo pair sound alike from the start
// (the plug-in mirrors the edits after that). The device's gain-reduction
// meter is not a setting and is left alone. Only values that differ are
// written; the count written is returned.
class EffectUnitCopy
{
public:
    static int copy(kxdriver::IMemoryApi *api, int fromUnit, int toUnit);
};
