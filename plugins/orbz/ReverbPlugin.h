#pragma once

#include "FxPluginBase.h"
#include "effects/IKXEffectOrbZ.h"

#include <QColor>

// An ORB-Z reverb as a plug-in. The three types share the device's reverb
// parameters and the panel; each has its own title, colour and preset class,
// and loads the presets of the other two as well (a Room can start from a
// Hall preset).
class ReverbPlugin : public FxPluginBase, public IKXEffectOrbZ
{
    Q_OBJECT
    Q_INTERFACES(IKXEffectOrbZ)

public:
    // The preset class of each reverb type 0..2.
    static Quellmar::FUID classIdOf(int reverbType);
    static QString titleOf(int reverbType);

    int typeId() const override { return m_type; }
    // The reverb has one parameter channel, 0, whatever the host names.
    void setTarget(int) override { FxPluginBase::setTarget(0); }

protected:
    ReverbPlugin(int reverbType, const QColor &accent);
    QWidget *makePanel(QWidget *parent) override;

private:
    int m_type;
    QColor m_accent;
};
