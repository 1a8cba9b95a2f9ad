/*
 * Keeps a strip's slot, channel index and parameter channel in step, and its accessible name with
 * them. An input strip derives both channel values in remap(), which runs at construction and
 * again when the layout changes; a fixed strip gets them from its creator.
 */
#include "mixer/BaseStrip.h"

#include "controls/AccessibleGroup.h"
#include "device/SetupData.h"
#include "mixer/MixerParamMap.h"

BaseStrip::BaseStrip(QWidget *parent, SetupData *setupData, int slot)
    : QWidget(parent), m_setupData(setupData), m_slot(slot)
{
    // Virtual dispatch does not reach derived classes during construction; the qualified call
    // makes that plain.
    BaseStrip::remap();
}

BaseStrip::BaseStrip(QWidget *parent, int slot, int channelIndex, quint16 paramChannel,
                     SetupData *setupData)
    : QWidget(parent),
      m_setupData(setupData),
      m_slot(slot),
      m_channelIndex(channelIndex),
      m_paramChannel(paramChannel)
{
    nameGroup();
}

void BaseStrip::remap()
{
    // Without setup data the strip shows what layout 0 puts in its slot.
    m_channelIndex =
        m_setupData ? m_setupData->slotChannel(m_slot) : MixerParamMap::slotChannel(0, m_slot);
    // A slot without a channel gets parameter channel 0 here, so test showsChannel() before using
    // the value as an address.
    m_paramChannel = MixerParamMap::paramChannel(m_channelIndex);
    nameGroup();
}

QString BaseStrip::groupName(int channelIndex)
{
    // Left and right master are one strip to a reader, so both indexes give the same name.
    if (channelIndex == MixerParamMap::kMasterLeft
        || channelIndex == MixerParamMap::kMasterLeft + 1)
        return tr("Master");
    const QString channel = MixerParamMap::channelName(channelIndex);
    return channel.isEmpty() ? channel : tr("%1 strip").arg(channel);
}

void BaseStrip::nameGroup()
{
    AccessibleGroup::mark(this, groupName(m_channelIndex));
    AccessibleGroup::setExposed(this, showsChannel());
}

kxdriver::IMemoryApi *BaseStrip::memoryApi() const
{
    return m_setupData ? m_setupData->memoryApi() : nullptr;
}

kxdriver::IDeviceApi *BaseStrip::deviceApi() const
{
    return m_setupData ? m_setupData->deviceApi() : nullptr;
}
