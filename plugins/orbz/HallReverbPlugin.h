/*
 * Makes the shared reverb code loadable as a Qt plug-in for type 0.
 */
#pragma once

#include "ReverbPlugin.h"

// "ORB-Z Hall" (reverb type 0).
class HallReverbPlugin final : public ReverbPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IKXEffect_iid)
    Q_INTERFACES(IKXEffect IKXEffectOrbZ)

public:
    HallReverbPlugin();
};
