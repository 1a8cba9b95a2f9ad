#pragma once

#include "effects/FUID.h"
#include "effects/IStateComponent.h"

#include <QList>
#include <QSize>
#include <QtPlugin>

class QWidget;

namespace kxdriver {
class IMemoryApi;
}

// The effect plug-in boundary: the root object of every library in the "fx"
// folder implements this interface, and one of IKXEffectChFx (channel-strip
// effects) or IKXEffectOrbZ (reverbs). The host calls, in this order: createView,
// setDriver, then setTarget/setStereo whenever the edited channel changes and
// setSampleRate when the device's rate changes. The plug-in talks to the
// device itself through the driver interface; the host never touches an
// effect parameter.
class IKXEffect
{
public:
    virtual ~IKXEffect() = default;

    // The editor panel, a child of `parent`; null when `hostConstant` is not
    // kKXEffectHostConstant or the view cannot be made.
    virtual QWidget *createView(QWidget *parent, uint32_t hostConstant) = 0;
    // Not owned; null detaches the plug-in from the device.
    virtual void setDriver(kxdriver::IMemoryApi *driver) = 0;
    // Channel-strip plug-ins: the 0-based effect unit to edit. Reverbs: 0.
    virtual void setTarget(int target) = 0;
    virtual QSize editorSize() const = 0;
    // Whether the edited channel is linked to its partner.
    virtual void setStereo(bool stereo) = 0;
    // The effect's whole state, as a preset holds it.
    virtual Quellmar::IStateComponent *component() = 0;
    // The class under which this effect's presets are saved.
    virtual Quellmar::FUID classId() const = 0;
    // Appends the classes whose presets this effect loads.
    virtual void acceptedClassIds(QList<Quellmar::FUID> &ids) const = 0;
    virtual void setSampleRate(int hz) = 0;
};

#define IKXEffect_iid "IKXEffect/1.0"
Q_DECLARE_INTERFACE(IKXEffect, IKXEffect_iid)
