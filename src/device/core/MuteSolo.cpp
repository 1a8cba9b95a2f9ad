/*
 * Turns mute and solo clicks into switch writes on the device and makes a solo audible through the
 * on switches alone. A gesture picks its scope from the modifier keys, then runs a step per mix. A
 * single-entry step reads the device, saves the on states when solo mode begins, silences or
 * restores the other entries, and leaves the clicked button's own switch in the selected mix to
 * that button. States must therefore be saved before a solo changes the first on switch. resync()
 * derives the on switches again when the solo switches changed by other means.
 */
#include "device/MuteSolo.h"

#include "device/IMemoryApi.h"
#include "device/SetupData.h"
#include "mixer/MixerParamMap.h"
#include "mixer/ParamId.h"

#include <QMetaObject>
#include <QMetaProperty>
#include <QSignalBlocker>

#include <algorithm>

namespace {

constexpr Qt::KeyboardModifiers kKeyMask =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// Modifier gestures count only in exact combinations; the keypad and group
// switch flags are not keys.
bool held(Qt::KeyboardModifiers modifiers, Qt::KeyboardModifiers wanted)
{
    // Masking first lets Alt with the keypad flag still count as Alt, while the equality keeps
    // Ctrl+Alt from matching Alt alone. The wanted sets exclude each other, so the order of the
    // branches in mute() and solo() does not matter.
    return (modifiers & kKeyMask) == wanted;
}

// The solo button is a widget of the user interface, which this library does
// not know; it is unchecked through its `checked` property or an invokable
// setChecked(bool). The programmatic setter never writes the parameter.
void uncheck(QObject *button)
{
    const QMetaObject *meta = button->metaObject();
    const int index = meta->indexOfProperty("checked");
    if (index >= 0 && meta->property(index).isWritable()) {
        meta->property(index).write(button, false);
        return;
    }
    // Reached when the property is missing or read-only. The direct connection runs the setter
    // before this call returns, so it still falls under the signal blocker that clearAllSolos()
    // holds.
    QMetaObject::invokeMethod(button, "setChecked", Qt::DirectConnection, Q_ARG(bool, false));
}

} // namespace

// The interface pointer is fetched once and borrowed. With a null setup it stays null, and the
// gestures and steps then return without doing anything.
MuteSolo::MuteSolo(SetupData *setup, QObject *parent)
    : QObject(parent), m_memoryApi(setup ? setup->memoryApi() : nullptr), m_setup(setup)
{
    // The array's ints have no initial value of their own. Starting from kNoState makes a restore
    // that comes before any save leave the device's switches alone.
    for (MixStates &mix : m_saved)
        mix.fill(kNoState);
}

void MuteSolo::setModifierReader(ModifierReader reader)
{
    m_modifierReader = std::move(reader);
}

// --- gestures ---

void MuteSolo::mute(int entry, int on)
{
    if (!m_memoryApi || !isEntry(entry))
        return;
    const Qt::KeyboardModifiers mods = modifiers();
    if (held(mods, Qt::AltModifier)) {
        for (int mix = 0; mix < kMixes; ++mix)
            switchIn(Switch::Mute, entry, on, mix);
    } else if (held(mods, Qt::ShiftModifier | Qt::ControlModifier)) {
        allChannels(Switch::Mute, on, selectedMix());
    } else if (on) {
        // Any other key combination, Ctrl alone for example, also ends up here or in the branch
        // below and acts as a plain click on the selected mix.
        unmuteIn(entry, selectedMix());
    } else {
        muteIn(entry, selectedMix());
    }
    emit stateChanged();
}

void MuteSolo::solo(int entry, bool on, QObject *button)
{
    if (!m_memoryApi || !isEntry(entry))
        return;
    const Qt::KeyboardModifiers mods = modifiers();
    if (held(mods, Qt::AltModifier)) {
        for (int mix = 0; mix < kMixes; ++mix)
            switchIn(Switch::Solo, entry, on ? 1 : 0, mix);
    } else if (held(mods, Qt::ControlModifier | Qt::AltModifier)) {
        clearAllSolos(button);
    } else if (held(mods, Qt::ShiftModifier | Qt::ControlModifier)) {
        allChannels(Switch::Solo, on ? 1 : 0, selectedMix());
    } else if (on) {
        soloOn(entry, selectedMix());
    } else {
        soloOff(entry, selectedMix());
    }
    emit stateChanged();
}

void MuteSolo::applyToAllMixes(Switch kind, int entry, int value)
{
    if (!m_memoryApi || !isEntry(entry))
        return;
    // The selected mix already holds the value: a click put it there.
    for (int mix = 0; mix < kMixes; ++mix)
        if (mix != selectedMix())
            switchIn(kind, entry, value, mix);
}

// --- steps ---

void MuteSolo::switchIn(Switch kind, int entry, int value, int mix)
{
    if (kind == Switch::Mute) {
        if (value)
            unmuteIn(entry, mix);
        else
            muteIn(entry, mix);
    } else if (value) {
        soloOn(entry, mix);
    } else {
        soloOff(entry, mix);
    }
}

// Example with unlinked inputs: only entry 3 is soloed, and the saved states are 1 for entries 3
// and 5 and 0 for entry 6. Muting 3 switches 5 back on, leaves 6 off and forgets all three states,
// so nothing switches 3 on again later.
void MuteSolo::muteIn(int entry, int mix)
{
    if (!m_memoryApi || !isEntry(entry) || !isMix(mix))
        return;
    if (soloCount(mix) > 0) {
        const bool lastSolo =
            isPresent(entry) && readSolo(entry, mix) != 0 && otherSolos(entry, mix) == 0;
        if (lastSolo) {
            // Muting the last soloed entry ends solo mode: everything else gets
            // its saved state back; the entry itself stays off, so its own
            // saved state is forgotten rather than restored.
            for (int other = kEntries - 1; other >= 0; --other) {
                if (sharesSwitches(other, entry))
                    forgetIfLastSolo(other, mix);
                else
                    restore(other, mix, false);
            }
        }
        // This is written in the selected mix too: the mute button writes only the on switch
        // there, so its own write would leave the solo set.
        setSolo(entry, mix, 0);
    }
    if (mix != selectedMix() && readOn(entry, mix) != 0)
        writeOn(entry, mix, 0);
}

// The entry joins a solo mode that is already running, so nothing is saved here; the states
// remembered at its start stay valid for the final release.
void MuteSolo::unmuteIn(int entry, int mix)
{
    if (!m_memoryApi || !isEntry(entry) || !isMix(mix))
        return;
    // In solo mode, switching an entry on solos it.
    if (soloCount(mix) > 0)
        setSolo(entry, mix, 1);
    if (mix != selectedMix() && readOn(entry, mix) != 1)
        writeOn(entry, mix, 1);
}

void MuteSolo::soloOn(int entry, int mix)
{
    if (!m_memoryApi || !isEntry(entry) || !isMix(mix))
        return;
    // This must precede the loop, which overwrites the on switches being saved. The count can
    // still be 0 in the selected mix because the button has not written its solo yet. Further
    // solos skip the save, as it would record the silenced states instead of the original ones.
    if (soloCount(mix) == 0)
        save(mix);
    // The partner needs its own exception because soundsInSolo() reads the device, where this
    // entry's solo may not be set yet. For the DAW it matters doubly: entry 29 would otherwise
    // switch off the on switch it shares with entry 28.
    const int linkedPartner = isLinked(entry) ? partner(entry) : -1;
    for (int other = 0; other < kEntries; ++other) {
        if (!isPresent(other))
            continue;
        if (other == entry) {
            if (readOn(entry, mix) != 1)
                writeOn(entry, mix, 1);
        } else if (other != linkedPartner && !soundsInSolo(other, mix)) {
            setOn(other, mix, 0, false);
        }
    }
    if (mix != selectedMix())
        setSolo(entry, mix, 1);
}

void MuteSolo::soloOff(int entry, int mix)
{
    if (!m_memoryApi || !isEntry(entry) || !isMix(mix))
        return;
    const bool wasSoloed = isPresent(entry) && readSolo(entry, mix) != 0;
    const int count = soloCount(mix);

    if (wasSoloed && otherSolos(entry, mix) == 0) {
        // The last solo of the mix (a linked pair whose other half is not
        // soloed counts as the last too): back to normal.
        restoreAll(mix, false);
        if (mix != selectedMix())
            setSolo(entry, mix, 0);
        return;
    }
    if (count > 0) {
        // Other solos remain, so the entry goes off, unless it still sounds as
        // the partner of a soloed linked entry.
        const int other = partner(entry);
        // The DAW is left out because its partner reads the same solo switch, which may still hold
        // the solo being released. It would then count as its own soloed partner and stay on.
        const bool partnerSoloed =
            entry < kDawLeft && isLinked(entry) && isPresent(other) && readSolo(other, mix) != 0;
        if (!partnerSoloed)
            setOn(entry, mix, 0, false);
    }
    if (mix != selectedMix())
        setSolo(entry, mix, 0);
}

void MuteSolo::clearAllSolos(QObject *button)
{
    if (!m_memoryApi)
        return;
    // With its signals blocked, the unchecking cannot come back into solo() as another click.
    if (button) {
        // The button then writes 0 for the selected mix itself.
        const QSignalBlocker blocker(button);
        uncheck(button);
    }
    for (int mix = 0; mix < kMixes; ++mix) {
        // Absent entries are included, so a solo hidden by the current layout is released as well.
        // The solos go first, and restoreAll() then forgets every state whatever the count.
        for (int entry = 0; entry < kEntries; ++entry) {
            if (readSolo(entry, mix) != 0)
                writeSolo(entry, mix, 0);
        }
        restoreAll(mix, true);
    }
}

void MuteSolo::allChannels(Switch kind, int value, int mix)
{
    if (!m_memoryApi || !isMix(mix))
        return;
    const quint16 inputSolo = MixerParamMap::perMixId(ParamId::kInputSoloBase, mix);
    const quint16 inputOn = MixerParamMap::perMixId(ParamId::kInputOnBase, mix);
    const quint16 dawSolo = MixerParamMap::perMixId(ParamId::kDawSoloBase, mix);
    const quint16 dawOn = MixerParamMap::perMixId(ParamId::kDawOnBase, mix);

    if (kind == Switch::Solo) {
        if (value != 0) {
            if (soloCount(mix) == 0)
                save(mix);
            // Once every channel is soloed, none is left to silence, so all on switches go to 1.
            // The states saved above keep the earlier mutes for the release.
            m_memoryApi->SetParamAllChannels(inputOn, 1, 1);
            write(dawOn, 0, 1);
        } else {
            restoreAll(mix, true);
        }
        m_memoryApi->SetParamAllChannels(inputSolo, value, 1);
        write(dawSolo, 0, value);
        return;
    }

    // Muting everything also ends solo mode. The saved states are dropped, not restored, so that
    // no later release can switch an entry back on.
    if (value != 1) {
        m_memoryApi->SetParamAllChannels(inputSolo, 0, 1);
        write(dawSolo, 0, 0);
        m_saved[mix].fill(kNoState);
    } else if (soloCount(mix) > 0) {
        // Follows the rule of unmuteIn(): unmuting during solo mode means soloing, here for all
        // channels at once. The saved states are kept.
        m_memoryApi->SetParamAllChannels(inputSolo, 1, 1);
        write(dawSolo, 0, 1);
    }
    m_memoryApi->SetParamAllChannels(inputOn, value, 1);
    write(dawOn, 0, value);
}

// With noSave the present on states are not taken as the new saved states; a set loaded flag has
// the same effect. With force, the on switches of a mix in solo mode are written even when they
// already read as wanted.
void MuteSolo::resync(bool noSave, bool force)
{
    if (!m_memoryApi)
        return;
    for (int mix = 0; mix < kMixes; ++mix) {
        if (!noSave && !m_loaded)
            save(mix);
        if (soloCount(mix) == 0) {
            restoreAll(mix, false);
            continue;
        }
        // Solo mode with nothing saved (a solo that a layout change shows
        // again, or one set while the editor was away): what the mix holds now
        // is what its release brings back.
        if (!hasSavedStates(mix))
            save(mix);
        for (int entry = 0; entry < kEntries; ++entry) {
            if (isPresent(entry))
                setOn(entry, mix, soundsInSolo(entry, mix) ? 1 : 0, force);
        }
    }
    // The flag protects loaded states for one resync only; the next one saves from the device
    // again unless the flag is set anew.
    m_loaded = false;
    emit stateChanged();
}

int MuteSolo::soloCount(int mix) const
{
    if (!m_memoryApi || !isMix(mix))
        return 0;
    int count = 0;
    for (int entry = 0; entry < kEntries; ++entry) {
        if (isPresent(entry) && readSolo(entry, mix) != 0)
            ++count;
    }
    // A soloed DAW adds 2, since both its entries read the same switch. The code here only tests
    // the result against 0, so use it as a yes or no, not as a number of channels.
    return count;
}

bool MuteSolo::silencedBySolo(int entry, int mix) const
{
    if (!m_memoryApi || !isEntry(entry) || !isMix(mix) || !isPresent(entry))
        return false;
    // The last test lets kNoState through: with nothing remembered, the entry does not count as
    // muted beforehand. A saved 1 or -1 gives true, a saved 0 gives false.
    return soloCount(mix) > 0 && readOn(entry, mix) == 0 && !soundsInSolo(entry, mix)
        && m_saved[mix][entry] != 0;
}

void MuteSolo::slotSceneRecall()
{
    resync(false, false);
}

// --- entries ---

bool MuteSolo::isPresent(int entry) const
{
    if (entry == kDawLeft || entry == kDawRight)
        return true;
    if (!m_setup || entry < 0 || entry >= kDawLeft)
        return false;
    // A negative slot means that the current digital layout does not have this channel.
    return MixerParamMap::channelSlot(m_setup->digitalLayout(), entry) >= 0;
}

bool MuteSolo::isLinked(int entry) const
{
    if (entry == kDawLeft || entry == kDawRight)
        return true;
    // The link lives on the pair's even channel; SetupData reads it there for
    // either channel of the pair.
    return m_setup && m_memoryApi && m_setup->isLinked(entry);
}

// --- saved states ---

int MuteSolo::savedState(int mix, int entry) const
{
    if (!isMix(mix) || !isEntry(entry))
        return kNoState;
    return m_saved[mix][entry];
}

QByteArray MuteSolo::savedMutesBytes() const
{
    QByteArray bytes;
    bytes.reserve(kSavedBytes);
    appendSavedMutes(bytes);
    return bytes;
}

void MuteSolo::appendSavedMutes(QByteArray &bytes) const
{
    for (const MixStates &mix : m_saved) {
        // The mask turns kNoState, -1, into 255, which loadSavedMutes() turns back into -1.
        for (int state : mix)
            bytes.append(char(quint8(state & 0xff)));
    }
}

bool MuteSolo::loadSavedMutes(QByteArrayView block)
{
    if (block.size() != kSavedBytes)
        return false;
    for (int mix = 0; mix < kMixes; ++mix) {
        for (int entry = 0; entry < kEntries; ++entry) {
            // Example: entry 5 of mix 2 is byte 2 * 30 + 5 = 65.
            const int byte = quint8(block.at(mix * kEntries + entry));
            m_saved[mix][entry] = byte == 0xff ? kNoState : byte;
        }
    }
    return true;
}

// Loading a block does not set this flag. It has to be set before the next resync(false, ...),
// which would otherwise save the device's on states over the loaded ones.
void MuteSolo::setSavedMutesLoaded(bool loaded)
{
    m_loaded = loaded;
}

// Only the remembered states are copied; no switch on the device is written.
void MuteSolo::copySavedMutes(int from, int to)
{
    if (!isMix(from) || !isMix(to))
        return;
    m_saved[to] = m_saved[from];
}

// --- private ---

bool MuteSolo::isEntry(int entry)
{
    return entry >= 0 && entry < kEntries;
}

bool MuteSolo::isMix(int mix)
{
    return MixerParamMap::isValidMix(mix);
}

bool MuteSolo::sharesSwitches(int a, int b)
{
    return a == b || (a >= kDawLeft && b >= kDawLeft);
}

int MuteSolo::selectedMix() const
{
    return m_setup ? m_setup->outputChannel() : 0;
}

Qt::KeyboardModifiers MuteSolo::modifiers() const
{
    return m_modifierReader ? m_modifierReader() : Qt::KeyboardModifiers();
}

int MuteSolo::read(quint16 id, quint16 channel) const
{
    int32_t value = 0;
    // A failed read thus looks like a switch that is off, and save() would remember that entry as
    // muted.
    if (!m_memoryApi || kxdriver::failed(m_memoryApi->GetParam(id, channel, &value, 0)))
        return 0; // a read that yields nothing counts as 0
    return value;
}

void MuteSolo::write(quint16 id, quint16 channel, int value)
{
    if (m_memoryApi)
        m_memoryApi->SetParam(id, channel, value, 0, 0, 1);
}

int MuteSolo::readOn(int entry, int mix) const
{
    if (entry >= kDawLeft)
        return read(MixerParamMap::perMixId(ParamId::kDawOnBase, mix), 0);
    return read(MixerParamMap::perMixId(ParamId::kInputOnBase, mix),
                MixerParamMap::paramChannel(entry));
}

int MuteSolo::readSolo(int entry, int mix) const
{
    if (entry >= kDawLeft)
        return read(MixerParamMap::perMixId(ParamId::kDawSoloBase, mix), 0);
    return read(MixerParamMap::perMixId(ParamId::kInputSoloBase, mix),
                MixerParamMap::paramChannel(entry));
}

void MuteSolo::writeOn(int entry, int mix, int value)
{
    if (entry >= kDawLeft)
        write(MixerParamMap::perMixId(ParamId::kDawOnBase, mix), 0, value);
    else
        write(MixerParamMap::perMixId(ParamId::kInputOnBase, mix),
              MixerParamMap::paramChannel(entry), value);
}

void MuteSolo::writeSolo(int entry, int mix, int value)
{
    if (entry >= kDawLeft)
        write(MixerParamMap::perMixId(ParamId::kDawSoloBase, mix), 0, value);
    else
        write(MixerParamMap::perMixId(ParamId::kInputSoloBase, mix),
              MixerParamMap::paramChannel(entry), value);
}

bool MuteSolo::soundsInSolo(int entry, int mix) const
{
    if (readSolo(entry, mix) != 0)
        return true;
    if (entry >= kDawLeft)
        return false; // both DAW entries read the same solo switch
    const int other = partner(entry);
    // Example: with inputs 4 and 5 linked and only 4 soloed, entry 5 finds its partner 5 ^ 1 = 4
    // soloed and keeps sounding.
    return isPresent(other) && readSolo(other, mix) != 0 && isLinked(entry);
}

// A soloed DAW counts twice when seen from an input entry; the callers only compare the result
// with 0.
int MuteSolo::otherSolos(int entry, int mix) const
{
    int count = 0;
    for (int other = 0; other < kEntries; ++other) {
        if (!sharesSwitches(other, entry) && isPresent(other) && readSolo(other, mix) != 0)
            ++count;
    }
    return count;
}

void MuteSolo::setOn(int entry, int mix, int value, bool force)
{
    if (force || readOn(entry, mix) != value)
        writeOn(entry, mix, value);
}

void MuteSolo::setSolo(int entry, int mix, int value)
{
    if (readSolo(entry, mix) != value)
        writeSolo(entry, mix, value);
}

void MuteSolo::save(int mix)
{
    // Every entry, present or not, so that a layout change during solo mode
    // still finds the states from before it.
    for (int entry = 0; entry < kEntries; ++entry)
        m_saved[mix][entry] = readOn(entry, mix);
}

void MuteSolo::restore(int entry, int mix, bool clear)
{
    const int state = m_saved[mix][entry];
    // An entry without a remembered state keeps whatever its on switch holds now.
    if (state != kNoState)
        setOn(entry, mix, state, false);
    if (clear)
        m_saved[mix][entry] = kNoState;
    else
        forgetIfLastSolo(entry, mix);
}

void MuteSolo::restoreAll(int mix, bool clear)
{
    for (int entry = kEntries - 1; entry >= 0; --entry)
        restore(entry, mix, clear);
}

bool MuteSolo::hasSavedStates(int mix) const
{
    return std::any_of(m_saved[mix].begin(), m_saved[mix].end(),
                       [](int state) { return state != kNoState; });
}

// Unlike soloCount(), this also counts absent entries. A DAW solo alone gives 2, because entries
// 28 and 29 read one switch, and since they are linked the limit is 2 and the state is forgotten.
// Two unlinked inputs also give 2, but their limit is 1, so the state is kept for the later
// release.
void MuteSolo::forgetIfLastSolo(int entry, int mix)
{
    int count = 0;
    bool anyLinked = false;
    for (int other = 0; other < kEntries; ++other) {
        if (readSolo(other, mix) != 0) {
            ++count;
            anyLinked = anyLinked || isLinked(other);
        }
    }
    if (count <= (anyLinked ? 2 : 1))
        m_saved[mix][entry] = kNoState;
}
