/*
 * Fixes the shared reverb plug-in to type 2 and a violet of its own.
 */
#include "PlateReverbPlugin.h"

#include "SkinColours.h"

PlateReverbPlugin::PlateReverbPlugin() : ReverbPlugin(2, QColor(178, 132, 238)) {}
