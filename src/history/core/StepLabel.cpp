/*
 * Builds the text of a step from its list of changes. describe() sorts the changes into effect
 * patches, solos and on switches and takes the first kind that fits, in that order; what is left
 * gets a general label of name, mixes and values. The helpers turn ids and channels into words
 * through the parameter tables, and ask the device for value texts and for the channel an effect
 * unit is patched to. The first change of a kind sets the name, the direction and the values
 * shown.
 */
#include "history/StepLabel.h"

#include "ParamTable.h"
#include "device/EffectParamIds.h"
#include "device/IMemoryApi.h"
#include "device/TaskBuffer.h"
#include "history/HistoryStep.h"
#include "mixer/MixerParamMap.h"
#include "mixer/ParamId.h"
#include "mixer/ParameterNames.h"

#include <QSet>

namespace {

int mixOf(quint16 id)
{
    const kxvdev::ParamInfo *info = kxvdev::ParamTable::info(id);
    // -1 stands for no mix and also covers an id the table doesn't know; describe() takes it out
    // of its set before naming mixes.
    return info ? info->mix : -1;
}

QString deviceText(kxdriver::IMemoryApi *device, quint16 id, quint16 channel, int value)
{
    // The plain number is the fallback without a device, on a failed call and on an empty text, so
    // a label can be built in each case.
    TaskText text;
    if (!device || kxdriver::failed(device->ParamToText(id, channel, value, text.out())) || !text)
        return QString::number(value);
    return ParameterNames::valueText(id, QString::fromUtf16(text.get()));
}

// The input channel's name for a parameter channel ("ANLG 3"), the DAW's for its ids.
QString channelOf(const HistoryChange &change)
{
    const int base = MixerParamMap::perMixBase(change.id);
    if (base == ParamId::kDawSoloBase || base == ParamId::kDawOnBase)
        return QStringLiteral("DAW");
    const int input = ParameterNames::inputOfParamChannel(change.channel);
    return input >= 0 ? MixerParamMap::channelName(input) : QString();
}

bool isSolo(quint16 id)
{
    const int base = MixerParamMap::perMixBase(id);
    return base == ParamId::kInputSoloBase || base == ParamId::kDawSoloBase;
}

bool isOnSwitch(quint16 id)
{
    const int base = MixerParamMap::perMixBase(id);
    return base == ParamId::kInputOnBase || base == ParamId::kDawOnBase;
}

QString mixesText(const QSet<int> &mixes)
{
    // Mix numbers count from 0 here and from 1 in the text: {2, 0} becomes "Mix 1, Mix 3". The set
    // has no order of its own, hence the sort.
    if (mixes.size() >= MixerParamMap::kMixCount)
        return StepLabel::tr("all mixes");
    QList<int> sorted(mixes.cbegin(), mixes.cend());
    std::sort(sorted.begin(), sorted.end());
    QStringList names;
    for (int mix : sorted)
        names.append(StepLabel::tr("Mix %1").arg(mix + 1));
    return names.join(QStringLiteral(", "));
}

// The name of an effect unit's value: the channel that holds the unit, else the unit.
QString unitParamName(kxdriver::IMemoryApi *device, const HistoryChange &change)
{
    const QString what = QString::fromStdString(kxvdev::ParamTable::name(change.id));
    // Reverb ids are settled first, since the search below reads the change's channel as a unit
    // index.
    if (change.id >= kxdriver::kReverbFirstId && change.id <= kxdriver::kReverbLastId)
        return StepLabel::tr("Reverb %1").arg(what);
    // For a unit's value the change's channel is the unit, counted from 0, while a patch holds the
    // unit plus one and 0 for none. A change on channel 1 thus looks for a patch value of 2. The
    // first input that matches gives the name; without a match or a device the label falls back to
    // "FX 2".
    for (int input = 0; device && input < MixerParamMap::kInputChannels; ++input) {
        const quint16 channel = MixerParamMap::paramChannel(input);
        for (quint16 patch : {ParamId::kInsFxPatch, ParamId::kMonFxPatch}) {
            int32_t value = 0;
            if (kxdriver::succeeded(device->GetParam(patch, channel, &value, 0))
                && value == change.channel + 1)
                return StepLabel::tr("%1 channel strip %2")
                    .arg(MixerParamMap::channelName(input), what);
        }
    }
    return StepLabel::tr("FX %1 %2").arg(change.channel + 1).arg(what);
}

QString nameOf(kxdriver::IMemoryApi *device, const HistoryChange &change)
{
    const QString name = ParameterNames::name(change.id, change.channel);
    return name.isEmpty() ? unitParamName(device, change) : name;
}

// "Solo ANLG 1, Mix 2", "Mute ANLG 1 and 3 more, all mixes": the switches of one kind.
QString switchLabel(const QList<HistoryChange> &changes, const QString &on, const QString &off)
{
    // The list must not be empty: the first change supplies the channel, the mixes and the
    // direction.
    const HistoryChange &first = changes.first();
    QSet<QString> channels;
    QSet<int> mixes;
    for (const HistoryChange &change : changes) {
        channels.insert(channelOf(change));
        // Only the mixes of the named channel count. With ANLG 1 in Mix 2 first and ANLG 2 in Mix
        // 1 after it, the text is "ANLG 1 and 1 more, Mix 2".
        if (channelOf(change) == channelOf(first))
            mixes.insert(mixOf(change.id));
    }
    QString who = channelOf(first);
    if (channels.size() > 1)
        who = StepLabel::tr("%1 and %2 more").arg(who).arg(channels.size() - 1);
    // Both texts go in with one arg() call, so a percent sign in the first is not taken for a
    // place marker.
    return (first.after != 0 ? on : off).arg(who, mixesText(mixes));
}

} // namespace

QString StepLabel::describe(const HistoryStep &step, kxdriver::IMemoryApi *device)
{
    // A step without device changes can still carry editor state. Leaving here also makes the
    // first() calls below valid.
    if (step.changes.isEmpty())
        return tr("Solo and mute states");
    QList<HistoryChange> patches;
    QList<HistoryChange> solos;
    QList<HistoryChange> ons;
    for (const HistoryChange &change : step.changes) {
        if (change.id == ParamId::kInsFxPatch || change.id == ParamId::kMonFxPatch)
            patches.append(change);
        else if (isSolo(change.id))
            solos.append(change);
        else if (isOnSwitch(change.id))
            ons.append(change);
    }
    // Patches come before all else, so a step that also changed other values is still named after
    // the effect.
    if (!patches.isEmpty()) {
        const HistoryChange &first = patches.first();
        const QString channel = channelOf(first);
        if (first.after != 0)
            return tr("Effect on %1 (%2)")
                .arg(channel, deviceText(device, first.id, first.channel, first.after));
        return tr("Effect off %1").arg(channel);
    }
    // A solo switches other channels' mutes with it: the solo names the step.
    if (!solos.isEmpty())
        return switchLabel(solos, tr("Solo %1, %2"), tr("Solo off %1, %2"));
    // The on switches name the step only when it changed nothing else; in a mixed step they are
    // counted like other values by the general label below.
    if (!ons.isEmpty() && ons.size() == step.changes.size())
        return switchLabel(ons, tr("Unmute %1, %2"), tr("Mute %1, %2"));

    const HistoryChange &first = step.changes.first();
    const QString name = nameOf(device, first);
    QSet<int> mixes;
    bool oneName = true;
    for (const HistoryChange &change : step.changes) {
        // Comparing names rather than ids lets one control written in several mixes count as a
        // single name.
        oneName = oneName && nameOf(device, change) == name;
        mixes.insert(mixOf(change.id));
    }
    // The values are those of the first change, even when the label goes on to name several mixes.
    const QString values = tr("%1 -> %2")
                               .arg(deviceText(device, first.id, first.channel, first.before),
                                    deviceText(device, first.id, first.channel, first.after));
    // The number counts changes, not different names: a step with four changes reads "and 3 more".
    if (!oneName)
        return tr("%1 and %2 more").arg(name).arg(step.changes.size() - 1);
    // Without -1 the set holds real mixes only. If it is then empty the parameter belongs to no
    // mix, and the label has just the name and values.
    mixes.remove(-1);
    if (mixes.isEmpty())
        return tr("%1: %2").arg(name, values);
    return tr("%1, %2: %3").arg(name, mixesText(mixes), values);
}

QString StepLabel::withSource(const HistoryStep &step)
{
    if (step.source.isEmpty())
        return step.label;
    return tr("%1 (%2)").arg(step.label, step.source);
}
