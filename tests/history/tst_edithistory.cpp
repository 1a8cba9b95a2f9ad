// The undo history against the in-process device and a real SetupData, without widgets: what
// makes one step (a drag, a burst, a solo with the mutes it switched, a recall), that undo and
// redo write the recorded values whatever happened in between, the bound, the lock, the labels
// and the scene memory.

#include "InProcessDevice.h"
#include "RecordingDevice.h"
#include "ScriptedFileUi.h"

#include "ParamTable.h"
#include "device/EffectParamIds.h"
#include "device/IMemoryApi.h"
#include "device/MuteSolo.h"
#include "device/SetupData.h"
#include "history/EditHistory.h"
#include "history/HistoryGroup.h"
#include "mixer/MixerParamMap.h"
#include "mixer/ParamId.h"
#include "scenes/SceneMemory.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Mixes count from 0, so faderId(1) is the fader the labels call "Mix 2". perMixId turns the
// parameter's base id and the mix into the id of that mix's own parameter.
quint16 faderId(int mix)
{
    return MixerParamMap::perMixId(ParamId::kInputFaderBase, mix);
}

quint16 onId(int mix)
{
    return MixerParamMap::perMixId(ParamId::kInputOnBase, mix);
}

quint16 soloId(int mix)
{
    return MixerParamMap::perMixId(ParamId::kInputSoloBase, mix);
}

// The index counts the inputs from 0: ch(0) is ANLG 1 and ch(8) is ADAT A1 in the labels checked
// below.
quint16 ch(int index)
{
    return MixerParamMap::paramChannel(index);
}

// Every on switch of the inputs in one mix, '0' or '1' per channel index.
QString onSwitches(const InProcessDevice &device, int mix)
{
    QString text;
    // Character i of the text is the switch of ch(i), so a failed comparison shows which input
    // differs.
    for (int index = 0; index < MixerParamMap::kInputChannels; ++index)
        text += device.get(onId(mix), ch(index)) ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

// Every value a snapshot holds that a client may write, as "id/channel=value" lines.
QStringList mixerValues(const InProcessDevice &device)
{
    QStringList values;
    for (quint16 id = 0; id < kxdriver::kChStripFirstId; ++id) {
        // An id without a table entry gives null and is skipped, as are read-only parameters and
        // those outside the snapshot. What remains lets a test compare the whole mixer before a
        // recall and after its undo in one go.
        const kxvdev::ParamInfo *info = kxvdev::ParamTable::info(id);
        if (!info || info->readOnly || !info->inSnapshot)
            continue;
        for (quint16 channel = 0; channel < info->channels; ++channel)
            values.append(
                QStringLiteral("%1/%2=%3").arg(id).arg(channel).arg(device.get(id, channel)));
    }
    return values;
}

// Sets every plain mixer value to a value of its range derived from `seed`, as another
// program would (not through the editor). The layout, the selected mixes and the effect
// patches stay.
int scramble(const InProcessDevice &device, int seed)
{
    // Counts the values that differed before the write, so a caller can check that a second
    // scramble left enough for a recall to change.
    int changed = 0;
    for (quint16 id = 0; id < kxdriver::kChStripFirstId; ++id) {
        const kxvdev::ParamInfo *info = kxvdev::ParamTable::info(id);
        if (!info || info->readOnly || !info->inSnapshot || id == ParamId::kInsFxPatch
            || id == ParamId::kMonFxPatch || id == ParamId::kDigitalMode
            || id == ParamId::kDawSelectedMix || id == ParamId::kMasterSelectedMix)
            continue;
        for (quint16 channel = 0; channel < info->channels; ++channel) {
            // Both ends count, so a 0..1 switch has a span of 2, and the remainder keeps the value
            // within min..max. With a range of 0..127, seed 1, id 10 and channel 2 the sum is 7 +
            // 130 + 10 = 147 and the value 19. Seeds 1 and 2 give sums 7 apart, so their values
            // differ unless the span is 1 or 7.
            const int span = info->max - info->min + 1;
            const int value = info->min + (seed * 7 + id * 13 + channel * 5) % span;
            if (device.get(id, channel) != value)
                ++changed;
            device.set(id, channel, value);
        }
    }
    return changed;
}

} // namespace

// Tests write through the memory API of SetupData, which the history records, or straight on
// m_device, which plays another program and makes no step. Values are read back from m_device, so
// they show what really arrived there. Index 0 is the newest step in undoStep, undoLabel and
// undoTo, and undoTo(n) undoes n + 1 steps.
class TestEditHistory : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around every data row as well, so no steps or device values
    // pass from one row to the next.
    void init();
    void cleanup();

    void stepsOfWrites_data();
    void stepsOfWrites();
    void soloUndoBringsBackEveryOnSwitch_data();
    void soloUndoBringsBackEveryOnSwitch();
    void recallUndoesWithOneSnapshot();
    void recallUndoAfterOutsideChangesWritesTheValues();
    void outsideChangesAreNoStepsAndAreOverruled();
    void remoteWriteDuringADragIsItsOwnStep();
    void redoWritesTheValuesAfter();
    void newStepDropsTheRedoSteps();
    void keepsTheLatestSteps();
    void lockedUndoWritesNothing_data();
    void lockedUndoWritesNothing();
    void labels_data();
    void labels();
    void sceneMemoryOnlyForItsSteps();
    void openedSceneFileIsOneStep();
    void effectOffUndoneBringsBackUnitValues();
    void mixerDiffersFromTheSceneUntilUndone();

private:
    // One turn of the event loop: the writes of an ungrouped turn become a step.
    void turn() { QCoreApplication::processEvents(); }
    // An ungrouped write needs a turn() after it before a test may rely on the step counts.
    void write(quint16 id, quint16 channel, int value)
    {
        m_setup->memoryApi()->SetParam(id, channel, value, 0, 0, 1);
    }
    EditHistory *history() const { return m_setup->history(); }

    // The recorder is built on the device and the setup on the recorder's factory. So the calls
    // the setup makes can be read from the recorder, and their effect from the device.
    std::unique_ptr<InProcessDevice> m_device;
    std::unique_ptr<RecordingDevice> m_recorder;
    std::unique_ptr<SetupData> m_setup;
    // The time in milliseconds that the history gets from the clock set in init(). Tests move it
    // by hand, so whether two writes join into a burst does not depend on the speed of the
    // machine.
    qint64 m_now = 0;
};

void TestEditHistory::init()
{
    m_device = std::make_unique<InProcessDevice>();
    m_recorder = std::make_unique<RecordingDevice>(m_device->device());
    m_setup = std::make_unique<SetupData>(m_recorder->factory());
    // On failure QVERIFY returns from init() and Qt Test does not run the test, so a missing
    // history is reported here and setClock is not called on a null pointer.
    QVERIFY(history());
    m_now = 0;
    history()->setClock([this] { return m_now; });
}

// What uses another object goes first: the setup before the recorder its factory came from, the
// recorder before the device.
void TestEditHistory::cleanup()
{
    m_setup.reset();
    m_recorder.reset();
    m_device.reset();
}

// --- what makes a step ---------------------------------------------------------------------

void TestEditHistory::stepsOfWrites_data()
{
    QTest::addColumn<bool>("gesture"); // the writes between one press and its release
    QTest::addColumn<quint16>("id");   // of ANLG 3 in mix 1
    QTest::addColumn<int>("writes");   // each in its own turn of the event loop
    QTest::addColumn<int>("gapMs");    // between two writes
    QTest::addColumn<int>("steps");

    // Inside a gesture even gaps of 3000 ms stay one step. Without one, gaps of 40 ms join into a
    // burst and gaps of 1500 ms split it, and switch writes stay apart although just 100 ms lie
    // between them.
    QTest::newRow("a 200-event drag") << true << faderId(0) << 200 << 5 << 1;
    QTest::newRow("a slow drag") << true << faderId(0) << 20 << 3000 << 1;
    QTest::newRow("a wheel burst") << false << faderId(0) << 30 << 40 << 1;
    QTest::newRow("wheel turns with pauses") << false << faderId(0) << 3 << 1500 << 3;
    QTest::newRow("two quick mute presses") << false << onId(0) << 2 << 100 << 2;
}

void TestEditHistory::stepsOfWrites()
{
    QFETCH(bool, gesture);
    QFETCH(quint16, id);
    QFETCH(int, writes);
    QFETCH(int, gapMs);
    QFETCH(int, steps);

    const int start = m_device->get(id, ch(2));
    int last = start;
    if (gesture)
        history()->beginGesture();
    // Fader values run from 10 to 109 and start over, so the last write of the 200-event drag (i =
    // 199) sends 109. The switch is back at its start value after its two writes.
    for (int i = 0; i < writes; ++i) {
        // A fader moves down and up again; a switch toggles.
        last = id == onId(0) ? 1 - last : (i % 100) + 10;
        write(id, ch(2), last);
        m_now += gapMs;
        turn();
    }
    if (gesture)
        history()->endGesture();
    turn();

    QCOMPARE(history()->undoCount(), steps);
    const HistoryStep *newest = history()->undoStep(0);
    QVERIFY(newest);
    // However many writes went in, the step keeps one change for the parameter, with the last
    // value written as its "after": 39 for the wheel burst, whose last i is 29.
    QCOMPARE(newest->changes.size(), 1);
    QCOMPARE(newest->changes.first().after, last);
    // Undoing down to the oldest step has to end at the value from before the first write. For the
    // three wheel turns this is undoTo(2).
    QVERIFY(history()->undoTo(steps - 1));
    QCOMPARE(m_device->get(id, ch(2)), start);
}

void TestEditHistory::soloUndoBringsBackEveryOnSwitch_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("mixesSoloed");

    QTest::newRow("solo in the selected mix") << Qt::KeyboardModifiers() << 1;
    // With Alt the on switches of all four mixes must follow the solo, although the test itself
    // writes the button's switch in mix 0 alone.
    QTest::newRow("Alt: solo in all mixes") << Qt::KeyboardModifiers(Qt::AltModifier) << 4;
}

void TestEditHistory::soloUndoBringsBackEveryOnSwitch()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, mixesSoloed);
    MuteSolo *muteSolo = m_setup->muteSolo();
    QVERIFY(muteSolo);

    // ANLG 2 muted by hand in mix 1 first, a step of its own.
    m_device->set(onId(0), ch(1), 0);
    // Taken after ANLG 2 was muted, so mix 0 holds a 0 at index 1. An undo that merely switched
    // every input on would fail the comparison.
    std::array<QString, 4> before;
    for (int mix = 0; mix < 4; ++mix)
        before[mix] = onSwitches(*m_device, mix);
    // The mutes that MuteSolo saves are state beside the device values, so the undo has to bring
    // them back as well.
    const QByteArray savedBefore = muteSolo->savedMutesBytes();

    // The click on ANLG 4's SOLO: the logic first, then the button's own switch.
    muteSolo->setModifierReader([modifiers] { return modifiers; });
    // solo() switches the on parameters and write() the solo switch itself. The gesture around
    // both makes them one step.
    history()->beginGesture();
    muteSolo->solo(3, true, nullptr);
    write(soloId(0), ch(3), 1);
    history()->endGesture();
    turn();
    muteSolo->setModifierReader({});

    QCOMPARE(history()->undoCount(), 1);
    // Layout 0 shows no channels 24..27: the solo leaves them alone.
    const QString soloed =
        QStringLiteral("0001") + QString(20, QLatin1Char('0')) + QStringLiteral("1111");
    // The mask has 4 + 20 + 4 = 28 characters. Index 3, the soloed ANLG 4, stays on, 0 to 2 and 4
    // to 23 go off, and 24 to 27 keep their 1.
    for (int mix = 0; mix < mixesSoloed; ++mix)
        QCOMPARE(onSwitches(*m_device, mix), soloed);
    QVERIFY(history()->undo());
    // Both rows check all four mixes, so undoing a solo in one mix must also leave the other three
    // as they were.
    for (int mix = 0; mix < 4; ++mix) {
        QCOMPARE(onSwitches(*m_device, mix), before[mix]);
        QCOMPARE(m_device->get(soloId(mix), ch(3)), 0);
    }
    QCOMPARE(muteSolo->savedMutesBytes(), savedBefore);
    QCOMPARE(muteSolo->soloCount(0), 0);
}

void TestEditHistory::recallUndoesWithOneSnapshot()
{
    SceneMemory *scenes = m_setup->sceneMemory();
    scramble(*m_device, 1);
    QVERIFY(scenes->storeScene(4, QStringLiteral("Soundcheck")));
    const int changed = scramble(*m_device, 2);
    // With few differing values the recall would be a small step, and the test could not show that
    // hundreds of changes go back in one write.
    QVERIFY2(changed >= 500, qPrintable(QString::number(changed)));
    const QStringList beforeRecall = mixerValues(*m_device);

    QVERIFY(scenes->recallScene(4));
    QCOMPARE(history()->undoCount(), 1);
    QVERIFY(history()->undoStep(0)->changes.size() >= 500);
    QCOMPARE(history()->undoLabel(0), QStringLiteral("Recall scene 4 \"Soundcheck\""));

    // Drops the calls made by the store and the recall, so the lists below hold just those of the
    // undo.
    m_recorder->clearCalls();
    QVERIFY(history()->undo());
    QCOMPARE(mixerValues(*m_device), beforeRecall);
    // Nothing changed the mixer since the recall: one snapshot write, no value by value.
    QCOMPARE(m_recorder->calls().filter(QStringLiteral("SetSnapshot")).size(), 1);
    // The snapshot call counted above does not appear in writes(), so an empty list means that no
    // single parameter was written.
    QCOMPARE(m_recorder->writes(), QStringList());
}

void TestEditHistory::recallUndoAfterOutsideChangesWritesTheValues()
{
    SceneMemory *scenes = m_setup->sceneMemory();
    scramble(*m_device, 3);
    QVERIFY(scenes->storeScene(2, QStringLiteral("Band")));
    scramble(*m_device, 4);
    const QStringList beforeRecall = mixerValues(*m_device);
    QVERIFY(scenes->recallScene(2));

    // Another program moves a fader the recall set, and one it did not touch.
    const int untouchedBefore = m_device->get(ParamId::kHpfFrequency, 0);
    m_device->set(faderId(1), ch(5), 3);
    // The device no longer holds what the recall left, which was the condition for the single
    // snapshot write in recallUndoesWithOneSnapshot. Here the result counts, not the calls: the
    // fader moved to 3 must end at its value from before the recall.
    QVERIFY(history()->undo());
    QCOMPARE(mixerValues(*m_device), beforeRecall);
    QCOMPARE(m_device->get(ParamId::kHpfFrequency, 0), untouchedBefore);
    QCOMPARE(history()->undoCount(), 0);
    QCOMPARE(history()->redoCount(), 1);
}

void TestEditHistory::outsideChangesAreNoStepsAndAreOverruled()
{
    const int start = m_device->get(faderId(1), ch(0));
    // The step keeps the start value as "before" and 40 as "after". The 70 set on the device later
    // enters neither, so undo gives the start value and redo gives 40.
    write(faderId(1), ch(0), 40);
    turn();
    // The device itself and another program: no steps, even in the middle of a burst.
    m_device->set(faderId(1), ch(0), 70);
    m_device->set(faderId(2), ch(4), 11);
    turn();
    QCOMPARE(history()->undoCount(), 1);

    QVERIFY(history()->undo());
    QCOMPARE(m_device->get(faderId(1), ch(0)), start); // the recorded "before", not 70
    QCOMPARE(m_device->get(faderId(2), ch(4)), 11);    // not the step's: left alone
    QVERIFY(history()->redo());
    QCOMPARE(m_device->get(faderId(1), ch(0)), 40);
    // Undoing wrote nothing that became a step.
    QCOMPARE(history()->undoCount(), 1);
    QCOMPARE(history()->redoCount(), 0);
}

void TestEditHistory::remoteWriteDuringADragIsItsOwnStep()
{
    const int start = m_device->get(faderId(0), ch(0));
    // The gesture stays open across the remote group: the writes of 30 and 35 belong to the drag,
    // the 90 to the group.
    history()->beginGesture();
    write(faderId(0), ch(0), 30);
    turn();
    {
        // The group lives until the closing brace, so just the write of 90 falls within it. It
        // needs a name, as a temporary would be destroyed before that write.
        const HistoryGroup remote(history(), QString(), QStringLiteral("phone page 10.0.0.7"));
        write(faderId(2), ch(4), 90);
    }
    write(faderId(0), ch(0), 35);
    turn();
    history()->endGesture();
    turn();

    // The drag ends last and is therefore step 0, although its first write came before the remote
    // one, which is step 1. Undoing the drag leaves the 90 in place.
    QCOMPARE(history()->undoCount(), 2);
    QCOMPARE(history()->undoStep(0)->source, QString());
    QCOMPARE(history()->undoStep(0)->changes.size(), 1);
    QCOMPARE(history()->undoStep(1)->source, QStringLiteral("phone page 10.0.0.7"));
    QVERIFY(history()->undoLabel(1).endsWith(QStringLiteral(" (phone page 10.0.0.7)")));
    QVERIFY(history()->undo());
    QCOMPARE(m_device->get(faderId(0), ch(0)), start);
    QCOMPARE(m_device->get(faderId(2), ch(4)), 90);
}

void TestEditHistory::redoWritesTheValuesAfter()
{
    write(faderId(0), ch(0), 20);
    turn();
    // 5000 ms is well over the 1500 ms that split the wheel turns in stepsOfWrites, so time keeps
    // these writes apart.
    m_now += 5000;
    // Picks a value other than the present one, 1 if it is 0 and 0 otherwise, so that the write is
    // a real change.
    const int hpf = m_device->get(ParamId::kHpfFrequency, 0) == 0 ? 1 : 0;
    write(ParamId::kHpfFrequency, 0, hpf);
    turn();
    m_now += 5000;
    write(faderId(0), ch(1), 30);
    turn();
    QCOMPARE(history()->undoCount(), 3);
    QVERIFY(history()->undoTo(2));
    QCOMPARE(history()->redoCount(), 3);
    // Redo index 0 is the step undone last, here the oldest. redoTo(1) brings back the first fader
    // and the filter frequency and leaves the third write undone.
    QVERIFY(history()->redoTo(1));
    QCOMPARE(m_device->get(faderId(0), ch(0)), 20);
    QCOMPARE(m_device->get(ParamId::kHpfFrequency, 0), hpf);
    QCOMPARE(m_device->get(faderId(0), ch(1)), m_device->defaultValue(faderId(0), ch(1)));
    QCOMPARE(history()->redoCount(), 1);
}

void TestEditHistory::newStepDropsTheRedoSteps()
{
    write(faderId(0), ch(0), 20);
    turn();
    QVERIFY(history()->undo());
    QCOMPARE(history()->redoCount(), 1);
    // The clock has not moved since the write of 20, so by time alone this one could still join
    // its burst.
    write(faderId(0), ch(0), 25);
    turn();
    QCOMPARE(history()->redoCount(), 0);
    QCOMPARE(history()->undoCount(), 1);
    // An undo ends a burst: the new write is a step of its own, undone to the undone state.
    QVERIFY(history()->undo());
    QCOMPARE(m_device->get(faderId(0), ch(0)), m_device->defaultValue(faderId(0), ch(0)));
}

void TestEditHistory::keepsTheLatestSteps()
{
    // Runs 100 turns past the limit, so the oldest steps have to go. The clock stands still
    // throughout; the switch write in each turn is what keeps the turns from joining.
    for (int i = 0; i < EditHistory::kMaxSteps + 100; ++i) {
        // Each visit to a channel flips its switch compared with the visit before. Channel 0 gets
        // 1, 0, 1 at i = 0, 8, 16 and channel 1 gets 0, 1, 0 at i = 1, 9, 17. Repeating a value
        // would be no change and could not separate the steps.
        write(ParamId::kHpfOn, ch(i % 8), i % 2 == 0 ? 1 - (i / 8) % 2 : (i / 8) % 2);
        write(faderId(i % 4), ch(i % 24), i % 120);
        turn();
    }
    QCOMPARE(history()->undoCount(), EditHistory::kMaxSteps);
    // The oldest step has index kMaxSteps - 1. An index beyond it is refused as a whole: had it
    // undone a part, the next line would find too few steps.
    QVERIFY(!history()->undoTo(EditHistory::kMaxSteps));
    QVERIFY(history()->undoTo(EditHistory::kMaxSteps - 1));
    QCOMPARE(history()->undoCount(), 0);
}

void TestEditHistory::lockedUndoWritesNothing_data()
{
    QTest::addColumn<bool>("inUse");
    QTest::newRow("locked (masked)") << false;
    QTest::newRow("held by another program") << true;
}

void TestEditHistory::lockedUndoWritesNothing()
{
    QFETCH(bool, inUse);
    write(faderId(0), ch(0), 20);
    turn();
    if (inUse)
        m_setup->setInUseByOther(true);
    else
        m_setup->setBlind(true);
    QVERIFY(!history()->blockedReason().isEmpty());
    m_recorder->clearCalls();
    // A refused undo returns false and keeps its step, which is why the same call succeeds once
    // the lock is gone.
    QVERIFY(!history()->undo());
    QCOMPARE(m_recorder->writes(), QStringList());
    QCOMPARE(m_device->get(faderId(0), ch(0)), 20);
    QCOMPARE(history()->undoCount(), 1);

    // Takes back both states, as one test body serves both rows.
    m_setup->setInUseByOther(false);
    m_setup->setBlind(false);
    QVERIFY(history()->blockedReason().isEmpty());
    QVERIFY(history()->undo());
}

void TestEditHistory::labels_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("label");

    // %1 and %2 stand for value texts that come from the device; labels() fills them in. The
    // stream operator turns the string literals into the QString columns.
    QTest::newRow("fader") << "fader"
                           << "ANLG 3 fader, Mix 2: %1 dB -> %2 dB";
    QTest::newRow("all mixes") << "allmixes"
                               << "ANLG 1 pan, all mixes: C -> L8";
    QTest::newRow("solo") << "solo"
                          << "Solo ADAT A1, Mix 1";
    QTest::newRow("mute") << "mute"
                          << "Mute ANLG 2, Mix 3";
    QTest::newRow("setup") << "hpf"
                           << "HPF frequency: %1 -> %2";
    QTest::newRow("remote") << "remote"
                            << "ANLG 1 fader, Mix 1: %1 dB -> %2 dB (OSC 127.0.0.1:9000)";
    QTest::newRow("effect on") << "fxon"
                               << "Effect on ANLG 1 (FX 1)";
    QTest::newRow("copy mix") << "copy"
                              << "Copy Mix 1 to Mix 2";
}

void TestEditHistory::labels()
{
    QFETCH(QString, what);
    // QFETCH makes a local copy, so the branches below can fill in the placeholders without
    // touching the row.
    QFETCH(QString, label);
    kxdriver::IMemoryApi *api = m_setup->memoryApi();
    if (what == QLatin1String("fader")) {
        write(faderId(1), ch(2), 60);
        label =
            label.arg(m_device->text(faderId(1), ch(2), m_device->defaultValue(faderId(1), ch(2))),
                      m_device->text(faderId(1), ch(2), 60));
    } else if (what == QLatin1String("allmixes")) {
        // One call moves the pan in every mix and has to come out as a single step, with "all
        // mixes" in place of a mix number. The value -8 reads as L8.
        api->SetParamAllMixes(ParamId::kInputPanBase, ch(0), -8, 1);
    } else if (what == QLatin1String("solo")) {
        history()->beginGesture();
        m_setup->muteSolo()->solo(8, true, nullptr);
        write(soloId(0), ch(8), 1);
        history()->endGesture();
    } else if (what == QLatin1String("mute")) {
        write(onId(2), ch(1), 0);
    } else if (what == QLatin1String("hpf")) {
        const int start = m_device->get(ParamId::kHpfFrequency, 0);
        write(ParamId::kHpfFrequency, 0, start + 1);
        label = label.arg(m_device->text(ParamId::kHpfFrequency, 0, start),
                          m_device->text(ParamId::kHpfFrequency, 0, start + 1));
    } else if (what == QLatin1String("remote")) {
        // The group ends with this branch, before turn() runs and the label is read.
        const HistoryGroup group(history(), QString(), QStringLiteral("OSC 127.0.0.1:9000"));
        write(faderId(0), ch(0), 50);
        label =
            label.arg(m_device->text(faderId(0), ch(0), m_device->defaultValue(faderId(0), ch(0))),
                      m_device->text(faderId(0), ch(0), 50));
    } else if (what == QLatin1String("fxon")) {
        api->AssignEffect(0, ch(0), 0);
    } else if (what == QLatin1String("copy")) {
        // Set on the device, so it makes no step and the copy stays the single one counted below.
        m_device->set(faderId(0), ch(0), 10);
        m_setup->copyMix(0, 1);
    }
    turn();
    QCOMPARE(history()->undoCount(), 1);
    QCOMPARE(history()->undoLabel(0), label);
}

void TestEditHistory::sceneMemoryOnlyForItsSteps()
{
    SceneMemory *scenes = m_setup->sceneMemory();
    write(faderId(0), ch(0), 20);
    turn();
    // Storing a scene makes no step: the count of 2 below is the fader and the initializing.
    QVERIFY(scenes->storeScene(3, QStringLiteral("Mix")));
    scenes->initializeScenes();
    QVERIFY(scenes->isSceneEmpty(3, false));
    QCOMPARE(history()->undoCount(), 2);
    QCOMPARE(history()->undoLabel(0), QStringLiteral("Initialize All Scenes"));

    QVERIFY(history()->undo());
    QVERIFY(!scenes->isSceneEmpty(3, false));
    QCOMPARE(scenes->sceneName(3), QStringLiteral("Mix"));
    // The fader's step leaves the scene stored after it alone.
    QVERIFY(history()->undo());
    QCOMPARE(m_device->get(faderId(0), ch(0)), m_device->defaultValue(faderId(0), ch(0)));
    QVERIFY(!scenes->isSceneEmpty(3, false));
    // Redoes the fader first and then the initializing, which empties scene 3 again.
    QVERIFY(history()->redoTo(1));
    QVERIFY(scenes->isSceneEmpty(3, false));
}

void TestEditHistory::openedSceneFileIsOneStep()
{
    SceneMemory *scenes = m_setup->sceneMemory();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Live.KX460"));
    // The answers have to be filled in before the move, as setFileUi gets the object and ui is
    // null afterwards.
    auto ui = std::make_unique<ScriptedFileUi>();
    ui->saveAnswers = {path};
    scenes->setFileUi(std::move(ui));
    write(faderId(0), ch(0), 20);
    QVERIFY(scenes->storeScene(5, QStringLiteral("Live")));
    QVERIFY(scenes->saveSceneFile(nullptr, path));

    // Elsewhere now: other values, no scenes.
    scramble(*m_device, 6);
    scenes->initializeScenes();
    const QStringList before = mixerValues(*m_device);
    // Forgets the steps made while preparing, so the count of 1 below belongs to the opened file
    // alone.
    history()->clear();

    QVERIFY(scenes->loadSceneFile(nullptr, path, false));
    QCOMPARE(m_device->get(faderId(0), ch(0)), 20);
    QCOMPARE(scenes->sceneName(5), QStringLiteral("Live"));
    QCOMPARE(history()->undoCount(), 1);
    QCOMPARE(history()->undoLabel(0), QStringLiteral("Open scene file \"Live.KX460\""));

    // Opening the file replaced the mixer values and the scenes, so this one undo has to bring
    // back both.
    QVERIFY(history()->undo());
    QCOMPARE(mixerValues(*m_device), before);
    QVERIFY(scenes->isSceneEmpty(5, false));
}

void TestEditHistory::effectOffUndoneBringsBackUnitValues()
{
    kxdriver::IMemoryApi *api = m_setup->memoryApi();
    QVERIFY(api->AssignEffect(0, ch(2), 0) >= 0);
    turn();
    // The patch parameter holds the unit plus 1, and 0 means no effect. A value of 1 gives unit 0,
    // while 0 would give -1 and fail the next check.
    const int unit = m_device->get(ParamId::kInsFxPatch, ch(2)) - 1;
    QVERIFY(unit >= 0);
    write(kxdriver::kChStripInputGain, quint16(unit), 50);
    turn();
    QVERIFY(api->ReleaseEffect(0, ch(2)) >= 0);
    turn();
    QCOMPARE(m_device->get(ParamId::kInsFxPatch, ch(2)), 0);
    QCOMPARE(history()->undoLabel(0), QStringLiteral("Effect off ANLG 3"));
    // Another channel takes the unit meanwhile; the effect comes back on a unit of its own.
    QVERIFY(m_device->memoryApi()->AssignEffect(0, ch(0), 0) >= 0);

    QVERIFY(history()->undo());
    // Read anew, as the effect may be on another unit than before. The gain of 50 has to be found
    // on whichever unit it got.
    const int back = m_device->get(ParamId::kInsFxPatch, ch(2)) - 1;
    QVERIFY(back >= 0);
    QCOMPARE(m_device->get(kxdriver::kChStripInputGain, quint16(back)), 50);
    // The two steps left are the gain write and the assignment, so undoing both takes the effect
    // off the channel again.
    QVERIFY(history()->undoTo(1));
    QCOMPARE(m_device->get(ParamId::kInsFxPatch, ch(2)), 0);
}

void TestEditHistory::mixerDiffersFromTheSceneUntilUndone()
{
    SceneMemory *scenes = m_setup->sceneMemory();
    QVERIFY(!scenes->mixerDiffersFromCurrentScene()); // no scene stored yet
    QVERIFY(scenes->storeScene(1, QStringLiteral("Verse")));
    QVERIFY(!scenes->mixerDiffersFromCurrentScene());
    write(faderId(0), ch(0), 20);
    turn();
    QVERIFY(scenes->mixerDiffersFromCurrentScene());
    // The comparison goes by values, so putting the fader back is enough to match the scene again.
    QVERIFY(history()->undo());
    QVERIFY(!scenes->mixerDiffersFromCurrentScene());
    // Another program's change counts too.
    m_device->set(faderId(3), ch(7), 5);
    QVERIFY(scenes->mixerDiffersFromCurrentScene());
}

// Creates a QCoreApplication, which is enough for the event loop in turn(). The .moc include below
// is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestEditHistory)
#include "tst_edithistory.moc"
