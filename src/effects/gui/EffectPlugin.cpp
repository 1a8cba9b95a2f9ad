#include "effects/EffectPlugin.h"

#include "effects/IKXEffect.h"
#include "effects/IKXEffectWatch.h"

EffectPlugin::~EffectPlugin()
{
    // The plug-in outlives its window: it must not call back into it.
    if (watch)
        watch->setChangeListener({});
    if (effect)
        effect->setDriver(nullptr);
    delete view.data();
}
