#include "effects/EffectPlugin.h"

#include "effects/IKXEffect.h"

EffectPlugin::~EffectPlugin()
{
    if (effect)
        effect->setDriver(nullptr);
    delete view.data();
}
