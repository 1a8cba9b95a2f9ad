// Mute and solo across the four mixes, against the in-process device model and
// a real SetupData. Each case starts from a device state, runs gestures on the
// strips' buttons (entry, selected mix, modifiers) and compares the on and
// solo switches of every entry of all four mixes, and the saved states.

#include "InProcessDevice.h"

#include "controls/KeyboardState.h"
#include "controls/SimpleToggleButtonController.h"
#include "device/MuteSolo.h"
#include "device/SetupData.h"
#include "mixer/MixerParamMap.h"
#include "mixer/ParamId.h"

#include <QSignalBlocker>
#include <QTest>
#include <QWidget>

#include <array>
#include <memory>

namespace {

// The literal patterns in the rows below are written for 30 entries and four mixes, so changing
// either constant means rewriting them.
constexpr int kEntries = MuteSolo::kEntries;
constexpr int kMixes = MuteSolo::kMixes;

// One character per entry 0..29: '0'/'1' for switches, '-' for no saved
// state. Spaces group the entries for reading (0-7, 8-15, 16-23, 24-27, DAW)
// and are ignored.
QString pattern(const char *text)
{
    // Example: "11101011 11111111 11111111 1101 11" has 34 characters. Removing the four spaces
    // leaves 30, so the index into the result is the entry number. The assert catches a mistyped
    // pattern in debug builds only, because Q_ASSERT compiles to nothing when QT_NO_DEBUG is
    // defined.
    QString out = QString::fromLatin1(text);
    out.remove(QLatin1Char(' '));
    Q_ASSERT(out.size() == kEntries);
    return out;
}

QString filled(char c)
{
    return QString(kEntries, QLatin1Char(c));
}

// The on and solo switches of the four mixes and the saved states.
struct MixerState {
    // The defaults describe an untouched mixer: everything on, nothing soloed, nothing saved. A
    // row therefore spells out only the mixes that differ, and an expected state built from
    // normal() also demands that the mixes it does not mention stay as they are here.
    std::array<QString, kMixes> on{filled('1'), filled('1'), filled('1'), filled('1')};
    std::array<QString, kMixes> solo{filled('0'), filled('0'), filled('0'), filled('0')};
    std::array<QString, kMixes> saved{filled('-'), filled('-'), filled('-'), filled('-')};

    // The setters return the object itself, so a row can chain them on the temporary that normal()
    // returns. The mix indexes the array directly and has to be 0 to 3.
    MixerState &setOn(int mix, const char *text)
    {
        on[mix] = pattern(text);
        return *this;
    }
    MixerState &setSolo(int mix, const char *text)
    {
        solo[mix] = pattern(text);
        return *this;
    }
    MixerState &setSaved(int mix, const char *text)
    {
        saved[mix] = pattern(text);
        return *this;
    }
    // Takes a finished 30-character string, such as another state's on pattern, and stores it as
    // it is. Unlike the overload for literals, it neither strips spaces nor checks the length.
    MixerState &setSaved(int mix, const QString &text)
    {
        saved[mix] = text;
        return *this;
    }
};

MixerState normal()
{
    return MixerState();
}

// One step of a test row, carried out by run(). The kind decides which fields are read; the others
// keep their defaults and are ignored. The helper functions below fill in exactly the fields that
// belong to their kind.
struct Gesture {
    enum Kind { MuteClick, SoloClick, Resync, SelectMix, SetLayout, Recall };
    Kind kind = MuteClick;
    int entry = 0;                     // MuteClick, SoloClick
    Qt::KeyboardModifiers modifiers{}; // MuteClick, SoloClick
    int value = 0;                     // SelectMix: mix; SetLayout: layout
    bool noSave = true;                // Resync
    bool force = false;                // Resync
    MixerState scene;                  // Recall: device switches, and saved as the matrix
    bool withMatrix = false;           // Recall
};

Gesture muteClick(int entry, Qt::KeyboardModifiers mods = {})
{
    Gesture g;
    g.kind = Gesture::MuteClick;
    g.entry = entry;
    g.modifiers = mods;
    return g;
}

Gesture soloClick(int entry, Qt::KeyboardModifiers mods = {})
{
    Gesture g;
    g.kind = Gesture::SoloClick;
    g.entry = entry;
    g.modifiers = mods;
    return g;
}

// The two flags are plain bools in the order that MuteSolo::resync() takes them, so resync(true,
// false) means no saving and no forcing.
Gesture resync(bool noSave, bool force)
{
    Gesture g;
    g.kind = Gesture::Resync;
    g.noSave = noSave;
    g.force = force;
    return g;
}

Gesture selectMix(int mix)
{
    Gesture g;
    g.kind = Gesture::SelectMix;
    g.value = mix;
    return g;
}

// A digital mode change as the area manager handles it: new layout, then
// resync(noSave true, force false).
Gesture setLayout(int layout)
{
    Gesture g;
    g.kind = Gesture::SetLayout;
    g.value = layout;
    return g;
}

// A scene recall as the scene memory performs it: the device takes the
// scene's switches, the matrix (if any) becomes the saved states, then
// sceneRecall() reaches slotSceneRecall().
Gesture recall(const MixerState &scene, bool withMatrix)
{
    Gesture g;
    g.kind = Gesture::Recall;
    g.scene = scene;
    g.withMatrix = withMatrix;
    return g;
}

using Gestures = QList<Gesture>;

// The sampling-frequency index and digital mode (id 77) that give a layout.
struct LayoutSetting {
    int samplingFrequency;
    int digitalMode;
};

// The index is the layout number. The first four use sampling index 0 and the last four index 2,
// each with digital modes 0 to 3; layout 6, for example, is {2, 2}. applyLayout() checks that
// SetupData arrives at the same number.
constexpr std::array<LayoutSetting, 8> kLayoutSettings = {{
    {0, 0},
    {0, 1},
    {0, 2},
    {0, 3},
    {2, 0},
    {2, 1},
    {2, 2},
    {2, 3},
}};

const Qt::KeyboardModifiers kAlt = Qt::AltModifier;
const Qt::KeyboardModifiers kCtrlAlt = Qt::ControlModifier | Qt::AltModifier;
const Qt::KeyboardModifiers kShiftCtrl = Qt::ShiftModifier | Qt::ControlModifier;

} // namespace

// The test table passes its columns through QMetaType, so addColumn and QFETCH need both types
// registered. The macro has to stand outside any namespace. Gesture itself is never a column, only
// the list of them is.
Q_DECLARE_METATYPE(MixerState)
Q_DECLARE_METATYPE(Gestures)

// Stands in for a strip's SimpleToggleButtonController: a click flips the
// checked state, emits toggled(bool) and only then writes (checked XOR
// inverted) to its parameter for the selected mix; device values are shown
// with signals blocked.
class FakeToggleButton : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool checked READ isChecked WRITE setChecked)

public:
    // The id already contains the mix, so a button belongs to the mix that was selected when it
    // was built. run() makes a new button for each click instead of keeping one across mix
    // changes.
    FakeToggleButton(kxdriver::IMemoryApi *api, quint16 id, quint16 channel, bool inverted)
        : m_api(api), m_id(id), m_channel(channel), m_inverted(inverted)
    {
        int32_t value = 0;
        m_api->GetParam(m_id, m_channel, &value, 0);
        const QSignalBlocker blocker(this);
        // Comparing with m_inverted acts as an XOR. A mute button (inverted) over an on switch of
        // 1 gives true != true, so it starts unchecked; over an on switch of 0 it starts checked.
        // A solo button shows its switch directly.
        setChecked((value != 0) != m_inverted);
    }

    bool isChecked() const { return m_checked; }
    // As the writer of the "checked" property, this can also be reached by name through a plain
    // QObject pointer. An unchanged value emits nothing; a changed one emits toggled unless the
    // caller has blocked the signals.
    void setChecked(bool checked)
    {
        if (checked == m_checked)
            return;
        m_checked = checked;
        emit toggled(checked);
    }

    // m_checked is read again after the slots have run, so a slot that unchecks the button also
    // decides what is written. On a Ctrl+Alt solo click the state goes to true, the logic sets it
    // back to false, and 0 is written. Computing the value before the emit would set the solo
    // again right after it was cleared.
    void click()
    {
        m_checked = !m_checked;
        emit toggled(m_checked);
        m_api->SetParam(m_id, m_channel, m_checked != m_inverted ? 1 : 0, 0, 0, 1);
    }

signals:
    void toggled(bool checked);

private:
    kxdriver::IMemoryApi *m_api;
    quint16 m_id;
    quint16 m_channel;
    bool m_inverted;
    bool m_checked = false;
};

// QtTest runs the private slots, and each slot ending in _data supplies the rows for the slot of
// the same name. init() and cleanup() run around every row, so each one starts on a new device
// with a new SetupData and no switch or saved state carries over.
class TstMuteSolo : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void gestures_data();
    void gestures();

    void presentEntries_data();
    void presentEntries();

    void silencedBySolo_data();
    void silencedBySolo();

    void savedMutesBytes_data();
    void savedMutesBytes();
    void wrongBlockSizeIsRefused_data();
    void wrongBlockSizeIsRefused();
    void appendAndCopySavedMutes();

    void withoutDriverNothingHappens();
    void ctrlAltClickOnTheRealSoloButtonClearsEverySolo();

private:
    MuteSolo *muteSolo() const { return m_setup->muteSolo(); }
    void applyLayout(int layout);
    void writeSwitches(const MixerState &state);
    MixerState readState() const;
    QByteArray matrixBytes(const MixerState &state) const;
    void run(const Gesture &gesture);
    // The address of an entry's switch in the selected mix, as a strip binds it.
    quint16 switchId(int entry, bool solo) const;

    // The result code is not checked. A read that stores nothing comes back as 0, which a
    // comparison expecting 0 cannot tell from a switch that is off.
    int read(quint16 id, quint16 channel) const
    {
        int32_t value = 0;
        m_api->GetParam(id, channel, &value, 0);
        return value;
    }
    // A failing QVERIFY returns from this helper only and marks the test as failed; the caller
    // carries on. Code that must stop has to ask QTest::currentTestFailed().
    void write(quint16 id, quint16 channel, int value)
    {
        QVERIFY(kxdriver::succeeded(m_api->SetParam(id, channel, value, 0, 0, 1)));
    }

    // m_local owns the device that m_api borrows, and m_setup is built on m_local's factory. The
    // setup is declared later, so it is also destroyed first when the members go.
    std::unique_ptr<InProcessDevice> m_local;
    kxvdev::LocalMixerApi *m_api = nullptr; // m_local's device
    std::unique_ptr<SetupData> m_setup;
    // Written by mute and solo clicks only and not reset in init(). A row without a click must
    // give -1 for buttonChecked, or it would compare a value left by an earlier row.
    bool m_lastButtonChecked = false;
};

void TstMuteSolo::init()
{
    m_local = std::make_unique<InProcessDevice>();
    m_api = m_local->device();
    m_setup = std::make_unique<SetupData>(m_local->factory());
    QVERIFY(m_setup->memoryApi());
    QVERIFY(muteSolo());
    // Modifiers come from KeyboardState instead of the real keyboard, so run() can hold keys down
    // for the length of one click through KeyboardState::Scoped. Without this, keys pressed on the
    // machine running the tests could change the outcome.
    muteSolo()->setModifierReader([] { return KeyboardState::modifiers(); });
}

void TstMuteSolo::cleanup()
{
    // Drops an override that a row may have left behind, so the next row starts with no simulated
    // keys. The setup then goes before the device it was built on, and the borrowed pointer is
    // cleared last.
    KeyboardState::clearOverride();
    m_setup.reset();
    m_local.reset();
    m_api = nullptr;
}

void TstMuteSolo::applyLayout(int layout)
{
    // The layout follows from sampling frequency and digital mode together, so both are set before
    // the update. The argument is used as an index without a check and must be 0 to 7. For layout
    // 5 the pair is {2, 1}.
    const LayoutSetting setting = kLayoutSettings[layout];
    m_setup->setSamplingFrequency(setting.samplingFrequency);
    m_setup->setDigitalMode(setting.digitalMode);
    m_setup->updateDigitalLayout();
    QCOMPARE(m_setup->digitalLayout(), layout);
}

// Writes straight to the device without going through MuteSolo, so none of its rules apply and a
// row can start from a combination that no click would leave. The saved part of the state is not
// written here; it goes in through matrixBytes() and loadSavedMutes().
void TstMuteSolo::writeSwitches(const MixerState &state)
{
    for (int mix = 0; mix < kMixes; ++mix) {
        for (int entry = 0; entry < MixerParamMap::kInputChannels; ++entry) {
            const quint16 ch = MixerParamMap::paramChannel(entry);
            write(ParamId::kInputOnBase + mix, ch, state.on[mix][entry] == QLatin1Char('1'));
            write(ParamId::kInputSoloBase + mix, ch, state.solo[mix][entry] == QLatin1Char('1'));
        }
        // The two DAW entries share one on and one solo switch per mix, on channel 0. Only the
        // character for the left entry is used, so a pattern should give the same digit twice at
        // its end; readState() will report the pair as equal.
        write(ParamId::kDawOnBase + mix, 0, state.on[mix][MuteSolo::kDawLeft] == QLatin1Char('1'));
        write(ParamId::kDawSoloBase + mix, 0,
              state.solo[mix][MuteSolo::kDawLeft] == QLatin1Char('1'));
    }
}

// Produces the block that loadSavedMutes() takes: the 30 bytes of mix 0, then those of mix 1 and
// so on, 120 in all. Mix 2, entry 17 lands at byte 2 * 30 + 17 = 77. A dash becomes 0xff, a digit
// its value.
QByteArray TstMuteSolo::matrixBytes(const MixerState &state) const
{
    QByteArray bytes;
    for (int mix = 0; mix < kMixes; ++mix) {
        for (int entry = 0; entry < kEntries; ++entry) {
            const QChar c = state.saved[mix][entry];
            bytes.append(c == QLatin1Char('-') ? char(0xff) : char(c.digitValue()));
        }
    }
    return bytes;
}

// The reverse of writeSwitches(), plus the saved states. Switches are read from the device and
// saved states from MuteSolo, so the comparison covers both what is heard and what a later release
// would bring back.
MixerState TstMuteSolo::readState() const
{
    MixerState state;
    for (int mix = 0; mix < kMixes; ++mix) {
        for (int entry = 0; entry < kEntries; ++entry) {
            const bool daw = entry >= MuteSolo::kDawLeft;
            const quint16 ch = daw ? 0 : MixerParamMap::paramChannel(entry);
            const int on = read((daw ? ParamId::kDawOnBase : ParamId::kInputOnBase) + mix, ch);
            const int solo =
                read((daw ? ParamId::kDawSoloBase : ParamId::kInputSoloBase) + mix, ch);
            const int saved = muteSolo()->savedState(mix, entry);
            // A value other than 0 or 1 turns into some other character and so fails the
            // comparison with the expected pattern, instead of being rounded to on or off.
            state.on[mix][entry] = QLatin1Char(char('0' + on));
            state.solo[mix][entry] = QLatin1Char(char('0' + solo));
            state.saved[mix][entry] =
                saved == MuteSolo::kNoState ? QLatin1Char('-') : QLatin1Char(char('0' + saved));
        }
    }
    return state;
}

quint16 TstMuteSolo::switchId(int entry, bool solo) const
{
    // Based on the mix selected now, so a SelectMix gesture affects the clicks that come after it.
    // The channel is not part of the id; the caller works it out separately, with 0 for the DAW
    // entries.
    const int mix = m_setup->outputChannel();
    if (entry >= MuteSolo::kDawLeft)
        return (solo ? ParamId::kDawSoloBase : ParamId::kDawOnBase) + mix;
    return (solo ? ParamId::kInputSoloBase : ParamId::kInputOnBase) + mix;
}

// Carries out one gesture. Clicks go through a button and the toggled signal as on a strip, while
// the other kinds call SetupData or MuteSolo directly. A failed check in here returns from this
// function only, so the loops that call it test currentTestFailed() after each step.
void TstMuteSolo::run(const Gesture &g)
{
    switch (g.kind) {
    case Gesture::MuteClick:
    case Gesture::SoloClick: {
        const bool solo = g.kind == Gesture::SoloClick;
        const quint16 ch = g.entry >= MuteSolo::kDawLeft ? 0 : MixerParamMap::paramChannel(g.entry);
        // The mute button shows the on switch inverted.
        FakeToggleButton button(m_api, switchId(g.entry, solo), ch, !solo);
        MuteSolo *logic = muteSolo();
        // The slot runs inside click(), before the button writes its own switch. A checked mute
        // button means silence, so mute() receives 0 when checked and 1 when unchecked. solo()
        // also gets the button, which lets the logic uncheck it. The connection ends when the
        // button goes out of scope.
        QObject::connect(&button, &FakeToggleButton::toggled, logic,
                         [logic, &button, solo, entry = g.entry](bool checked) {
                             if (solo)
                                 logic->solo(entry, checked, &button);
                             else
                                 logic->mute(entry, checked ? 0 : 1);
                         });
        // Has to exist before the click and live through it, because the logic asks for the
        // modifiers while it handles toggled.
        const KeyboardState::Scoped held(g.modifiers);
        button.click();
        // Taken after the click has finished, so it includes any correction by the logic: a
        // Ctrl+Alt click on an unlit solo leaves false here.
        m_lastButtonChecked = button.isChecked();
        break;
    }
    case Gesture::Resync:
        muteSolo()->resync(g.noSave, g.force);
        break;
    case Gesture::SelectMix:
        m_setup->setOutputChannel(g.value);
        break;
    case Gesture::SetLayout:
        applyLayout(g.value);
        muteSolo()->resync(true, false);
        break;
    case Gesture::Recall:
        // The switches must be in place before the slot runs, since it works from what the device
        // holds. The matrix is replaced only when the scene has one.
        writeSwitches(g.scene);
        if (g.withMatrix)
            QVERIFY(muteSolo()->loadSavedMutes(matrixBytes(g.scene)));
        // Set for both kinds of recall, so a scene without a matrix is not treated like an earlier
        // one that had it. The rows for recall show the difference: with true the matrix is kept,
        // with false the device's on switches become the saved states.
        muteSolo()->setSavedMutesLoaded(g.withMatrix);
        muteSolo()->slotSceneRecall();
        break;
    }
}

void TstMuteSolo::gestures_data()
{
    // Each row streams its values in the order of these columns, and the types must match exactly,
    // hence the explicit QList<int>{} for a row without links.
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("mix");          // selected mix at the start
    QTest::addColumn<QList<int>>("links"); // even channels of linked pairs
    QTest::addColumn<MixerState>("start"); // switches, and saved states loaded first
    QTest::addColumn<Gestures>("gestures");
    QTest::addColumn<MixerState>("expected");
    QTest::addColumn<int>("buttonChecked"); // of the last clicked button; -1: not checked

    const char *allOn = "11111111 11111111 11111111 1111 11";
    const char *allOff = "00000000 00000000 00000000 0000 00";
    // Channel 3 off, 5 off, 26 (absent in layout 0) off.
    const char *someOff = "11101011 11111111 11111111 1101 11";

    // --- plain solo ---
    QTest::newRow("first solo saves the mix and switches the other present entries off")
        << 0 << 0 << QList<int>{} << normal().setOn(0, someOff) << Gestures{soloClick(3)}
        << normal()
               .setOn(0, "00010000 00000000 00000000 1101 00")
               .setSolo(0, "00010000 00000000 00000000 0000 00")
               .setSaved(0, someOff)
        << 1;
    // The first click saves someOff and leaves 3 as the only present entry on. The second removes
    // the last solo, so the whole pattern comes back and the saved states return to dashes. Entry
    // 3 itself ends off, because it was off before it was soloed.
    QTest::newRow("releasing the only solo restores every saved state and forgets them")
        << 0 << 0 << QList<int>{} << normal().setOn(0, someOff)
        << Gestures{soloClick(3), soloClick(3)} << normal().setOn(0, someOff) << 0;
    // By the second click the mix reads 00010000..., which is the work of the first solo. Saving
    // again would replace someOff with that, and the user's mix would be lost, so the saved
    // pattern must stay the one from before the first solo.
    QTest::newRow("a second solo keeps the first and saves nothing new")
        << 0 << 0 << QList<int>{} << normal().setOn(0, someOff)
        << Gestures{soloClick(3), soloClick(12)}
        << normal()
               .setOn(0, "00010000 00001000 00000000 1101 00")
               .setSolo(0, "00010000 00001000 00000000 0000 00")
               .setSaved(0, someOff)
        << 1;
    // Entry 12 is still soloed, so the mix is not restored yet. Entry 3 becomes one of the
    // silenced entries, and its saved state waits for the last release.
    QTest::newRow("releasing one of two solos switches that entry off")
        << 0 << 0 << QList<int>{} << normal().setOn(0, someOff)
        << Gestures{soloClick(3), soloClick(12), soloClick(3)}
        << normal()
               .setOn(0, "00000000 00001000 00000000 1101 00")
               .setSolo(0, "00000000 00001000 00000000 0000 00")
               .setSaved(0, someOff)
        << 0;
    // The solo on entry 3 is put on the device by writeSwitches(), not by a click. Solo mode
    // therefore has to be recognised from the switches themselves and not from a record of earlier
    // clicks.
    QTest::newRow("a solo set elsewhere counts: no second save")
        << 0 << 1 << QList<int>{}
        << normal()
               .setOn(1, "00010000 00000000 00000000 1111 00")
               .setSolo(1, "00010000 00000000 00000000 0000 00")
               .setSaved(1, someOff)
        << Gestures{soloClick(6)}
        << normal()
               .setOn(1, "00010010 00000000 00000000 1111 00")
               .setSolo(1, "00010010 00000000 00000000 0000 00")
               .setSaved(1, someOff)
        << 1;
    // Clicking entry 28 sets 28 and 29 together, as they share a switch. Entries 24 to 27 are
    // absent in layout 0 and keep 1101.
    QTest::newRow("DAW solo: both DAW entries on, every present input off; release restores")
        << 0 << 2 << QList<int>{} << normal().setOn(2, someOff) << Gestures{soloClick(28)}
        << normal()
               .setOn(2, "00000000 00000000 00000000 1101 11")
               .setSolo(2, "00000000 00000000 00000000 0000 11")
               .setSaved(2, someOff)
        << 1;
    QTest::newRow("DAW solo released")
        << 0 << 2 << QList<int>{} << normal().setOn(2, someOff)
        << Gestures{soloClick(28), soloClick(28)} << normal().setOn(2, someOff) << 0;

    // --- linked pairs ---
    QTest::newRow("a linked solo leaves its partner sounding")
        << 0 << 0 << QList<int>{2} << normal() << Gestures{soloClick(2)}
        << normal()
               .setOn(0, "00110000 00000000 00000000 1111 00")
               .setSolo(0, "00100000 00000000 00000000 0000 00")
               .setSaved(0, allOn)
        << 1;
    // Compare the row before: there partner 3 was on and stayed on. Here it was off, and being
    // linked to a soloed channel must not switch it on.
    QTest::newRow("a linked solo leaves a muted partner muted")
        << 0 << 0 << QList<int>{2} << normal().setOn(0, "11101111 11111111 11111111 1111 11")
        << Gestures{soloClick(2)}
        << normal()
               .setOn(0, "00100000 00000000 00000000 1111 00")
               .setSolo(0, "00100000 00000000 00000000 0000 00")
               .setSaved(0, "11101111 11111111 11111111 1111 11")
        << 1;
    // The link is stored on the even channel, 16, but the click is on 17. The partner has to be
    // found from either half of the pair.
    QTest::newRow("soloing the right channel of a linked pair leaves the left sounding")
        << 0 << 0 << QList<int>{16} << normal() << Gestures{soloClick(17)}
        << normal()
               .setOn(0, "00000000 00000000 11000000 1111 00")
               .setSolo(0, "00000000 00000000 01000000 0000 00")
               .setSaved(0, allOn)
        << 1;
    QTest::newRow("releasing the only solo of a linked channel restores the mix")
        << 0 << 0 << QList<int>{2} << normal().setOn(0, someOff)
        << Gestures{soloClick(2), soloClick(2)} << normal().setOn(0, someOff) << 0;
    // Entry 3 starts off and is switched on by its own solo. After 2 is released, 3 is still
    // soloed and 2 stays on as its partner, so both read 1 although only one solo switch is left.
    QTest::newRow("a linked pair soloed on both halves: releasing one keeps both sounding")
        << 0 << 0 << QList<int>{2} << normal().setOn(0, someOff)
        << Gestures{soloClick(2), soloClick(3), soloClick(2)}
        << normal()
               .setOn(0, "00110000 00000000 00000000 1101 00")
               .setSolo(0, "00010000 00000000 00000000 0000 00")
               .setSaved(0, someOff)
        << 0;
    QTest::newRow("a linked pair soloed on both halves: releasing both restores the mix")
        << 0 << 0 << QList<int>{2} << normal().setOn(0, someOff)
        << Gestures{soloClick(2), soloClick(3), soloClick(2), soloClick(3)}
        << normal().setOn(0, someOff) << 0;
    // The second solo switches off what is not soloed, and entry 3 has no solo of its own. It must
    // still be spared, because it is the partner of 2: the result is 2, 3 and 5 on.
    QTest::newRow("another solo keeps the partner of a soloed linked channel sounding")
        << 0 << 0 << QList<int>{2} << normal() << Gestures{soloClick(2), soloClick(5)}
        << normal()
               .setOn(0, "00110100 00000000 00000000 1111 00")
               .setSolo(0, "00100100 00000000 00000000 0000 00")
               .setSaved(0, allOn)
        << 1;
    // Entry 3 sounds without being soloed, so muting it releases no solo. Only its on switch goes
    // to 0; the solo on 2 and the saved 1 for entry 3 remain.
    QTest::newRow("muting the sounding partner of a soloed linked channel keeps solo mode")
        << 0 << 0 << QList<int>{2} << normal() << Gestures{soloClick(2), muteClick(3)}
        << normal()
               .setOn(0, "00100000 00000000 00000000 1111 00")
               .setSolo(0, "00100000 00000000 00000000 0000 00")
               .setSaved(0, allOn)
        << 1;

    // --- mute in solo mode ---
    QTest::newRow("unmuting a channel in solo mode solos it")
        << 0 << 0 << QList<int>{} << normal().setOn(0, someOff)
        << Gestures{soloClick(3), muteClick(6)}
        << normal()
               .setOn(0, "00010010 00000000 00000000 1101 00")
               .setSolo(0, "00010010 00000000 00000000 0000 00")
               .setSaved(0, someOff)
        << 0;
    // Muting entry 3 removes the last solo, so the other entries return to their saved states, but
    // 3 was saved as 1 and must not return to it. The resync at the end proves this: a saved state
    // left behind would be applied then and switch 3 on again.
    QTest::newRow("muting the last soloed channel restores the others; it stays off")
        << 0 << 0 << QList<int>{} << normal().setOn(0, "11111011 11111111 11111111 1101 11")
        << Gestures{soloClick(3), muteClick(3), resync(true, false)}
        << normal().setOn(0, "11101011 11111111 11111111 1101 11") << 1;
    // Entry 4 keeps solo mode going, so nothing is restored. Entry 3 loses both its solo and its
    // on switch, and the saved pattern is untouched.
    QTest::newRow("muting one of two soloed channels releases only its solo")
        << 0 << 0 << QList<int>{} << normal() << Gestures{soloClick(3), soloClick(4), muteClick(3)}
        << normal()
               .setOn(0, "00001000 00000000 00000000 1111 00")
               .setSolo(0, "00001000 00000000 00000000 0000 00")
               .setSaved(0, allOn)
        << 1;

    // --- Alt: all four mixes ---
    const MixerState perMix = normal()
                                  .setOn(0, "10111111 11111111 11111111 1111 11")
                                  .setOn(2, "11111111 10111111 11111111 1111 11")
                                  .setOn(3, "11111111 11111111 11111111 1111 00");
    // The switches are the same in the four mixes, but each one saves its own starting pattern. A
    // single saved pattern used for all four would be caught by the release row below.
    const MixerState fourSolo = normal()
                                    .setOn(0, "00001000 00000000 00000000 1111 00")
                                    .setOn(1, "00001000 00000000 00000000 1111 00")
                                    .setOn(2, "00001000 00000000 00000000 1111 00")
                                    .setOn(3, "00001000 00000000 00000000 1111 00")
                                    .setSolo(0, "00001000 00000000 00000000 0000 00")
                                    .setSolo(1, "00001000 00000000 00000000 0000 00")
                                    .setSolo(2, "00001000 00000000 00000000 0000 00")
                                    .setSolo(3, "00001000 00000000 00000000 0000 00")
                                    .setSaved(0, perMix.on[0])
                                    .setSaved(1, perMix.on[1])
                                    .setSaved(2, perMix.on[2])
                                    .setSaved(3, perMix.on[3]);
    // The clicked button writes only its own switch in mix 1. The solos in the other three mixes
    // have to come from the logic.
    QTest::newRow("Alt-solo solos the channel in all four mixes")
        << 0 << 1 << QList<int>{} << perMix << Gestures{soloClick(4, kAlt)} << fourSolo << 1;
    // Qt adds KeypadModifier for keys on the numeric keypad. It does not stand for a held key, so
    // it must not turn the Alt gesture into a plain click.
    QTest::newRow("Alt with the keypad flag is still Alt alone")
        << 0 << 1 << QList<int>{} << perMix << Gestures{soloClick(4, kAlt | Qt::KeypadModifier)}
        << fourSolo << 1;
    // Each mix gets back its own pattern: entry 1 off in mix 0, entry 9 off in mix 2 and the DAW
    // pair off in mix 3.
    QTest::newRow("Alt-solo again releases it in all four mixes")
        << 0 << 1 << QList<int>{} << perMix << Gestures{soloClick(4, kAlt), soloClick(4, kAlt)}
        << perMix << 0;
    QTest::newRow("Alt-mute mutes the channel in all four mixes")
        << 0 << 3 << QList<int>{} << normal() << Gestures{muteClick(4, kAlt)}
        << normal()
               .setOn(0, "11110111 11111111 11111111 1111 11")
               .setOn(1, "11110111 11111111 11111111 1111 11")
               .setOn(2, "11110111 11111111 11111111 1111 11")
               .setOn(3, "11110111 11111111 11111111 1111 11")
        << 1;
    // In mix 1 entry 5 is already off because of the solo on 3. The mute must not end that solo
    // mode or rewrite what was saved, so mix 1 still holds 1 for entry 5, while the other three
    // mixes show it off.
    QTest::newRow("Alt-mute leaves another mix's solo mode alone")
        << 0 << 0 << QList<int>{} << normal()
        << Gestures{selectMix(1), soloClick(3), selectMix(0), muteClick(5, kAlt)}
        << normal()
               .setOn(0, "11111011 11111111 11111111 1111 11")
               .setOn(1, "00010000 00000000 00000000 1111 00")
               .setOn(2, "11111011 11111111 11111111 1111 11")
               .setOn(3, "11111011 11111111 11111111 1111 11")
               .setSolo(1, "00010000 00000000 00000000 0000 00")
               .setSaved(1, allOn)
        << 1;

    // --- Ctrl+Alt: release every solo ---
    QTest::newRow("Ctrl+Alt releases every solo of every mix and unchecks the button")
        << 0 << 0 << QList<int>{} << normal().setOn(0, someOff)
        << Gestures{soloClick(3), soloClick(10, kAlt), selectMix(2), soloClick(7, kCtrlAlt)}
        << normal().setOn(0, someOff) << 0;

    // --- Shift+Ctrl: every channel of the selected mix ---
    QTest::newRow("Shift+Ctrl solo solos every channel and saves the mix")
        << 0 << 0 << QList<int>{} << normal().setOn(0, someOff)
        << Gestures{soloClick(0, kShiftCtrl)}
        << normal()
               .setOn(0, allOn)
               .setSolo(0, "11111111 11111111 11111111 1111 11")
               .setSaved(0, someOff)
        << 1;
    // The Shift+Ctrl gesture also reaches the absent entries 24 to 27, unlike a plain solo, which
    // leaves them alone. The second click finds its solo switch at 1, so it counts as a release of
    // the whole mix and someOff returns, entry 26 included.
    QTest::newRow("Shift+Ctrl solo again releases them all and restores")
        << 0 << 0 << QList<int>{} << normal().setOn(0, someOff)
        << Gestures{soloClick(0, kShiftCtrl), soloClick(0, kShiftCtrl)}
        << normal().setOn(0, someOff) << 0;
    // Entry 3 is on when clicked, so this is a mute. The solo ends without a restore: every entry
    // is off and the saved states are gone, so no later release can bring the old mix back.
    QTest::newRow("Shift+Ctrl mute switches every channel off, releases solos, forgets")
        << 0 << 0 << QList<int>{} << normal() << Gestures{soloClick(3), muteClick(3, kShiftCtrl)}
        << normal().setOn(0, allOff) << 1;
    // In solo mode entry 6 is off, so its mute button starts checked and the click unchecks it.
    // That makes it an unmute, which in solo mode means soloing, here for the whole mix. The saved
    // pattern stays the one from before the first solo.
    QTest::newRow("Shift+Ctrl unmute in solo mode solos every channel")
        << 0 << 0 << QList<int>{} << normal().setOn(0, someOff)
        << Gestures{soloClick(3), muteClick(6, kShiftCtrl)}
        << normal()
               .setOn(0, allOn)
               .setSolo(0, "11111111 11111111 11111111 1111 11")
               .setSaved(0, someOff)
        << 0;
    // Without any solo the same gesture only sets on switches. Entry 26 and the DAW pair, both off
    // at the start, come on as well, and nothing is soloed or saved.
    QTest::newRow("Shift+Ctrl unmute in normal mode switches every channel on")
        << 0 << 0 << QList<int>{} << normal().setOn(0, "11111011 11111111 11111111 1101 00")
        << Gestures{muteClick(5, kShiftCtrl)} << normal() << 0;

    // --- combinations that are not gestures act as a plain click ---
    const MixerState soloThreeInMix1 = normal()
                                           .setOn(1, "00010000 00000000 00000000 1111 00")
                                           .setSolo(1, "00010000 00000000 00000000 0000 00")
                                           .setSaved(1, allOn);
    // The modifiers have to match a gesture exactly. Testing only for the Alt bit would solo entry
    // 3 in four mixes here, but the expected state changes mix 1 alone.
    QTest::newRow("Shift+Alt solo is a plain solo")
        << 0 << 1 << QList<int>{} << normal()
        << Gestures{soloClick(3, Qt::ShiftModifier | Qt::AltModifier)} << soloThreeInMix1 << 1;
    QTest::newRow("Ctrl+Shift+Alt solo is a plain solo")
        << 0 << 1 << QList<int>{} << normal() << Gestures{soloClick(3, kShiftCtrl | kAlt)}
        << soloThreeInMix1 << 1;
    QTest::newRow("Meta+Alt solo is a plain solo")
        << 0 << 1 << QList<int>{} << normal() << Gestures{soloClick(3, kAlt | Qt::MetaModifier)}
        << soloThreeInMix1 << 1;
    QTest::newRow("Ctrl alone solo is a plain solo")
        << 0 << 1 << QList<int>{} << normal() << Gestures{soloClick(3, Qt::ControlModifier)}
        << soloThreeInMix1 << 1;
    QTest::newRow("Shift+Alt mute is a plain mute")
        << 0 << 1 << QList<int>{} << normal()
        << Gestures{muteClick(3, Qt::ShiftModifier | Qt::AltModifier)}
        << normal().setOn(1, "11101111 11111111 11111111 1111 11") << 1;
    // Ctrl+Alt is a gesture on solo buttons only. On a mute button it must act as a plain click
    // and leave other solos and mixes alone.
    QTest::newRow("Ctrl+Alt mute is a plain mute")
        << 0 << 1 << QList<int>{} << normal() << Gestures{muteClick(3, kCtrlAlt)}
        << normal().setOn(1, "11101111 11111111 11111111 1111 11") << 1;

    // --- layouts: absent entries are saved but not switched ---
    QTest::newRow("layout 3: a solo leaves the absent ADAT channels alone")
        << 3 << 0 << QList<int>{} << normal().setOn(0, "11111111 11011111 11111111 1111 11")
        << Gestures{soloClick(25)}
        << normal()
               .setOn(0, "00000000 11011111 11111111 0100 00")
               .setSolo(0, "00000000 00000000 00000000 0100 00")
               .setSaved(0, "11111111 11011111 11111111 1111 11")
        << 1;
    // Entries 12 to 15, 20 to 23 and 24 to 27 are absent here and keep their 1s. They are still
    // part of the saved pattern, which covers all 30 entries.
    QTest::newRow("layout 4: present are 0-11 and 16-19")
        << 4 << 0 << QList<int>{} << normal() << Gestures{soloClick(17)}
        << normal()
               .setOn(0, "00000000 00001111 01001111 1111 00")
               .setSolo(0, "00000000 00000000 01000000 0000 00")
               .setSaved(0, allOn)
        << 1;
    // Layout 3 brings in entries 24 to 27, which still read 1101 from before and must now be
    // silenced. The resync after the layout change runs with noSave true, so someOff is kept and
    // not overwritten by the silenced mix.
    QTest::newRow("layout change in solo mode: the newly present entries follow the solo")
        << 0 << 0 << QList<int>{} << normal().setOn(0, someOff)
        << Gestures{soloClick(3), setLayout(3)}
        << normal()
               .setOn(0, "00010000 00000000 00000000 0000 00")
               .setSolo(0, "00010000 00000000 00000000 0000 00")
               .setSaved(0, someOff)
        << 1;
    // The release happens in layout 3, where entries 8 to 23 are absent. They were switched off by
    // the solo in layout 0, so restoring has to cover absent entries too, or they would stay off
    // when shown again.
    QTest::newRow("layout change in solo mode: releasing restores absent entries too")
        << 0 << 0 << QList<int>{} << normal().setOn(0, someOff)
        << Gestures{soloClick(3), setLayout(3), soloClick(3)} << normal().setOn(0, someOff) << 0;
    // Entry 12 (ADAT A5) is shown at 48 kHz (layout 0) but not at 96 kHz
    // (layout 4); its solo switch stays set on the device meanwhile.
    QTest::newRow("a mute made while the only solo is hidden stays after its release")
        << 0 << 0 << QList<int>{} << normal().setOn(0, someOff)
        << Gestures{soloClick(12), setLayout(4), muteClick(1), setLayout(0), soloClick(12)}
        << normal().setOn(0, "10101011 11111111 11111111 1101 11") << 0;
    // Counterpart to the row above, without the mute in between. Going to layout 4 and back must
    // not disturb the mix to be restored, and the last click finds the solo switch of 12 still
    // set, so it is a release.
    QTest::newRow("a hidden solo shown again and released restores every entry")
        << 0 << 0 << QList<int>{} << normal().setOn(0, someOff)
        << Gestures{soloClick(12), setLayout(4), setLayout(0), soloClick(12)}
        << normal().setOn(0, someOff) << 0;

    // --- resync ---
    const MixerState sceneInSolo = normal()
                                       .setOn(0, "00011000 00000000 00000000 1111 00")
                                       .setSolo(0, "00010000 00000000 00000000 0000 00")
                                       .setOn(1, "11111110 11111111 11111111 1111 11")
                                       .setSaved(0, someOff);
    // The start state gives mix 2 a saved pattern, but the recalled matrix has none, so it must
    // vanish: a matrix replaces all four mixes. The scene has entry 4 on beside the soloed 3, and
    // the recall switches it off.
    QTest::newRow("recall with a matrix: the matrix is kept, the solos re-derived")
        << 0 << 0 << QList<int>{} << normal().setSaved(2, allOn)
        << Gestures{recall(sceneInSolo, true)}
        << normal()
               .setOn(0, "00010000 00000000 00000000 1111 00")
               .setSolo(0, "00010000 00000000 00000000 0000 00")
               .setOn(1, "11111110 11111111 11111111 1111 11")
               .setSaved(0, someOff)
        << -1;
    // What returns is the matrix pattern, not the scene's on switches: entry 4 is on again, and
    // the absent 26 goes from 1 to its saved 0. Mix 1 has no solo and keeps entry 7 off.
    QTest::newRow("recall with a matrix: releasing the solo restores the matrix")
        << 0 << 0 << QList<int>{} << normal() << Gestures{recall(sceneInSolo, true), soloClick(3)}
        << normal().setOn(0, someOff).setOn(1, "11111110 11111111 11111111 1111 11") << 0;
    // The saved pattern is the scene as it was written, with entries 3 and 4 on. Saving therefore
    // has to come before the solo switches 4 off.
    QTest::newRow("recall without a matrix saves what the device holds")
        << 0 << 0 << QList<int>{} << normal() << Gestures{recall(sceneInSolo, false)}
        << normal()
               .setOn(0, "00010000 00000000 00000000 1111 00")
               .setSolo(0, "00010000 00000000 00000000 0000 00")
               .setOn(1, "11111110 11111111 11111111 1111 11")
               .setSaved(0, sceneInSolo.on[0])
        << -1;
    // Entry 5 is the partner of the soloed 4. Its saved state is 0 but its switch is 1 at the
    // start, and it must still be on afterwards, while the other present entries go off.
    QTest::newRow("resync switches the soloed on and keeps a linked partner sounding")
        << 0 << 0 << QList<int>{4}
        << normal().setSolo(0, "00001000 00000000 00000000 0000 00").setSaved(0, someOff)
        << Gestures{resync(true, true)}
        << normal()
               .setOn(0, "00001100 00000000 00000000 1111 00")
               .setSolo(0, "00001000 00000000 00000000 0000 00")
               .setSaved(0, someOff)
        << -1;
    // The device reports a solo on 3 but there are no saved states to go with it. Even with noSave
    // true, the release must lead back to someOff and not leave the silenced mix behind.
    QTest::newRow("a solo that a re-initialisation finds unsaved: its release restores the mix")
        << 0 << 0 << QList<int>{}
        << normal().setOn(0, someOff).setSolo(0, "00010000 00000000 00000000 0000 00")
        << Gestures{resync(true, true), soloClick(3)} << normal().setOn(0, someOff) << 0;
    // The device has everything on while someOff is saved and no solo is left. The saved pattern
    // wins, including the 0 for the absent entry 26, and is then cleared so that it cannot be
    // applied twice.
    QTest::newRow("resync without solos applies the saved states and forgets them")
        << 0 << 0 << QList<int>{} << normal().setSaved(0, someOff) << Gestures{resync(true, false)}
        << normal().setOn(0, someOff) << -1;
    // Opposite of the row above. With noSave false the device wins: mix 0 keeps someOff, and the
    // all-off pattern saved for mix 1 is dropped without ever being applied, so mix 1 stays on.
    QTest::newRow("resync with saving and no solos keeps the device as it is")
        << 0 << 0 << QList<int>{} << normal().setOn(0, someOff).setSaved(1, allOff)
        << Gestures{resync(false, false)} << normal().setOn(0, someOff) << -1;
}

void TstMuteSolo::gestures()
{
    QFETCH(int, layout);
    QFETCH(int, mix);
    QFETCH(QList<int>, links);
    QFETCH(MixerState, start);
    QFETCH(Gestures, gestures);
    QFETCH(MixerState, expected);
    QFETCH(int, buttonChecked);

    applyLayout(layout);
    if (mix != 0)
        m_setup->setOutputChannel(mix);
    QCOMPARE(m_setup->outputChannel(), mix);
    // A link is stored once per pair, under its even channel. Links are set before the first
    // gesture because they decide which partner stays on when a solo is made.
    for (int even : links)
        write(ParamId::kStereoLink, MixerParamMap::linkParamChannel(even), 1);
    writeSwitches(start);
    // Loaded even when every saved state is a dash; the block is then all 0xff. A failure here
    // means the block size no longer fits kSavedBytes.
    QVERIFY(muteSolo()->loadSavedMutes(matrixBytes(start)));

    // Stops at the first gesture with a failed check, so that the comparison below does not add
    // misleading messages from a half-finished sequence.
    for (const Gesture &gesture : gestures) {
        run(gesture);
        if (QTest::currentTestFailed())
            return;
    }

    const MixerState actual = readState();
    for (int m = 0; m < kMixes; ++m) {
        const QByteArray where = "mix " + QByteArray::number(m);
        // Both patterns are printed in full, so a failure shows at once which entries differ. The
        // temporary strings live until the end of the statement, which keeps the pointer from
        // constData() valid.
        QVERIFY2(actual.on[m] == expected.on[m],
                 (where + " on:    " + actual.on[m].toLatin1() + " expected "
                  + expected.on[m].toLatin1())
                     .constData());
        QVERIFY2(actual.solo[m] == expected.solo[m],
                 (where + " solo:  " + actual.solo[m].toLatin1() + " expected "
                  + expected.solo[m].toLatin1())
                     .constData());
        QVERIFY2(actual.saved[m] == expected.saved[m],
                 (where + " saved: " + actual.saved[m].toLatin1() + " expected "
                  + expected.saved[m].toLatin1())
                     .constData());
    }
    if (buttonChecked >= 0)
        QCOMPARE(m_lastButtonChecked, buttonChecked != 0);
}

void TstMuteSolo::silencedBySolo_data()
{
    QTest::addColumn<QList<int>>("links"); // even channels of linked pairs
    QTest::addColumn<MixerState>("start");
    QTest::addColumn<Gestures>("gestures");
    // A 1 means that the entry would sound if no solo were active. Entries muted by the user,
    // absent entries and soloed entries all give 0.
    QTest::addColumn<QString>("silenced"); // mix 1, layout 0: '1' = off only because of a solo

    const QString none = pattern("00000000 00000000 00000000 0000 00");
    QTest::newRow("no solo: nothing is silenced by one")
        << QList<int>{} << normal() << Gestures{} << none;
    QTest::newRow("muted without a solo is the user's mute")
        << QList<int>{} << normal() << Gestures{muteClick(0)} << none;
    QTest::newRow("a solo silences every other present entry, not itself")
        << QList<int>{} << normal() << Gestures{soloClick(3)}
        << pattern("11101111 11111111 11111111 0000 11");
    // Entry 0 is off before the solo, so the solo is not what keeps it silent. It gives 0, while
    // entry 1, which was on, gives 1. The on switches alone could not tell the two apart, since
    // both read 0.
    QTest::newRow("muted before the solo stays the user's mute")
        << QList<int>{} << normal() << Gestures{muteClick(0), soloClick(3)}
        << pattern("01101111 11111111 11111111 0000 11");
    // Entry 2 is the partner of 3 and stays on, so neither of the pair is marked and the pattern
    // starts with 1100.
    QTest::newRow("the linked partner of a soloed entry sounds")
        << QList<int>{2} << normal() << Gestures{soloClick(3)}
        << pattern("11001111 11111111 11111111 0000 11");
    QTest::newRow("two solos: neither is silenced")
        << QList<int>{} << normal() << Gestures{soloClick(3), soloClick(9)}
        << pattern("11101111 10111111 11111111 0000 11");
    QTest::newRow("releasing the only solo ends it")
        << QList<int>{} << normal() << Gestures{soloClick(3), soloClick(3)} << none;
    // Muting the soloed entry restores the others and leaves 3 off. That is now a mute by the
    // user, so 3 is not marked either.
    QTest::newRow("muting the only soloed entry ends the solo mode")
        << QList<int>{} << normal() << Gestures{soloClick(3), muteClick(3)} << none;
    // The solo is made in mix 1, while the test asks about mix 0. Selecting mix 0 again does not
    // carry the solo over.
    QTest::newRow("a solo in another mix silences nothing here")
        << QList<int>{} << normal() << Gestures{selectMix(1), soloClick(3), selectMix(0)} << none;
}

void TstMuteSolo::silencedBySolo()
{
    QFETCH(QList<int>, links);
    QFETCH(MixerState, start);
    QFETCH(Gestures, gestures);
    QFETCH(QString, silenced);

    applyLayout(0);
    for (int even : links)
        write(ParamId::kStereoLink, MixerParamMap::linkParamChannel(even), 1);
    // No saved states are loaded here. The SetupData is new for each row, so whatever is saved
    // comes from the gestures.
    writeSwitches(start);
    for (const Gesture &gesture : gestures) {
        run(gesture);
        if (QTest::currentTestFailed())
            return;
    }
    QString actual;
    // The entry comes first and the mix second, the reverse of savedState().
    for (int entry = 0; entry < kEntries; ++entry)
        actual += muteSolo()->silencedBySolo(entry, 0) ? QLatin1Char('1') : QLatin1Char('0');
    QCOMPARE(actual, silenced);
}

void TstMuteSolo::presentEntries_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QString>("present");

    // Entries 0 to 7 and the DAW pair are present in all eight layouts. Digital mode 1 replaces 16
    // to 23 with 26 and 27, mode 2 replaces 8 to 15 with 24 and 25, and mode 3 does both. Layouts
    // 4 to 7 repeat this with only the first four of each group of eight, so 3 and 7 come out the
    // same.
    QTest::newRow("0") << 0 << pattern("11111111 11111111 11111111 0000 11");
    QTest::newRow("1") << 1 << pattern("11111111 11111111 00000000 0011 11");
    QTest::newRow("2") << 2 << pattern("11111111 00000000 11111111 1100 11");
    QTest::newRow("3") << 3 << pattern("11111111 00000000 00000000 1111 11");
    QTest::newRow("4") << 4 << pattern("11111111 11110000 11110000 0000 11");
    QTest::newRow("5") << 5 << pattern("11111111 11110000 00000000 0011 11");
    QTest::newRow("6") << 6 << pattern("11111111 00000000 11110000 1100 11");
    QTest::newRow("7") << 7 << pattern("11111111 00000000 00000000 1111 11");
}

void TstMuteSolo::presentEntries()
{
    QFETCH(int, layout);
    QFETCH(QString, present);

    applyLayout(layout);
    QString actual;
    for (int entry = 0; entry < kEntries; ++entry)
        actual += muteSolo()->isPresent(entry) ? QLatin1Char('1') : QLatin1Char('0');
    QCOMPARE(actual, present);
    // The numbers just outside the range, -1 and 30, must give false and not be used as an index.
    QVERIFY(!muteSolo()->isPresent(-1));
    QVERIFY(!muteSolo()->isPresent(kEntries));
}

void TstMuteSolo::savedMutesBytes_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("state");

    // 255 is the only byte with a special meaning. 254 and 128 are there to show that bytes are
    // read as unsigned: with a signed char, 128 would come back as -128.
    QTest::newRow("255 is no state") << 255 << int(MuteSolo::kNoState);
    QTest::newRow("254 stays 254") << 254 << 254;
    QTest::newRow("0 stays 0") << 0 << 0;
    QTest::newRow("1 stays 1") << 1 << 1;
    QTest::newRow("128 stays 128") << 128 << 128;
}

void TstMuteSolo::savedMutesBytes()
{
    QFETCH(int, byte);
    QFETCH(int, state);

    // The byte at mix 2, entry 17; everything else 1.
    const int at = 2 * kEntries + 17;
    QByteArray block(MuteSolo::kSavedBytes, char(1));
    // The neighbours are checked as well: entry 16 of the same mix would reveal an offset by one,
    // and entry 17 of mix 1 a wrong mix stride.
    block[at] = char(byte);
    QVERIFY(muteSolo()->loadSavedMutes(block));

    QCOMPARE(muteSolo()->savedState(2, 17), state);
    QCOMPARE(muteSolo()->savedState(2, 16), 1);
    QCOMPARE(muteSolo()->savedState(1, 17), 1);
    // The byte form gives the same block back.
    QCOMPARE(muteSolo()->savedMutesBytes(), block);
}

void TstMuteSolo::wrongBlockSizeIsRefused_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("empty") << 0;
    // With 120 bytes as the right size, these two rows try 119 and 121.
    QTest::newRow("one short") << MuteSolo::kSavedBytes - 1;
    QTest::newRow("one long") << MuteSolo::kSavedBytes + 1;
}

void TstMuteSolo::wrongBlockSizeIsRefused()
{
    QFETCH(int, size);

    QByteArray good(MuteSolo::kSavedBytes, char(0));
    // One byte differs from the rest, and the refused block is filled with 0xfe, which occurs
    // nowhere in the good one. A block copied in part before being refused would therefore show in
    // the final comparison.
    good[5] = char(1);
    QVERIFY(muteSolo()->loadSavedMutes(good));
    QVERIFY(!muteSolo()->loadSavedMutes(QByteArray(size, char(0xfe))));
    QCOMPARE(muteSolo()->savedMutesBytes(), good);
}

void TstMuteSolo::appendAndCopySavedMutes()
{
    // Mixes 1 to 3 start without any state, so the copy into mix 3 is visible and mix 1 can prove
    // that nothing else was touched.
    QByteArray block(MuteSolo::kSavedBytes, char(0xff));
    for (int entry = 0; entry < kEntries; ++entry)
        block[entry] = char(entry % 2); // mix 0: 0, 1, 0, 1, ...
    QVERIFY(muteSolo()->loadSavedMutes(block));

    // The existing content must survive: the 120 bytes go behind the four of "head".
    QByteArray bytes("head");
    muteSolo()->appendSavedMutes(bytes);
    QCOMPARE(bytes, QByteArray("head") + block);

    // The source comes first and the target second. The alternating pattern makes a shift by one
    // entry visible, and the loop also checks that the source keeps its values.
    muteSolo()->copySavedMutes(0, 3);
    for (int entry = 0; entry < kEntries; ++entry) {
        QCOMPARE(muteSolo()->savedState(3, entry), entry % 2);
        QCOMPARE(muteSolo()->savedState(0, entry), entry % 2);
        QCOMPARE(muteSolo()->savedState(1, entry), int(MuteSolo::kNoState));
    }
    // A mix outside 0..3 changes nothing.
    const QByteArray before = muteSolo()->savedMutesBytes();
    // One call has a bad target and the other a bad source, so both arguments are covered.
    // Comparing the whole block shows that no valid mix was written by mistake.
    muteSolo()->copySavedMutes(0, 4);
    muteSolo()->copySavedMutes(-1, 1);
    QCOMPARE(muteSolo()->savedMutesBytes(), before);
}

void TstMuteSolo::withoutDriverNothingHappens()
{
    // Without a driver component SetupData creates no managers; a MuteSolo
    // given such a setup state reads and writes nothing.
    SetupData setup([]() -> kxdriver::IDriverUnknown * { return nullptr; });
    QVERIFY(!setup.memoryApi());
    QVERIFY(!setup.muteSolo());

    // Built by hand because the setup has no MuteSolo of its own. The reader reports Alt, so the
    // clicks ask for all four mixes, and the calls pass a null button and a forced resync with
    // saving. None of them may rely on a device being there.
    MuteSolo logic(&setup);
    logic.setModifierReader([] { return Qt::KeyboardModifiers(Qt::AltModifier); });
    logic.solo(3, true, nullptr);
    logic.mute(3, 0);
    logic.resync(false, true);
    QCOMPARE(logic.soloCount(0), 0);
    // All bytes at 0xff means that no state was saved for any entry, even though resync() was
    // asked to save.
    QCOMPARE(logic.savedMutesBytes(), QByteArray(MuteSolo::kSavedBytes, char(0xff)));
}

// The strips' solo buttons: a Ctrl+Alt click on an unlit solo clears every
// solo of every mix, and the clicked button must end unlit and write 0, or it
// would solo its channel again straight after the clear.
void TstMuteSolo::ctrlAltClickOnTheRealSoloButtonClearsEverySolo()
{
    QWidget panel;
    // Builds a button as a strip would: bound to the solo switch in mix 0 and connected to the
    // logic. The panel is the parent and deletes the buttons with itself. Here the entry number
    // serves directly as the parameter channel.
    auto soloButton = [&](int entry) {
        auto *button = new SimpleToggleButtonController(&panel, QPoint(0, 30 * entry),
                                                        QStringLiteral(":/images/kx_btn_solo.png"));
        button->bindParameter(ParamId::kInputSoloBase, quint16(entry), m_api);
        QObject::connect(
            button, &ToggleButtonController::toggled, muteSolo(),
            [this, entry, button](bool checked) { muteSolo()->solo(entry, checked, button); });
        return button;
    };
    SimpleToggleButtonController *first = soloButton(0);
    SimpleToggleButtonController *third = soloButton(2);
    panel.show();
    // The panel has to be on screen before mouse events are sent to its buttons.
    QVERIFY(QTest::qWaitForWindowExposed(&panel));

    QTest::mouseClick(first, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // Polls until the value arrives, so the check does not depend on when exactly the button
    // writes.
    QTRY_COMPARE(read(ParamId::kInputSoloBase, 0), 1);
    QCOMPARE(read(ParamId::kInputOnBase, 1), 0); // solo mode muted the others

    {
        // The logic takes its modifiers from KeyboardState and not from the mouse event, so the
        // override is needed in addition to the modifiers passed to mouseClick. The braces end it
        // right after the click.
        const KeyboardState::Scoped ctrlAlt(kCtrlAlt);
        QTest::mouseClick(third, Qt::LeftButton, kCtrlAlt, QPoint(5, 5));
    }
    // The click turned this button on first. It must be off again by the time mouseClick returns,
    // otherwise its own write would have put a 1 on the device.
    QVERIFY(!third->isChecked());
    // Checks the four mixes on all 28 input channels: no solo is left, and every on switch is back
    // at 1, the state before the first click.
    for (int mix = 0; mix < 4; ++mix) {
        for (int ch = 0; ch < 28; ++ch) {
            QCOMPARE(read(quint16(ParamId::kInputSoloBase + mix), quint16(ch)), 0);
            QCOMPARE(read(quint16(ParamId::kInputOnBase + mix), quint16(ch)), 1);
        }
    }
    // This button was not clicked the second time. It has to follow the change on the device,
    // which may take a moment, so the check polls.
    QTRY_VERIFY(!first->isChecked());
}

// Starts a full QApplication, which the panel and its buttons need. The moc include is required
// because classes with Q_OBJECT are defined in this source file.
QTEST_MAIN(TstMuteSolo)
#include "tst_mutesolo.moc"
