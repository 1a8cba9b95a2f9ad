/*
 * Exports type 1 as a Qt plug-in, which Qt creates without constructor arguments.
 */
#pragma once

#include "ReverbPlugin.h"

// "ORB-Z Room" (reverb type 1).
class RoomReverbPlugin final : public ReverbPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IKXEffect_iid)
    Q_INTERFACES(IKXEffect IKXEffectOrbZ)

public:
    RoomReverbPlugin();
};
