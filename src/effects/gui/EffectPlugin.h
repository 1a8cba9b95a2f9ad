#pragma once

#include <QPointer>
#include <QWidget>

class IKXEffect;
class IKXEffectChFx;
class IKXEffectOrbZ;
class IKXEffectWatch;

// One plug-in instance in use by an effect window: its editor view (a child
// of the window, deleted with the record unless the plug-in replaced it
// first) and its interfaces. A plug-in's root object outlives the window, so
// the record detaches it from the driver when it goes.
struct EffectPlugin {
    EffectPlugin(QWidget *editorView, IKXEffect *effectApi, IKXEffectChFx *chFxApi,
                 IKXEffectOrbZ *orbZApi)
        : view(editorView), effect(effectApi), chFx(chFxApi), orbZ(orbZApi)
    {}
    ~EffectPlugin();
    EffectPlugin(const EffectPlugin &) = delete;
    EffectPlugin &operator=(const EffectPlugin &) = delete;

    QPointer<QWidget> view;
    IKXEffect *effect;
    IKXEffectChFx *chFx;
    IKXEffectOrbZ *orbZ;
    IKXEffectWatch *watch = nullptr; // null when the plug-in does not tell its changes
};
