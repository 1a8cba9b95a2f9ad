/*
 * Gives type 2 its own Qt plug-in class on top of the shared reverb code.
 */
#pragma once

#include "ReverbPlugin.h"

// "ORB-Z Plate" (reverb type 2).
class PlateReverbPlugin final : public ReverbPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IKXEffect_iid)
    Q_INTERFACES(IKXEffect IKXEffectOrbZ)

public:
    PlateReverbPlugin();
};
