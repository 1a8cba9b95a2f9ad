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
    ChannelStripPlugin();
    int typeId() const override { return 0; }

    // A linked pair has a unit on each channel: while stereo, every edit (and
    // a loaded preset) goes to the partner's unit too, so both sides sound
    // alike. The partner's unit is looked up on the device.
    void setDriver(kxdriver::IMemoryApi *driver) override;
    void setTarget(int target) override;
    void setStereo(bool stereo) override;
    // The unit patched into the partner of the channel that holds `unit`, or -1.
    int partnerUnit(int unit) const;

protected:
    QWidget *makePanel(QWidget *parent) override;

private:
    void updateMirror();
};
