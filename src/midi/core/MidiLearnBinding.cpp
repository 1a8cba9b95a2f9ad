/*
 * Turns a binding into its stored text and back, and into the words shown to the user. toText()
 * and fromText() share the kKinds table, so the names written are the ones read. Channels count
 * from 0 in the struct and from 1 in all text, and the conversion happens only here.
 */
#include "midi/MidiLearnBinding.h"

#include "mixer/MixerParamMap.h"
#include "mixer/ParameterNames.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

struct KindName {
    MidiLearnBinding::Source source;
    const char *name;
};

// The names are part of the stored form: renaming one makes fromText() refuse bindings saved under
// the old name.
constexpr KindName kKinds[] = {
    {MidiLearnBinding::Source::Cc7, "cc7"},
    {MidiLearnBinding::Source::Cc14, "cc14"},
    {MidiLearnBinding::Source::NoteToggle, "toggle"},
    {MidiLearnBinding::Source::NoteMomentary, "momentary"},
};

// Both limits are inclusive. `out` is written only on success, also when the word is not a number.
bool readInt(const QString &word, int min, int max, int &out)
{
    bool ok = false;
    const int value = word.toInt(&ok);
    if (!ok || value < min || value > max)
        return false;
    out = value;
    return true;
}

} // namespace

QString MidiLearnBinding::toText() const
{
    QString kind;
    for (const KindName &k : kKinds) {
        if (k.source == source)
            kind = QLatin1String(k.name);
    }
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(kind)
        .arg(midiChannel + 1)
        .arg(number)
        .arg(id)
        .arg(channel);
}

bool MidiLearnBinding::fromText(const QString &text, MidiLearnBinding &out)
{
    const QStringList words = text.simplified().split(QLatin1Char(' '));
    if (words.size() != 5)
        return false;
    // Filled apart from `out`, which is assigned once every word has passed.
    MidiLearnBinding binding;
    bool known = false;
    for (const KindName &k : kKinds) {
        if (words.at(0) == QLatin1String(k.name)) {
            binding.source = k.source;
            known = true;
        }
    }
    int midiChannel = 0;
    int number = 0;
    int id = 0;
    int channel = 0;
    // The ranges are checked as int before the casts to quint16, so 65536 is refused instead of
    // wrapping to 0.
    if (!known || !readInt(words.at(1), 1, 16, midiChannel) || !readInt(words.at(2), 0, 127, number)
        || !readInt(words.at(3), 0, 0xFFFF, id) || !readInt(words.at(4), 0, 0xFFFF, channel))
        return false;
    // A pair's fine part sits 32 above its coarse one, so 31 (with 63) is the last coarse number.
    if (binding.source == Source::Cc14 && number > 31)
        return false;
    binding.midiChannel = midiChannel - 1;
    binding.number = number;
    binding.id = quint16(id);
    binding.channel = quint16(channel);
    out = binding;
    return true;
}

QString MidiLearnBinding::sourceText() const
{
    const int ch = midiChannel + 1;
    switch (source) {
    case Source::Cc7:
        return QCoreApplication::translate("MidiLearnBinding", "CC %1 (ch %2)").arg(number).arg(ch);
    case Source::Cc14:
        return QCoreApplication::translate("MidiLearnBinding", "CC %1+%2 (ch %3)")
            .arg(number)
            .arg(number + 32)
            .arg(ch);
    case Source::NoteToggle:
        return QCoreApplication::translate("MidiLearnBinding", "Note %1 toggle (ch %2)")
            .arg(number)
            .arg(ch);
    case Source::NoteMomentary:
        return QCoreApplication::translate("MidiLearnBinding", "Note %1 momentary (ch %2)")
            .arg(number)
            .arg(ch);
    }
    return QString();
}

QString MidiLearnBinding::targetText() const
{
    QString text = ParameterNames::name(id, channel);
    // A parameter without a name still gets a distinct label, such as "16/0".
    if (text.isEmpty())
        text = QStringLiteral("%1/%2").arg(id).arg(channel);
    const int base = MixerParamMap::perMixBase(id);
    // A negative base means the parameter is not one of a per-mix row. Otherwise the distance from
    // the base gives the mix: base 16 and id 18 read "(MIX 3)".
    if (base >= 0)
        text += QStringLiteral(" (MIX %1)").arg(id - base + 1);
    return text;
}
