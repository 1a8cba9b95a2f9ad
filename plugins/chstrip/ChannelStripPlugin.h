#pragma once

#include "FxPluginBase.h"
#include "effects/IKXEffectChFx.h"

// The channel-strip effect (type 0) as a plug-in: edits the effect unit the
// host names with setTarget.
class ChannelStripPlugin final : public FxPluginBase, public IKXEffectChFx
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IKXEffect_iid)
    Q_INTERFACES(IKXEffect IKXEffectChFx)

public:
    static const Quellmar::FUID kClassId;

    ChannelStripPlugin();
    int typeId() const override { return 0; }

protected:
    QWidget *makePanel(QWidget *parent) override;
};
