/*
 * Builds the fixed table of remote parameters and two hash indexes into it, one by address text
 * and one by device id and channel. The constructor feeds the entries through add(), which keeps
 * the list and both indexes in step. Nothing is removed or reordered afterwards, so a position in
 * the list identifies its parameter for as long as the book exists.
 */
#include "remote/RemoteAddressBook.h"

#include "mixer/MixerParamMap.h"
#include "mixer/ParamId.h"

namespace {

// Packs both numbers into one key without overlap: id 2 and channel 3 give 0x00020003.
quint32 deviceKey(quint16 id, quint16 channel)
{
    return (quint32(id) << 16) | channel;
}

} // namespace

RemoteAddressBook::RemoteAddressBook()
{
    using Kind = RemoteParam::Kind;
    struct Switch {
        const char *name;
        quint16 base;
        Kind kind;
    };
    static constexpr Switch kInput[] = {
        {"fader", ParamId::kInputFaderBase, Kind::Fader},
        {"pan", ParamId::kInputPanBase, Kind::Pan},
        {"mute", ParamId::kInputOnBase, Kind::Mute},
        {"solo", ParamId::kInputSoloBase, Kind::Solo},
    };
    static constexpr Switch kDaw[] = {
        {"fader", ParamId::kDawFaderBase, Kind::Fader},
        {"pan", ParamId::kDawPanBase, Kind::Pan},
        {"mute", ParamId::kDawOnBase, Kind::Mute},
        {"solo", ParamId::kDawSoloBase, Kind::Solo},
    };

    // Addresses count mixes from 1 while the stored mix counts from 0: mix 0 appears as /mix/1/.
    for (int mix = 0; mix < MixerParamMap::kMixCount; ++mix) {
        const QString prefix = QStringLiteral("/mix/%1/").arg(mix + 1);
        for (int index = 0; index < MixerParamMap::kInputChannels; ++index) {
            for (const Switch &s : kInput) {
                add({prefix
                         + QStringLiteral("input/%1/%2")
                               .arg(channelKey(index), QLatin1String(s.name)),
                     MixerParamMap::perMixId(s.base, mix), MixerParamMap::paramChannel(index),
                     s.kind, mix, index});
            }
            // A silenced state has no device parameter behind it: id and channel stay 0, and its
            // mix and index are what its value is worked out from.
            add({prefix + QStringLiteral("input/%1/silenced").arg(channelKey(index)), 0, 0,
                 Kind::Silenced, mix, index});
        }
        for (const Switch &s : kDaw) {
            add({prefix + QStringLiteral("daw/") + QLatin1String(s.name),
                 MixerParamMap::perMixId(s.base, mix), 0, s.kind, mix, MixerParamMap::kDawLeft});
        }
        add({prefix + QStringLiteral("daw/silenced"), 0, 0, Kind::Silenced, mix,
             MixerParamMap::kDawLeft});
        add({prefix + QStringLiteral("master"),
             MixerParamMap::perMixId(ParamId::kMasterFaderBase, mix), 0, Kind::Fader, mix,
             MixerParamMap::kMasterLeft});
        add({prefix + QStringLiteral("master/mute"),
             MixerParamMap::perMixId(ParamId::kMasterOnBase, mix), 0, Kind::Mute, mix,
             MixerParamMap::kMasterLeft});
        add({prefix + QStringLiteral("reverb"),
             MixerParamMap::perMixId(ParamId::kReverbReturnBase, mix), 0, Kind::Level, mix, -1});
    }
    // A send belongs to the input and not to a mix, so it is added once, with mix -1.
    for (int index = 0; index < MixerParamMap::kInputChannels; ++index) {
        add({QStringLiteral("/input/%1/send").arg(channelKey(index)), ParamId::kReverbSend,
             MixerParamMap::paramChannel(index), Kind::Level, -1, index});
    }
    add({QStringLiteral("/phones/1/source"), ParamId::kHeadphone1Mix, 0, Kind::Source, -1, -1});
    add({QStringLiteral("/phones/2/source"), ParamId::kHeadphone2Mix, 0, Kind::Source, -1, -1});
}

void RemoteAddressBook::add(RemoteParam param)
{
    // Taken before the push_back, so it is the position the entry is about to get. The hashes must
    // also read the fields before param is moved from.
    const int index = size();
    m_byAddress.insert(param.address, index);
    // Without this test the silenced entries would all land on key 0, each replacing the one
    // before.
    if (param.isDeviceParam())
        m_byDeviceAddress.insert(deviceKey(param.id, param.channel), index);
    m_params.push_back(std::move(param));
}

int RemoteAddressBook::find(const QString &address) const
{
    return m_byAddress.value(address, -1);
}

int RemoteAddressBook::find(quint16 id, quint16 channel) const
{
    return m_byDeviceAddress.value(deviceKey(id, channel), -1);
}

QString RemoteAddressBook::channelKey(int channelIndex)
{
    // Both sides of the DAW return share one key; other channels that are not inputs get an empty
    // string.
    if (!MixerParamMap::isInput(channelIndex))
        return channelIndex == MixerParamMap::kDawLeft
                || channelIndex == MixerParamMap::kDawLeft + 1
            ? QStringLiteral("DAW")
            : QString();
    return MixerParamMap::channelName(channelIndex).remove(QLatin1Char(' '));
}
