/*
 * Fixes the shared reverb plug-in to type 0 and the skin's accent colour.
 */
#include "HallReverbPlugin.h"

#include "SkinColours.h"

HallReverbPlugin::HallReverbPlugin() : ReverbPlugin(0, SkinColours::kAccent) {}
