#pragma once

class IKXEffect;
class IKXEffectChFx;
class IKXEffectOrbZ;
class QWidget;

// One plug-in instance in use by an effect window: its editor view (a child
// of the window, deleted with the record) and its interfaces.
struct EffectPlugin
{
    EffectPlugin(QWidget *view, IKXEffect *effect, IKXEffectChFx *chFx, IKXEffectOrbZ *orbZ)
        : view(view), effect(effect), chFx(chFx), orbZ(orbZ)
    {
    }
    ~EffectPlugin();
    EffectPlugin(const EffectPlugin &) = delete;
    EffectPlugin &operator=(const EffectPlugin &) = delete;

    QWidget *view;
    IKXEffect *effect;
    IKXEffectChFx *chFx;
    IKXEffectOrbZ *orbZ;
};
