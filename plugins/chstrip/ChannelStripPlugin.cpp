#include "ChannelStripPlugin.h"

#include "ChannelStripPanel.h"
#include "ChannelStripParams.h"
#include "FxParamModel.h"
#include "device/EffectParamIds.h"
#include "device/IMemoryApi.h"

using namespace kxdriver;

ChannelStripPlugin::ChannelStripPlugin()
    : FxPluginBase(ChannelStripParams::ids(), ChannelStripParams::storedIds(),
                   ChannelStripParams::classId(), {ChannelStripParams::classId()},
                   ChannelStripPanel::kSize)
{}

void ChannelStripPlugin::setDriver(kxdriver::IMemoryApi *driver)
{
    FxPluginBase::setDriver(driver);
    updateMirror();
}

void ChannelStripPlugin::setTarget(int target)
{
    FxPluginBase::setTarget(target);
    updateMirror();
}

void ChannelStripPlugin::setStereo(bool stereo)
{
    FxPluginBase::setStereo(stereo);
    updateMirror();
}

void ChannelStripPlugin::updateMirror()
{
    model().setMirrorChannel(isStereo() ? partnerUnit(model().channel()) : -1);
}

int ChannelStripPlugin::partnerUnit(int unit) const
{
    kxdriver::IMemoryApi *driver = model().driver();
    if (!driver || unit < 0)
        return -1;
    // The unit a device channel holds: its post patch when set, else its pre
    // patch; patch value n is unit n - 1 (units 1..8 are channel strips).
    auto unitOf = [driver](uint16_t channel) {
        int32_t post = 0, pre = 0;
        driver->GetParam(6, channel, &post, 0);
        driver->GetParam(5, channel, &pre, 0);
        const int32_t n = post != 0 ? post : pre;
        return n >= 1 && n <= int32_t(kChStripUnits) ? int(n - 1) : -1;
    };
    // Stereo pairs are even/odd device channels, as they are channel indices.
    for (uint16_t channel = 0; channel < 28; ++channel)
        if (unitOf(channel) == unit)
            return unitOf(uint16_t(channel ^ 1));
    return -1;
}

QWidget *ChannelStripPlugin::makePanel(QWidget *parent)
{
    return new ChannelStripPanel(*this, parent);
}
