#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QObject>

#include <array>
#include <functional>

class SetupData;

namespace kxdriver {
class IMemoryApi;
}

// Mute and solo across the four output mixes. The device only has an on switch
// and a solo switch per entry and mix; solo is realised here through the on
// switches: while any entry of a mix is soloed, every other entry of that mix
// is switched off, and the on states from before the first solo are kept as
// the mix's saved states until the last solo is released.
//
// Entries: 0..27 input channel indexes, 28 and 29 the DAW return (one shared
// on switch and one shared solo switch on channel 0). Mixes: 0..3.
//
// Every decision reads the device; nothing but the saved states is cached. The
// strips call mute() and solo() from their buttons' toggled(bool), before the
// button writes its own new value for the selected mix, so the clicked entry
// still holds its previous values there.
class MuteSolo : public QObject
{
    Q_OBJECT

public:
    static constexpr int kEntries = 30;
    static constexpr int kMixes = 4;
    static constexpr int kSavedBytes = kEntries * kMixes;
    static constexpr int kNoState = -1;
    static constexpr int kDawLeft = 28;
    static constexpr int kDawRight = 29;

    enum class Switch { Mute, Solo };

    // Reads the keyboard modifiers at the moment a click is handled.
    using ModifierReader = std::function<Qt::KeyboardModifiers()>;

    // Takes the memory interface from `setup` (no reference of its own: the
    // setup state owns both and deletes this object before releasing it).
    explicit MuteSolo(SetupData *setup, QObject *parent = nullptr);

    // Replaces the modifier read; the default answers no modifiers. The user
    // interface installs the keyboard state's read (KeyboardState::modifiers).
    void setModifierReader(ModifierReader reader);

    // --- gestures (a strip's buttons) ---
    // `on`: the new on value, 1 unmuted, 0 muted. Alt alone: all four mixes;
    // Shift+Ctrl alone: every channel of the selected mix.
    void mute(int entry, int on);
    // `on`: the button's new checked state; `button`: that solo button (may be
    // null). Alt alone: all four mixes; Ctrl+Alt alone: release every solo;
    // Shift+Ctrl alone: every channel of the selected mix.
    void solo(int entry, bool on, QObject *button);

    // The Alt click for a button that already shows its state (a menu entry
    // instead of the modifier): `value` is the on value (Mute) or the solo
    // state (Solo) the entry has in the selected mix now; the other mixes get
    // the steps the Alt click gives them.
    void applyToAllMixes(Switch kind, int entry, int value);

    // --- the steps of the gestures, for one entry and mix ---
    // One mix's step of a click: unmuteIn/muteIn or soloOn/soloOff.
    void switchIn(Switch kind, int entry, int value, int mix);
    void muteIn(int entry, int mix);
    void unmuteIn(int entry, int mix);
    void soloOn(int entry, int mix);
    void soloOff(int entry, int mix);
    // Unchecks `button` without its signals, releases every solo of every mix
    // and restores and forgets all saved states.
    void clearAllSolos(QObject *button);
    void allChannels(Switch kind, int value, int mix);

    // Re-derives the on switches of all mixes from the solo switches (after a
    // scene recall, a layout or sampling-rate change, a link re-initialisation).
    void resync(bool noSave, bool force);
    int soloCount(int mix) const;
    // True when the entry is off in the mix only because other entries are soloed there:
    // the mix is in solo mode, the entry does not sound in it, and it was not muted
    // before the solo (its saved state is not "off"), so releasing the solo brings it back.
    bool silencedBySolo(int entry, int mix) const;

    // --- entries under the current layout ---
    bool isPresent(int entry) const;
    bool isLinked(int entry) const;
    static int partner(int entry) { return entry ^ 1; }

    // --- saved states ---
    // The remembered on value of an entry in a mix, or kNoState.
    int savedState(int mix, int entry) const;
    // 120 bytes, mix-major (byte mix * 30 + entry): the low 8 bits of each
    // state, so kNoState is 255.
    QByteArray savedMutesBytes() const;
    void appendSavedMutes(QByteArray &bytes) const;
    // Byte 255 becomes kNoState, 0..254 stay as they are. A block that is not
    // exactly 120 bytes long is refused and changes nothing.
    bool loadSavedMutes(QByteArrayView block);
    void setSavedMutesLoaded(bool loaded);
    bool savedMutesLoaded() const { return m_loaded; }
    // The saved states of mix `to` become those of mix `from`.
    void copySavedMutes(int from, int to);

signals:
    // After a gesture or a resync: what silencedBySolo() answers may have changed. The
    // device's reports of the switches written arrive afterwards; connect queued to see them.
    void stateChanged();

public slots:
    void slotSceneRecall();

private:
    static bool isEntry(int entry);
    static bool isMix(int mix);
    // The DAW's two entries share one on and one solo switch.
    static bool sharesSwitches(int a, int b);

    int selectedMix() const;
    Qt::KeyboardModifiers modifiers() const;

    int readOn(int entry, int mix) const;
    int readSolo(int entry, int mix) const;
    void writeOn(int entry, int mix, int value);
    void writeSolo(int entry, int mix, int value);
    int read(quint16 id, quint16 channel) const;
    void write(quint16 id, quint16 channel, int value);

    // True when the entry is soloed, or is the partner of a soloed linked
    // entry: the entries that sound while their mix is in solo mode.
    bool soundsInSolo(int entry, int mix) const;
    // Present entries other than `entry` (and the switch it shares) that are
    // soloed in the mix.
    int otherSolos(int entry, int mix) const;

    void setOn(int entry, int mix, int value, bool force);
    void setSolo(int entry, int mix, int value);
    void save(int mix);
    void restore(int entry, int mix, bool clear);
    void restoreAll(int mix, bool clear);
    bool hasSavedStates(int mix) const;
    // Forgets the saved state of an entry when at most the releasing solo (a
    // linked pair counts as one) is still set in the mix.
    void forgetIfLastSolo(int entry, int mix);

    using MixStates = std::array<int, kEntries>;

    std::array<MixStates, kMixes> m_saved;
    kxdriver::IMemoryApi *m_memoryApi = nullptr;
    bool m_loaded = false;
    SetupData *m_setup = nullptr;
    ModifierReader m_modifierReader;
};
