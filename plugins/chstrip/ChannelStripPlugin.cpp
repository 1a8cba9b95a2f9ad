#include "ChannelStripPlugin.h"

#include "ChannelStripPanel.h"
#include "device/EffectParamIds.h"

using namespace kxdriver;

const Quellmar::FUID ChannelStripPlugin::kClassId = Quellmar::FUID::fromBytes(
    {0x6B, 0x2E, 0x41, 0xD0, 0x91, 0x7C, 0x4A, 0x3F, 0xA8, 0x52, 0x19, 0xE4, 0xC7, 0x0B, 0x66, 0x01});

namespace {

QList<uint16_t> allIds()
{
    QList<uint16_t> ids;
    for (uint16_t id = kChStripFirstId; id <= kChStripLastId; ++id)
        ids.append(id);
    return ids;
}

// The gain reduction is the device's measurement, not a setting.
QList<uint16_t> storedIds()
{
    QList<uint16_t> ids = allIds();
    ids.removeAll(kChStripGainReduction);
    return ids;
}

} // namespace

ChannelStripPlugin::ChannelStripPlugin()
    : FxPluginBase(allIds(), storedIds(), kClassId, {kClassId}, ChannelStripPanel::kSize)
{
}

QWidget *ChannelStripPlugin::makePanel(QWidget *parent)
{
    return new ChannelStripPanel(*this, parent);
}
