// The effect assignment and the effect modules against the in-process KX460:
// the unit pool and its shortage, the edit states of linked pairs, patch
// reports, links, layout changes and the reverb editor of the master section.

#include "EffectFixture.h"
#include "InProcessDevice.h"
#include "RecordingDevice.h"

#include "controls/PopupMenuBoxController2.h"
#include "controls/ToggleButtonController.h"
#include "mixer/MasterUnit.h"

#include <QSignalSpy>
#include <QTest>

using namespace EffectTest;

namespace {

using EditState = QPair<int, int>;

// Turns the recorded signals into (channel, state) pairs in the order they were sent, so a test
// can compare the whole sequence or look for one entry.
QList<EditState> editStates(const QSignalSpy &spy)
{
    QList<EditState> states;
    for (const QList<QVariant> &args : spy)
        states.append({args.at(0).toInt(), args.at(1).toInt()});
    return states;
}

// Returns the channel's patch value, looking after the monitor point first and then at the insert
// point. 0 means the channel holds no unit; otherwise the value is the unit's index plus 1.
int patchOf(const Effects &fx, int channel)
{
    const quint16 pc = MixerParamMap::paramChannel(channel);
    const int post = fx.get(ParamId::kMonFxPatch, pc);
    return post != 0 ? post : fx.get(ParamId::kInsFxPatch, pc);
}

} // namespace

// Each test builds its own fixture or device as a local, so no unit, link or open editor is handed
// on through it to the next. Closing a window may take a few turns of the event loop, which is why
// the window list is mostly polled with QTRY_VERIFY while the manager's own state is compared
// directly.
class TestEffectAssignment : public QObject
{
    Q_OBJECT

private slots:
    void fullPoolRefusesOnce_data();
    void fullPoolRefusesOnce();
    void smallerPoolNamesTheChannelsOnce_data();
    void smallerPoolNamesTheChannelsOnce();
    void switchingOffDisablesTheEditButton();
    void editorMovesToAnotherChannel();
    void closingLinkedPairReturnsBothToState1();
    void patchReportSetsPointAndType_data();
    void patchReportSetsPointAndType();
    void linkingEditedOddChannelClosesEditor();
    void linkingWithoutUnitForOddReleasesEven();
    void layoutChangeClosesAndReleases();
    void insertPointMovesTheUnit();
    void masterButtonOpensAndClosesReverbEditor();
    void deviceLossClosesEditors();
    void reportedEditStateOnlyShows_data();
    void reportedEditStateOnlyShows();
    void moduleWithoutChannelIgnoresReports();
};

void TestEffectAssignment::fullPoolRefusesOnce_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("units");
    QTest::newRow("44.1 kHz, ADAT") << 0 << 8;
    QTest::newRow("96 kHz, ADAT") << 4 << 4;
}

// Fills the pool from slot 0 upwards, then asks for one unit more and checks that the refusal is
// reported once and leaves the other channels alone.
void TestEffectAssignment::fullPoolRefusesOnce()
{
    QFETCH(int, layout);
    QFETCH(int, units);
    Effects fx;
    fx.setLayout(layout);

    for (int slot = 0; slot < units; ++slot) {
        fx.switchOn(slot);
        QVERIFY2(fx.manager()->hasEffect(fx.strip(slot)->channelIndex()),
                 qPrintable(QString::number(slot)));
        QVERIFY(fx.module(slot)->onButton()->isChecked());
        QVERIFY(fx.module(slot)->editButton()->isEnabled());
    }
    QVERIFY(fx.warnings.isEmpty());

    // Slots count from 0, so with 8 units the slots 0 to 7 use up the pool and slot 8 is the first
    // without one.
    const int refused = units;
    // Created only now, so that the count of 1 below covers the refused request and not the
    // successful ones before it.
    QSignalSpy onOff(fx.manager(), &EffectManager::effectOnOffValueChanged);
    fx.switchOn(refused);
    QCOMPARE(fx.warnings, QStringList{QStringLiteral("Not enough FX resources.")});
    QCOMPARE(onOff.count(), 1);
    QCOMPARE(onOff.at(0).at(0).toInt(), fx.strip(refused)->channelIndex());
    QCOMPARE(onOff.at(0).at(1).toBool(), false);
    QVERIFY(!fx.module(refused)->onButton()->isChecked());
    QVERIFY(!fx.module(refused)->editButton()->isEnabled());
    QCOMPARE(patchOf(fx, fx.strip(refused)->channelIndex()), 0);

    // Exactly the switched channels hold units, each its own.
    QSet<int> held;
    for (int channel = 0; channel < MixerParamMap::kInputChannels; ++channel) {
        const int patch = patchOf(fx, channel);
        if (patch != 0)
            held.insert(patch);
        // The slot is negative for a channel the layout does not show; such a channel must hold no
        // unit either.
        const int slot = MixerParamMap::channelSlot(fx.setup()->digitalLayout(), channel);
        // Comparing the two conditions catches both a switched channel without a unit and a unit
        // on a channel nobody switched on.
        QCOMPARE(patch != 0, slot >= 0 && slot < units);
    }
    // A set keeps equal values once, so two channels sharing a unit would make it smaller than the
    // pool.
    QCOMPARE(held.size(), units);
}

void TestEffectAssignment::smallerPoolNamesTheChannelsOnce_data()
{
    QTest::addColumn<bool>("patchesFirst"); // which report the editor takes first
    QTest::newRow("patch reports first") << true;
    QTest::newRow("rate report first") << false;
}

// The device releases the units beyond its smaller pool when the rate goes to
// 96 kHz: the user is told once which channels lost their effect and why.
void TestEffectAssignment::smallerPoolNamesTheChannelsOnce()
{
    QFETCH(bool, patchesFirst);
    Effects fx;
    fx.setLayout(0);
    for (int slot = 0; slot < 8; ++slot)
        fx.switchOn(slot);
    QVERIFY(fx.warnings.isEmpty());

    // The rate goes to the device in hertz and to the setup as an index, and the two must agree:
    // 48000 goes with 1, 88200 with 2 and 96000 with 3.
    const auto changeRate = [&](int hz, int index) {
        fx.device()->setRate(hz);
        // Running the event loop here lets the device's patch reports in before the setup hears of
        // the new rate. Without it the setup learns of the rate first.
        if (patchesFirst)
            settle();
        fx.setup()->setSamplingFrequency(index);
        // The check for lost effects runs later than the rate change, so the warnings mean nothing
        // until it is no longer pending.
        QTRY_VERIFY(!fx.manager()->lostEffectsCheckPending());
        settle();
    };
    changeRate(96000, 3);
    QStringList lost;
    // Collected in slot order, because the warning is searched below for these names joined in
    // just this order.
    for (int slot = 0; slot < 8; ++slot) {
        const int ch = fx.strip(slot)->channelIndex();
        if (!fx.manager()->hasEffect(ch))
            lost.append(MixerParamMap::channelName(ch));
    }
    // Eight channels held units and the smaller pool has four, so four must have lost theirs.
    QCOMPARE(lost.size(), 4);
    QCOMPARE(fx.warnings.size(), 1);
    const QString &text = fx.warnings.first();
    QVERIFY2(text.startsWith(QStringLiteral("At 88.2 and 96 kHz the KX460 has 4 effect units")),
             qPrintable(text));
    QVERIFY2(text.contains(lost.join(QStringLiteral(", "))), qPrintable(text));
    for (int slot = 0; slot < 8; ++slot) {
        const int ch = fx.strip(slot)->channelIndex();
        if (fx.manager()->hasEffect(ch))
            QVERIFY2(!text.contains(MixerParamMap::channelName(ch)), qPrintable(text));
    }

    // Back at 48 kHz nothing more is lost: no word; down again with four
    // units in use, none either.
    changeRate(48000, 1);
    changeRate(96000, 3);
    QCOMPARE(fx.warnings.size(), 1);

    // Switched on again at 48 kHz, lost again at 88.2 kHz: told again.
    changeRate(48000, 1);
    // Finds the first slot that lost its effect, or -1 if all still have one, which the next check
    // rules out.
    const int again = [&] {
        for (int slot = 0; slot < 8; ++slot)
            if (!fx.manager()->hasEffect(fx.strip(slot)->channelIndex()))
                return slot;
        return -1;
    }();
    QVERIFY(again >= 0);
    fx.switchOn(again);
    QVERIFY(fx.manager()->hasEffect(fx.strip(again)->channelIndex()));
    // Five channels now hold units against a pool of four, so one is lost again, and it has to be
    // the one switched on last.
    changeRate(88200, 2);
    QCOMPARE(fx.warnings.size(), 2);
    QVERIFY(
        fx.warnings.last().contains(MixerParamMap::channelName(fx.strip(again)->channelIndex())));
}

void TestEffectAssignment::switchingOffDisablesTheEditButton()
{
    Effects fx;
    fx.switchOn(2);
    EffectModule *module = fx.module(2);
    QVERIFY(module->editButton()->isEnabled());
    QSignalSpy editState(fx.manager(), &EffectManager::effectEditValueChanged);
    QSignalSpy editToggled(module->editButton(), &ToggleButtonController::toggled);

    click(module->editButton());
    settle();
    QVERIFY(module->editButton()->isChecked());
    QVERIFY(fx.channelWindow());
    QCOMPARE(fx.manager()->editedChannel(0), 2);
    // Drops the toggle caused by opening the editor, so that the count below covers only the
    // switching off.
    editToggled.clear();

    click(module->onButton());
    settle();
    QVERIFY(!module->onButton()->isChecked());
    QVERIFY(!module->editButton()->isEnabled());
    QVERIFY(!module->editButton()->isChecked());
    // Unchecked quietly: the edit button asked nothing of the assignment.
    QCOMPARE(editToggled.count(), 0);
    QCOMPARE(patchOf(fx, 2), 0);
    // The released unit leaves the window's channel list, so it closes.
    QTRY_VERIFY(Effects::windows().isEmpty());
    QCOMPARE(fx.manager()->editedChannel(0), -1);
    // Switching off ends in state 0, which disables the edit button, whereas closing an editor
    // gives state 1. The spy has run since before the editor opened and may hold other states, so
    // only the presence of this one is asked for.
    QVERIFY(editStates(editState).contains(EditState(2, 0)));
}

void TestEffectAssignment::editorMovesToAnotherChannel()
{
    Effects fx;
    // Channels 0 and 1 become the linked pair to move away from; channel 3 lies outside it and
    // needs a unit of its own to be editable.
    for (int slot : {0, 1, 3})
        fx.switchOn(slot);
    fx.link(0);
    QVERIFY(fx.setup()->isLinked(0));

    click(fx.module(0)->editButton());
    settle();
    EffectWindow *window = fx.channelWindow();
    QVERIFY(window);
    QCOMPARE(window->currentChannel(), 0);

    QSignalSpy editState(fx.manager(), &EffectManager::effectEditValueChanged);
    click(fx.module(3)->editButton());
    settle();

    // The full sequence is compared: the channel left behind and its linked partner both go back
    // to state 1, even one first, and nothing is sent for channel 3.
    QCOMPARE(editStates(editState), (QList<EditState>{{0, 1}, {1, 1}}));
    QCOMPARE(fx.manager()->editedChannel(0), 3);
    // The same pointer shows that the open window was moved to the new channel, not closed and
    // replaced.
    QCOMPARE(fx.channelWindow(), window);
    QCOMPARE(Effects::windows(), QList<EffectWindow *>{window});
    QCOMPARE(window->currentChannel(), 3);
    QVERIFY(!fx.module(0)->editButton()->isChecked());
    QVERIFY(!fx.module(1)->editButton()->isChecked());
    QVERIFY(fx.module(3)->editButton()->isChecked());
    QVERIFY(fx.manager()->isEditing(3));
    QVERIFY(!fx.manager()->isEditing(0));
}

void TestEffectAssignment::closingLinkedPairReturnsBothToState1()
{
    Effects fx;
    fx.switchOn(4);
    fx.switchOn(5);
    fx.link(4);
    click(fx.module(4)->editButton());
    settle();
    EffectWindow *window = fx.channelWindow();
    QVERIFY(window);
    // The editor was opened from channel 4 only; its partner shows as edited because the two are
    // linked.
    QVERIFY(fx.module(5)->editButton()->isChecked());

    QSignalSpy editState(fx.manager(), &EffectManager::effectEditValueChanged);
    window->clicked_closeButton();
    settle();
    const QList<EditState> states = editStates(editState);
    QVERIFY(states.contains(EditState(4, 1)));
    QVERIFY(states.contains(EditState(5, 1)));
    // A signal may come more than once, but no other state may slip in: 0 would disable a button
    // and 2 would check it again.
    for (const EditState &state : states)
        QCOMPARE(state.second, 1);
    QTRY_VERIFY(Effects::windows().isEmpty());
    QCOMPARE(fx.manager()->editedChannel(0), -1);
    for (int slot : {4, 5}) {
        QVERIFY(!fx.module(slot)->editButton()->isChecked());
        QVERIFY(fx.module(slot)->editButton()->isEnabled());
    }
}

void TestEffectAssignment::patchReportSetsPointAndType_data()
{
    // The point is 0 whenever a pre patch is set and 1 when only a post patch is. The type follows
    // the patch that decided the point: 8 still gives type 0, and 9 gives type 1.
    QTest::addColumn<int>("pre");
    QTest::addColumn<int>("post");
    QTest::addColumn<int>("point");
    QTest::addColumn<int>("type");
    // Before each case the channel shows point 1 and type 1, so a case that
    // changes nothing keeps them.
    QTest::newRow("pre 9: type 1") << 9 << 0 << 0 << 1;
    QTest::newRow("pre 8: type 0") << 8 << 0 << 0 << 0;
    QTest::newRow("pre 1") << 1 << 0 << 0 << 0;
    QTest::newRow("post 3") << 0 << 3 << 1 << 0;
    QTest::newRow("post 12: type 1") << 0 << 12 << 1 << 1;
    QTest::newRow("pre wins over post") << 2 << 9 << 0 << 0;
    QTest::newRow("none: unchanged") << 0 << 0 << 1 << 1;
}

void TestEffectAssignment::patchReportSetsPointAndType()
{
    QFETCH(int, pre);
    QFETCH(int, post);
    QFETCH(int, point);
    QFETCH(int, type);
    // Patch values beyond the device's pool come from a stand-in reading.
    InProcessDevice device;
    RecordingDevice api(device.device());
    SetupData setup(api.factory());
    const int channel = 6;
    const quint16 pc = MixerParamMap::paramChannel(channel);
    // The key holds the parameter id in the upper 16 bits and the parameter channel in the lower
    // 16. Id 5 on parameter channel 6 would be 0x00050006.
    api.readOverrides.insert((quint32(ParamId::kInsFxPatch) << 16) | pc, pre);
    api.readOverrides.insert((quint32(ParamId::kMonFxPatch) << 16) | pc, post);
    // Set before the spies exist, so that these two changes are not counted as results of the
    // sync.
    setup.setFxInsPoint(channel, 1);
    setup.setChFxType(channel, 1);
    QSignalSpy points(&setup, &SetupData::fxInsPointChanged);
    QSignalSpy types(&setup, &SetupData::chFxTypeChanged);

    setup.effectManager()->syncFromPatch(channel);
    QCOMPARE(setup.fxInsPoint(channel), point);
    QCOMPARE(setup.chFxType(channel), type);
    const bool reported = pre != 0 || post != 0;
    // A report is signalled even when the value stays the same: "post 3" leaves the point at 1 and
    // must still send one signal.
    QCOMPARE(points.count(), reported ? 1 : 0);
    QCOMPARE(types.count(), reported ? 1 : 0);
    QCOMPARE(setup.effectManager()->hasEffect(channel), reported);
    // The unit comes from the post patch when both are set, although the pre patch decides point
    // and type. With pre 2 and post 9 the point is 0 and the index is 8. Without a patch the index
    // is 0, the same as for the first unit, so only hasEffect tells them apart.
    QCOMPARE(setup.effectManager()->effectUnitIndex(channel),
             reported ? (post != 0 ? post : pre) - 1 : 0);
}

void TestEffectAssignment::linkingEditedOddChannelClosesEditor()
{
    Effects fx;
    fx.switchOn(7); // the odd channel of pair 6/7; 6 has no effect
    click(fx.module(7)->editButton());
    settle();
    QVERIFY(fx.channelWindow());
    QCOMPARE(fx.manager()->editedChannel(0), 7);

    // The link is made from the even channel, which has no effect, while the editor is open on the
    // odd one.
    fx.link(6);
    QVERIFY(fx.setup()->isLinked(6));
    QCOMPARE(fx.manager()->editedChannel(0), -1);
    // The fixture must find no channel window straight after the link; only the list of all
    // windows is given time to empty.
    QVERIFY(!fx.channelWindow());
    QTRY_VERIFY(Effects::windows().isEmpty());
}

void TestEffectAssignment::linkingWithoutUnitForOddReleasesEven()
{
    Effects fx;
    fx.setLayout(4); // 96 kHz: four units
    // These four even slots take all four units, so slot 7, the partner of slot 6, cannot get one.
    for (int slot : {0, 2, 4, 6})
        fx.switchOn(slot);
    // Makes sure of the shortage first; with a unit free for the odd channel the link would not be
    // put to the test.
    QVERIFY(
        fx.api()->IsEffectUnavailable(0, MixerParamMap::paramChannel(fx.strip(7)->channelIndex())));

    fx.link(6);
    const int even = fx.strip(6)->channelIndex();
    QVERIFY(fx.setup()->isLinked(even));
    // The link stands, but a pair with a unit for only one side keeps none, so the even channel
    // gives up its own.
    QCOMPARE(patchOf(fx, even), 0);
    QVERIFY(!fx.module(6)->onButton()->isChecked());
    // Unlike a refused switch-on, this release shows the user no warning.
    QVERIFY(fx.warnings.isEmpty());
    // The other pairs keep theirs.
    QVERIFY(patchOf(fx, fx.strip(4)->channelIndex()) != 0);
}

void TestEffectAssignment::layoutChangeClosesAndReleases()
{
    Effects fx;
    const int slot = 20; // ADAT B5 at 44.1 kHz with both ports on ADAT
    // Taken before the layout changes, since a strip is a position and may show another channel,
    // or none, afterwards.
    const int channel = fx.strip(slot)->channelIndex();
    fx.switchOn(slot);
    click(fx.module(slot)->editButton());
    settle();
    QVERIFY(fx.channelWindow());
    QCOMPARE(fx.manager()->editedChannel(0), channel);

    QSignalSpy editState(fx.manager(), &EffectManager::effectEditValueChanged);
    fx.setLayout(1); // port B on S/PDIF: ADAT B5 is no longer shown
    QVERIFY(MixerParamMap::channelSlot(fx.setup()->digitalLayout(), channel) < 0);
    QCOMPARE(fx.manager()->editedChannel(0), -1);
    QCOMPARE(patchOf(fx, channel), 0);
    QTRY_VERIFY(Effects::windows().isEmpty());
    // The state sent here is 1, as for a plain close, although the unit has been released as well.
    QVERIFY(editStates(editState).contains(EditState(channel, 1)));
}

void TestEffectAssignment::insertPointMovesTheUnit()
{
    Effects fx;
    fx.switchOn(1);
    const quint16 pc = MixerParamMap::paramChannel(1);
    const int unit = fx.get(ParamId::kInsFxPatch, pc);
    QVERIFY(unit > 0);
    PopupMenuBoxController2 *menu = fx.strip(1)->insertPointMenu();
    // Calls the strip's slot directly instead of opening the menu; the menu must then follow, as
    // checked below.
    fx.strip(1)->slotEffectInsertPointChanged(1);
    settle();
    QCOMPARE(fx.get(ParamId::kInsFxPatch, pc), 0);
    // It has to be the same unit that appears at the other point, not a newly assigned one.
    QCOMPARE(fx.get(ParamId::kMonFxPatch, pc), unit);
    QCOMPARE(fx.setup()->fxInsPoint(1), 1);
    QCOMPARE(menu->currentIndex(), 1);
    // A patch value of 9 or more asks for a type item that does not exist.
    fx.module(1)->slotChFxInsPostPatchChanged(9);
    // The 9 went straight to the module without the device, and the type shown must stay as it
    // was.
    QCOMPARE(fx.module(1)->typeSelector()->shownText(), QStringLiteral("Ch.Strip"));
}

void TestEffectAssignment::masterButtonOpensAndClosesReverbEditor()
{
    Effects fx;
    MasterUnit master(nullptr, fx.setup());
    MasterEffectManager *reverb = fx.setup()->masterEffectManager();
    QSignalSpy editState(reverb, &MasterEffectManager::effectEditValueChanged);

    click(master.effectButton());
    settle();
    // The cast gives null both when there is no editor and when it is of another class, so the
    // check below covers the two cases.
    auto *window = dynamic_cast<EffectWindow *>(reverb->editor());
    QVERIFY(window);
    QCOMPARE(window->kind(), int(EffectWindow::kReverb));
    QVERIFY(window->isVisible());

    click(master.effectButton());
    settle();
    QVERIFY(!reverb->editor());
    QTRY_VERIFY(Effects::windows().isEmpty());
    // The reverb editor reports its state under the number 30, in the same pair form as the
    // channels.
    QVERIFY(editStates(editState).contains(EditState(30, 1)));
    QVERIFY(master.effectButton()->isEnabled());
    QVERIFY(!master.effectButton()->isChecked());

    // Closed by its own close button, the editor releases the master button.
    click(master.effectButton());
    settle();
    QVERIFY(master.effectButton()->isChecked());
    // Fetched again because the first window has been closed and its pointer is no longer good.
    window = dynamic_cast<EffectWindow *>(reverb->editor());
    QVERIFY(window);
    window->clicked_closeButton();
    settle();
    QVERIFY(!master.effectButton()->isChecked());
    QTRY_VERIFY(Effects::windows().isEmpty());
}

void TestEffectAssignment::deviceLossClosesEditors()
{
    Effects fx;
    MasterUnit master(nullptr, fx.setup());
    fx.switchOn(0);
    click(fx.module(0)->editButton());
    click(master.effectButton());
    settle();
    QCOMPARE(Effects::windows().size(), 2);

    // No device is taken away here: the test makes the two close requests itself, one for the
    // channel editors and one for the reverb editor, and each manager must reset its own button.
    fx.manager()->requestCloseEditors();
    fx.setup()->masterEffectManager()->requestCloseEditor();
    QTRY_VERIFY(Effects::windows().isEmpty());
    QCOMPARE(fx.manager()->editedChannel(0), -1);
    QVERIFY(!fx.module(0)->editButton()->isChecked());
    QVERIFY(!master.effectButton()->isChecked());
}

// State 0 disables the button, 1 enables it unchecked and 2 checks it. The row with 7 shows that
// an unknown state is displayed like 2.
void TestEffectAssignment::reportedEditStateOnlyShows_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("checked");
    QTest::newRow("0") << 0 << false << false;
    QTest::newRow("1") << 1 << true << false;
    QTest::newRow("2") << 2 << true << true;
    QTest::newRow("other") << 7 << true << true;
}

void TestEffectAssignment::reportedEditStateOnlyShows()
{
    QFETCH(int, state);
    QFETCH(bool, enabled);
    QFETCH(bool, checked);
    Effects fx;
    fx.switchOn(2);
    ToggleButtonController *edit = fx.module(2)->editButton();
    QSignalSpy toggled(edit, &ToggleButtonController::toggled);
    // Sent from the test in the manager's place, so only the display reacts and the assignment
    // itself has not changed.
    emit fx.manager()->effectEditValueChanged(2, state);
    QCOMPARE(edit->isEnabled(), enabled);
    QCOMPARE(edit->isChecked(), checked);
    // Shown only: nothing opened, nothing asked of the assignment.
    QCOMPARE(toggled.count(), 0);
    QVERIFY(Effects::windows().isEmpty());
    QCOMPARE(fx.manager()->editedChannel(0), -1);
    // Another channel's state leaves this module alone.
    emit fx.manager()->effectEditValueChanged(3, state == 0 ? 2 : 0);
    // The state sent to channel 3 is the opposite extreme, 2 after 0 and otherwise 0, so a module
    // that ignored the channel number would visibly change here.
    QCOMPARE(edit->isEnabled(), enabled);
    QCOMPARE(edit->isChecked(), checked);
}

void TestEffectAssignment::moduleWithoutChannelIgnoresReports()
{
    Effects fx;
    fx.setLayout(4); // 96 kHz: 16 strips show channels, the others none
    EffectModule *module = fx.module(20);
    QCOMPARE(module->channelIndex(), -1);
    // For a module with a channel this patch value would mean an assigned unit; with index -1 it
    // must change neither button.
    module->slotChFxInsPrePatchChanged(3);
    QVERIFY(!module->onButton()->isChecked());
    QVERIFY(!module->editButton()->isEnabled());
    // Its on button asks nothing of the device.
    click(module->onButton());
    settle();
    // The module has no channel to look up, so every input channel is checked for a unit assigned
    // by mistake.
    for (int channel = 0; channel < MixerParamMap::kInputChannels; ++channel)
        QCOMPARE(patchOf(fx, channel), 0);
    QVERIFY(fx.warnings.isEmpty());
}

// Supplies main() with the application object that the widgets and the event loop need.
QTEST_MAIN(TestEffectAssignment)
#include "tst_effectassignment.moc"
