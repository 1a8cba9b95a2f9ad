#pragma once

#include <QString>

class QObject;
class IKXEffect;
class IKXEffectChFx;
class IKXEffectOrbZ;
class IKXEffectWatch;

// One library of the "fx" folder that answered IKXEffect: its root object
// (owned by the plug-in loader; the library stays loaded) and its interfaces.
struct LoadedEffectPlugin {
    QString path;
    QObject *root = nullptr;
    IKXEffect *effect = nullptr;
    IKXEffectChFx *chFx = nullptr;   // null for a reverb
    IKXEffectOrbZ *orbZ = nullptr;   // null for a channel-strip effect
    IKXEffectWatch *watch = nullptr; // null when the plug-in does not tell its changes

    // The plug-in edits channel effect type `type`.
    bool editsChannelEffect(int type) const;
    // The plug-in edits reverb type `type`.
    bool editsReverb(int type) const;
};
