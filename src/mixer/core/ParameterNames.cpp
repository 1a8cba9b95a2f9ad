/*
 * Turns a parameter address into the words a user reads or hears. An id is first tried as an input
 * function, which needs the parameter channel to find its input; what is left is looked up as a
 * section or device-wide parameter by id alone. Phantom power comes before both because its
 * parameter channel is a group number. Per-mix ids are reduced to their block base, so the four
 * mixes of a control share one name.
 */
#include "mixer/ParameterNames.h"

#include "mixer/MixerParamMap.h"
#include "mixer/ParamId.h"

#include <QCoreApplication>

namespace {

QString tr(const char *text)
{
    // The fixed context has to match the one in the QT_TRANSLATE_NOOP marks below, or the marked
    // words would not be found.
    return QCoreApplication::translate("ParameterNames", text);
}

// The function words of the per-input ids; null for ids that are not.
const char *inputFunction(quint16 id)
{
    // Ids 16..19 all give base 16 and so "fader". An id outside the blocks gives -1, which matches
    // no case and falls through to the switch on the id itself.
    const int base = MixerParamMap::perMixBase(id);
    switch (base) {
    case ParamId::kInputSoloBase:
        return QT_TRANSLATE_NOOP("ParameterNames", "solo");
    case ParamId::kInputOnBase:
        // The parameter is 1 while the channel sounds and 0 while it is muted; the name follows
        // the function and not the value.
        return QT_TRANSLATE_NOOP("ParameterNames", "mute");
    case ParamId::kInputFaderBase:
        return QT_TRANSLATE_NOOP("ParameterNames", "fader");
    case ParamId::kInputPanBase:
        return QT_TRANSLATE_NOOP("ParameterNames", "pan");
    default:
        break;
    }
    switch (id) {
    case ParamId::kStereoLink:
        return QT_TRANSLATE_NOOP("ParameterNames", "link");
    case ParamId::kPhase:
        return QT_TRANSLATE_NOOP("ParameterNames", "phase");
    case ParamId::kHpfOn:
        return QT_TRANSLATE_NOOP("ParameterNames", "HPF");
    case ParamId::kReverbSend:
        return QT_TRANSLATE_NOOP("ParameterNames", "reverb send");
    default:
        // Null tells name() to try the section names instead, so an id added to this function is
        // no longer looked up there.
        return nullptr;
    }
}

// "DAW fader", "Master reverb return" and the device-wide parameters.
QString sectionName(quint16 id)
{
    switch (MixerParamMap::perMixBase(id)) {
    case ParamId::kDawSoloBase:
        return tr("DAW solo");
    case ParamId::kDawOnBase:
        return tr("DAW mute");
    case ParamId::kDawFaderBase:
        return tr("DAW fader");
    case ParamId::kDawPanBase:
        return tr("DAW pan");
    case ParamId::kMasterOnBase:
        return tr("Master mute");
    case ParamId::kMasterFaderBase:
        return tr("Master fader");
    case ParamId::kMasterPanBase:
        return tr("Master pan");
    case ParamId::kReverbReturnBase:
        return tr("Master reverb return");
    default:
        break;
    }
    // Turns the offset within a block of four into an output pair: id 58 with base 56 is offset 2,
    // which gives "5/6".
    const auto outputs = [](quint16 base, quint16 value) {
        const int pair = value - base;
        return QStringLiteral("%1/%2").arg(2 * pair + 1).arg(2 * pair + 2);
    };
    // These blocks run over output pairs and not over mixes, so they are matched by range here.
    if (id >= ParamId::kLineOutRoutingBase && id < ParamId::kLineOutRoutingBase + 4)
        return tr("Line out %1 source").arg(outputs(ParamId::kLineOutRoutingBase, id));
    if (id >= ParamId::kPortAOutRoutingBase && id < ParamId::kPortAOutRoutingBase + 4)
        return tr("Digital A out %1 source").arg(outputs(ParamId::kPortAOutRoutingBase, id));
    if (id >= ParamId::kPortBOutRoutingBase && id < ParamId::kPortBOutRoutingBase + 4)
        return tr("Digital B out %1 source").arg(outputs(ParamId::kPortBOutRoutingBase, id));
    if (id >= ParamId::kOutputLevelBase && id < ParamId::kOutputLevelBase + 4)
        return tr("Output %1 level").arg(outputs(ParamId::kOutputLevelBase, id));
    switch (id) {
    case ParamId::kHpfFrequency:
        return tr("HPF frequency");
    case ParamId::kHeadphone1Mix:
        return tr("Headphone 1 mix");
    case ParamId::kHeadphone2Mix:
        return tr("Headphone 2 mix");
    case ParamId::kReverbMix:
        return tr("Reverb mix");
    case ParamId::kDigitalMode:
        return tr("Digital mode");
    case ParamId::kOutputLevelKnobs:
        return tr("Output level knobs");
    case ParamId::kReverbType:
        return tr("Master reverb type");
    case ParamId::kReverbTime:
        return tr("Master reverb time");
    default:
        // Ids without a name end here, for example kChannelActive, and name() passes the empty
        // string on.
        return QString();
    }
}

bool isLevel(quint16 id)
{
    // Decides which values valueText gives a unit: the faders, the reverb return and send, and the
    // output levels. Pan and the switches are left out.
    switch (MixerParamMap::perMixBase(id)) {
    case ParamId::kInputFaderBase:
    case ParamId::kDawFaderBase:
    case ParamId::kMasterFaderBase:
    case ParamId::kReverbReturnBase:
        return true;
    default:
        break;
    }
    return id == ParamId::kReverbSend
        || (id >= ParamId::kOutputLevelBase && id < ParamId::kOutputLevelBase + 4);
}

} // namespace

QString ParameterNames::valueText(quint16 id, const QString &deviceText)
{
    // An empty text stays empty, so a value the device gives no text for is not read as a bare
    // "dB".
    if (deviceText.isEmpty() || !isLevel(id))
        return deviceText;
    return tr("%1 dB").arg(deviceText);
}

int ParameterNames::inputOfParamChannel(quint16 paramChannel)
{
    // Searches the inputs for the reverse of paramChannel. The loop must stop before the DAW and
    // master channels: they map to parameter channel 0 and are not inputs.
    for (int index = 0; index < MixerParamMap::kInputChannels; ++index)
        if (MixerParamMap::paramChannel(index) == paramChannel)
            return index;
    return -1;
}

QString ParameterNames::name(quint16 id, quint16 paramChannel)
{
    if (id == ParamId::kPhantomPower) {
        if (paramChannel >= MixerParamMap::kPhantomGroups)
            return QString();
        // Group g covers analog channels 2g and 2g + 1: group 2 gives indexes 4 and 5, so the text
        // reads "ANLG 5/ANLG 6 phantom power".
        return tr("%1/%2 phantom power")
            .arg(MixerParamMap::channelName(2 * paramChannel),
                 MixerParamMap::channelName(2 * paramChannel + 1));
    }
    if (const char *function = inputFunction(id)) {
        const int input = inputOfParamChannel(paramChannel);
        // An input function on a parameter channel without an input has no name; falling through
        // to the section names would not help, as they do not know these ids.
        if (input < 0)
            return QString();
        // The link belongs to the pair; it sits on the even channel.
        if (id == ParamId::kStereoLink)
            return tr("%1/%2 link")
                .arg(MixerParamMap::channelName(input),
                     MixerParamMap::channelName(MixerParamMap::partner(input)));
        // The function word is translated here, because inputFunction returns the marked source
        // text.
        return QStringLiteral("%1 %2").arg(MixerParamMap::channelName(input), tr(function));
    }
    return sectionName(id);
}

QString ParameterNames::switchText(bool on)
{
    return on ? tr("On") : tr("Off");
}
