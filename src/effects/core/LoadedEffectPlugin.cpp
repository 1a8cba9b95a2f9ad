/*
 * Matches a plug-in to an effect type; a missing interface answers false before typeId is called.
 */
#include "effects/LoadedEffectPlugin.h"

#include "effects/IKXEffectChFx.h"
#include "effects/IKXEffectOrbZ.h"

bool LoadedEffectPlugin::editsChannelEffect(int type) const
{
    return effect && chFx && chFx->typeId() == type;
}

bool LoadedEffectPlugin::editsReverb(int type) const
{
    return effect && orbZ && orbZ->typeId() == type;
}
