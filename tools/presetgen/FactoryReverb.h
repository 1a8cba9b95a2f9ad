#pragma once

#include "ReverbPlugin.h"

// An ORB-Z reverb of any type, made outside a plug-in library: its model and
// preset component are the plug-in's own.
class FactoryReverb final : public ReverbPlugin
{
public:
    explicit FactoryReverb(int reverbType) : ReverbPlugin(reverbType, QColor()) {}
};
