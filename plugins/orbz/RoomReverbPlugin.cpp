/*
 * Fixes the shared reverb plug-in to type 1 and the skin's amber lamp colour.
 */
#include "RoomReverbPlugin.h"

#include "SkinColours.h"

RoomReverbPlugin::RoomReverbPlugin() : ReverbPlugin(1, SkinColours::lamp(QStringLiteral("amber")))
{}
