/*
 * Swaps a channel's kept state block with the component's state, reading what is shown before
 * anything is written over it.
 */
#include "effects/EffectCompare.h"

#include "effects/EffectStateBlock.h"

bool EffectCompare::switchSide(int channel, Quellmar::IStateComponent &component)
{
    const std::optional<QByteArray> shown = EffectStateBlock::read(component);
    if (!shown)
        return false;
    Entry &entry = m_entries[channel];
    // With nothing kept yet, no write happens: the first switch just flips the side.
    if (!entry.other.isEmpty() && !EffectStateBlock::write(component, entry.other))
        return false;
    entry.other = *shown;
    entry.side = entry.side == A ? B : A;
    return true;
}

bool EffectCompare::copyToOther(int channel, Quellmar::IStateComponent &component)
{
    const std::optional<QByteArray> shown = EffectStateBlock::read(component);
    if (!shown)
        return false;
    m_entries[channel].other = *shown;
    return true;
}
