#pragma once

#include <QtGlobal>

class QWidget;
class SetupData;

// The calls the channel strips and pair units make into the effect
// assignment (SetupData::effectManager()) and into a strip's effect module.
// They are gathered here so that the strips keep every call in its place
// while the effect assignment and the effect module are not part of the
// program yet: until then no channel has an effect, the calls change nothing
// and the effect module is its empty bay.
class StripEffectCalls
{
public:
    // --- effect assignment ---
    static bool hasEffect(SetupData *setupData, int channelIndex);
    static void repatchInsertPoint(SetupData *setupData, int channelIndex, int point);
    static void syncFromPatch(SetupData *setupData, int channelIndex);
    static void prepareLinkChange(SetupData *setupData, int channelIndex, bool linking);
    static void completeLinkChange(SetupData *setupData, int channelIndex, bool linking);
    static void applyLinkState(SetupData *setupData, int channelIndex, bool linked);

    // --- the strip's effect module ---
    // The module of the strip at `slot`, placed by the strip at (2, 127) -
    // (44, 176) on the effect bay picture.
    static QWidget *createEffectModule(QWidget *strip, int slot, SetupData *setupData);
    // The module follows a re-map of its strip.
    static void remapEffectModule(QWidget *module);
    // A report of id 5 (pre) or 6 (post) of the strip's channel.
    static void effectModulePatchChanged(QWidget *module, bool pre, quint32 value);
};
