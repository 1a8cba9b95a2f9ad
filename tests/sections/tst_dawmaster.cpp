// The DAW, master and headphone sections in their block, against the
// in-process device: mix selection re-binds the strips and writes ids 70 and
// 71, the reverb send button follows id 72, Alt writes all four mixes, and
// both view types place and show the controls.

#include "SectionsFixture.h"

#include "controls/DialController.h"
#include "controls/FaderController.h"
#include "controls/KeyboardState.h"
#include "controls/LabelController.h"
#include "controls/MenuBox.h"
#include "controls/PopupMenuBoxController2.h"
#include "controls/SimpleToggleButtonController.h"
#include "controls/TextSliderController.h"
#include "controls/ToggleButtonController.h"
#include "mixer/DawMasterArea.h"
#include "mixer/DawUnit.h"
#include "mixer/HeadPhoneUnit.h"
#include "mixer/MasterUnit.h"
#include "mixer/MeterController.h"
#include "mixer/OutputUnit.h"
#include "mixer/ParamId.h"

#include <QSignalSpy>
#include <QTest>

// Each test builds its own fixture and section widgets, so device and selection state start fresh
// for every row. The keyboard override is the one thing that outlives a fixture, which is why
// cleanup() resets it. Parameter ids and pixel positions are mostly written as plain numbers, so a
// change to the editor's own constants shows up here as a failure.
class TstDawMaster : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void mixSelectionRebinds_data();
    void mixSelectionRebinds();
    void reverbSendFollowsReverbMix_data();
    void reverbSendFollowsReverbMix();
    void altWritesAllMixes_data();
    void altWritesAllMixes();
    void faderDoubleClickSetsZeroDecibels();
    void viewTypes_data();
    void viewTypes();
    void effectButtonFollowsEditorState_data();
    void effectButtonFollowsEditorState();
    void reverbTypeListOpensOnItsField();
};

// Runs after every data row, including one that returned early on a failed check, so held
// modifiers cannot leak into the next row.
void TstDawMaster::cleanup()
{
    KeyboardState::clearOverride();
}

// Mixes are counted from 0, so MIX 3 is 2. MIX 1 has no row because the area already starts bound
// to it and selecting it would show no re-binding.
void TstDawMaster::mixSelectionRebinds_data()
{
    QTest::addColumn<int>("mix");
    QTest::newRow("MIX 3") << 2;
    QTest::newRow("MIX 2") << 1;
    QTest::newRow("MIX 4") << 3;
}

void TstDawMaster::mixSelectionRebinds()
{
    QFETCH(int, mix);

    SectionsFixture fixture;
    DawMasterArea area(nullptr, fixture.setup());
    MasterUnit *master = area.masterUnit();
    DawUnit *daw = area.dawUnit();
    // The starting point: the strip is on mix 0's id, so the ids checked after the selection prove
    // a change.
    QCOMPARE(master->fader()->functionId(), ParamId::kMasterFaderBase);

    // Drops whatever was recorded while the area was built; the write counts below are exact and
    // must cover the selection alone.
    fixture.recorder().clearCalls();
    fixture.setup()->setOutputChannel(mix);

    // Each parameter has a run of consecutive ids, one per mix, so a re-bound control is on base +
    // mix. With mix 2 the fader is on 50, the reverb return on 123, the mute button on 46 and the
    // pan on 54. The knob or fader and its text field must move together.
    QCOMPARE(int(master->fader()->functionId()), 48 + mix);
    QCOMPARE(int(master->faderField()->functionId()), 48 + mix);
    QCOMPARE(int(master->reverbReturnKnob()->functionId()), 121 + mix);
    QCOMPARE(int(master->reverbReturnField()->functionId()), 121 + mix);
    QCOMPARE(int(master->muteButton()->functionId()), 44 + mix);
    QCOMPARE(int(master->panKnob()->functionId()), 52 + mix);
    QCOMPARE(int(master->panField()->functionId()), 52 + mix);
    // The mix is carried by the id, not the channel, so the channel has to stay 0 through the
    // re-binding.
    for (AbstractController *control :
         std::initializer_list<AbstractController *>{master->fader(), master->reverbReturnKnob(),
                                                     master->muteButton(), master->panKnob()}) {
        QCOMPARE(control->channel(), quint16(0));
        QVERIFY(control->isBound());
    }
    // The DAW strip follows the same selection with its own bases: mix 2 gives 35, 31, 27 and 39.
    QCOMPARE(int(daw->fader()->functionId()), 33 + mix);
    QCOMPARE(int(daw->muteButton()->functionId()), 29 + mix);
    QCOMPARE(int(daw->soloButton()->functionId()), 25 + mix);
    QCOMPARE(int(daw->panKnob()->functionId()), 37 + mix);
    QCOMPARE(daw->fader()->channel(), quint16(0));

    QCOMPARE(fixture.get(ParamId::kDawSelectedMix, 0), mix);
    QCOMPARE(fixture.get(ParamId::kMasterSelectedMix, 0), mix);
    const QStringList writes = fixture.recorder().writes();
    // The recorder's text form is id/channel=value, so mix 2 is looked for as "Set 70/0=2 opt0".
    const QString to70 = QStringLiteral("Set 70/0=%1 opt0").arg(mix);
    const QString to71 = QStringLiteral("Set 71/0=%1 opt0").arg(mix);
    // The setup state writes both, and each section once more.
    QCOMPARE(writes.count(to70), 2);
    // An exact count: one more object that writes the selected mix when the selection changes
    // makes this fail.
    QCOMPARE(writes.count(to71), 2);

    // The re-bound controls show the new mix's values.
    fixture.set(quint16(ParamId::kMasterFaderBase + mix), 0, 90);
    // The device parameter says "on" while the button says "mute", so 0 here must leave the button
    // checked. Both values arrive as reports from the device, hence the polling checks that
    // follow.
    fixture.set(quint16(ParamId::kMasterOnBase + mix), 0, 0);
    QTRY_COMPARE(master->fader()->value(), 90);
    QTRY_VERIFY(master->muteButton()->isChecked());
}

void TstDawMaster::reverbSendFollowsReverbMix_data()
{
    // Both mixes count from 0. The rows cover a dark button, a lit one, and a pair where the
    // reverb mix is above the selected one.
    QTest::addColumn<int>("reverbMix");
    QTest::addColumn<int>("selectedMix");

    QTest::newRow("reverb from MIX 1, MIX 2 selected: dark, press feeds MIX 2") << 0 << 1;
    QTest::newRow("reverb from MIX 3, MIX 3 selected: lit, press keeps it") << 2 << 2;
    QTest::newRow("reverb from MIX 4, MIX 1 selected") << 3 << 0;
}

void TstDawMaster::reverbSendFollowsReverbMix()
{
    QFETCH(int, reverbMix);
    QFETCH(int, selectedMix);

    SectionsFixture fixture;
    // Set before the area exists, so the button has to take up the value already on the device.
    // The check after the selection does not wait, so the button must be right as soon as
    // setOutputChannel() returns.
    fixture.set(ParamId::kReverbMix, 0, reverbMix);
    DawMasterArea area(nullptr, fixture.setup());
    fixture.setup()->setOutputChannel(selectedMix);
    ToggleButtonController *send = area.masterUnit()->reverbSendButton();
    QCOMPARE(send->isChecked(), reverbMix == selectedMix);

    fixture.recorder().clearCalls();
    // The button does not behave as a plain toggle: in the row where it is already lit, a click
    // must leave it lit and still write 72 = 2.
    QTest::mouseClick(send, Qt::LeftButton);
    QVERIFY(send->isChecked());
    QCOMPARE(fixture.get(ParamId::kReverbMix, 0), selectedMix);
    // Compares the whole list, so a second write or a write to any other id fails as well.
    QCOMPARE(fixture.recorder().writes(),
             QStringList{QStringLiteral("Set 72/0=%1 opt0").arg(selectedMix)});

    // Another client moves the reverb to another mix: the button goes dark.
    fixture.set(ParamId::kReverbMix, 0, (selectedMix + 1) % 4);
    // The mix written above always differs from the selected one; with mix 2 selected it is 3.
    QTRY_VERIFY(!send->isChecked());
}

void TstDawMaster::altWritesAllMixes_data()
{
    // "control" is the key the test's if chain matches, "base" is the id for mix 0, and "value"
    // must differ from the device's starting value.
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("base");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("allMixes");

    const int alt = int(Qt::AltModifier);
    QTest::newRow("master fader, Alt") << "fader" << alt << 48 << 70 << true;
    // Alt counts only when held alone: adding Shift limits the write to the selected mix.
    QTest::newRow("master fader, Alt+Shift: selected mix only")
        << "fader" << int(Qt::AltModifier | Qt::ShiftModifier) << 48 << 70 << false;
    QTest::newRow("master fader field, Alt") << "faderField" << alt << 48 << 33 << true;
    QTest::newRow("master pan field, Alt") << "panField" << alt << 52 << -5 << true;
    QTest::newRow("reverb return field, Alt") << "returnField" << alt << 121 << 64 << true;
    QTest::newRow("reverb return field, no modifier") << "returnField" << 0 << 121 << 64 << false;
    // The value is that of the "on" parameter, so muting writes 0.
    QTest::newRow("master mute, Alt: all mixes off") << "mute" << alt << 44 << 0 << true;
    QTest::newRow("DAW fader field, Alt") << "dawFaderField" << alt << 33 << 21 << true;
}

void TstDawMaster::altWritesAllMixes()
{
    QFETCH(QString, control);
    QFETCH(int, modifiers);
    QFETCH(int, base);
    QFETCH(int, value);
    QFETCH(bool, allMixes);

    SectionsFixture fixture;
    DawMasterArea area(nullptr, fixture.setup());
    // Not mix 0, so that a write that ignores the selection and lands on the base id is noticed.
    const int selected = 1;
    fixture.setup()->setOutputChannel(selected);
    MasterUnit *master = area.masterUnit();
    // The mute row clicks a toggle and expects 0, which holds only if the button starts out
    // unmuted.
    QTRY_VERIFY(!master->muteButton()->isChecked());
    // Mix 0's value stands for all three unselected mixes, so the test relies on the four starting
    // out equal.
    const int untouched = fixture.get(quint16(base), 0);
    // Were the two equal, a write to the other mixes could not be told from no write.
    QVERIFY(untouched != value);

    // Must be in place before a control is driven, and lasts to the end of the function. The
    // simulated click below passes no modifiers itself, so Alt can reach the button only through
    // this override.
    KeyboardState::Scoped held{Qt::KeyboardModifiers(modifiers)};
    if (control == QLatin1String("fader"))
        master->fader()->setValue(value);
    else if (control == QLatin1String("faderField"))
        master->faderField()->setValue(value);
    else if (control == QLatin1String("panField"))
        master->panField()->setValue(value);
    else if (control == QLatin1String("returnField"))
        master->reverbReturnField()->setValue(value);
    else if (control == QLatin1String("mute"))
        QTest::mouseClick(master->muteButton(), Qt::LeftButton);
    else if (control == QLatin1String("dawFaderField"))
        area.dawUnit()->faderField()->setValue(value);

    // Read back without waiting, so the writes have to reach the device before the call returns.
    // For the Alt fader row ids 48 to 51 all hold 70; with Alt+Shift only 49 does.
    QCOMPARE(fixture.get(quint16(base + selected), 0), value);
    for (int mix = 0; mix < 4; ++mix) {
        if (mix != selected)
            QCOMPARE(fixture.get(quint16(base + mix), 0), allMixes ? value : untouched);
    }
}

void TstDawMaster::faderDoubleClickSetsZeroDecibels()
{
    SectionsFixture fixture;
    DawMasterArea area(nullptr, fixture.setup());
    // No mix is selected here, so the base id is the one the fader is bound to. Waiting for 20 to
    // show makes sure the report has been handled before the reset.
    fixture.set(ParamId::kMasterFaderBase, 0, 20);
    QTRY_COMPARE(area.masterUnit()->fader()->value(), 20);
    // The signal is emitted directly; this tests the reaction to it, not the detection of a double
    // click.
    emit area.masterUnit()->fader()->doubleClicked();
    QCOMPARE(fixture.get(ParamId::kMasterFaderBase, 0), ParamId::kFaderResetValue);
}

void TstDawMaster::viewTypes_data()
{
    QTest::addColumn<int>("viewType");
    QTest::addColumn<int>("height");
    QTest::addColumn<QPoint>("dawMute");
    QTest::addColumn<QPoint>("dawFader");
    QTest::addColumn<QPoint>("masterMute");
    QTest::addColumn<QPoint>("masterFader");
    QTest::addColumn<QPoint>("masterName");
    QTest::addColumn<int>("headPhoneY");
    QTest::addColumn<bool>("mixerControls");
    QTest::addColumn<bool>("largeMeters");

    // From mixer to meter view the units lose 153 pixels of height, while the mute buttons, faders
    // and name label move up by 151 and the headphone button by 150.
    QTest::newRow("mixer view") << 0 << 496 << QPoint(4, 311) << QPoint(32, 300) << QPoint(14, 311)
                                << QPoint(42, 300) << QPoint(1, 482) << 308 << true << false;
    QTest::newRow("meter view") << 1 << 343 << QPoint(4, 160) << QPoint(32, 149) << QPoint(14, 160)
                                << QPoint(42, 149) << QPoint(1, 331) << 158 << false << true;
    // Setup view after the meter view: controls hidden, positions kept.
    QTest::newRow("setup view") << 2 << 343 << QPoint(4, 160) << QPoint(32, 149) << QPoint(14, 160)
                                << QPoint(42, 149) << QPoint(1, 331) << 158 << false << false;
}

void TstDawMaster::viewTypes()
{
    QFETCH(int, viewType);
    QFETCH(int, height);
    QFETCH(QPoint, dawMute);
    QFETCH(QPoint, dawFader);
    QFETCH(QPoint, masterMute);
    QFETCH(QPoint, masterFader);
    QFETCH(QPoint, masterName);
    QFETCH(int, headPhoneY);
    QFETCH(bool, mixerControls);
    QFETCH(bool, largeMeters);

    SectionsFixture fixture;
    DawMasterArea area(nullptr, fixture.setup());
    area.resize(175, 538);
    // isVisible() is true only when the parents are shown too, so without this every visibility
    // check would read false.
    area.show();
    // A QRect made from two points includes both corners: 17 to 512 is 496 rows, the mixer view's
    // height. These checks come before any view is set, so they pin the initial layout.
    QCOMPARE(area.dawUnit()->geometry(), QRect(QPoint(4, 17), QPoint(52, 512)));
    QCOMPARE(area.masterUnit()->geometry(), QRect(QPoint(55, 17), QPoint(121, 512)));
    QCOMPARE(area.outputUnit()->geometry(), QRect(QPoint(124, 17), QPoint(172, 158)));
    QCOMPARE(area.headPhoneUnit()->geometry(), QRect(QPoint(126, 161), QPoint(172, 511)));

    // The setup view keeps the positions of the view before it, so the meter view has to come
    // first to give the row's 343-pixel layout.
    if (viewType == 2)
        fixture.setup()->setViewType(1);
    fixture.setup()->setViewType(viewType);

    DawUnit *daw = area.dawUnit();
    MasterUnit *master = area.masterUnit();
    QCOMPARE(daw->height(), height);
    QCOMPARE(master->height(), height);
    QCOMPARE(daw->muteButton()->pos(), dawMute);
    // The solo button keeps its distance below mute in every view, for example (4, 337) under (4,
    // 311).
    QCOMPARE(daw->soloButton()->pos(), dawMute + QPoint(0, 26));
    QCOMPARE(daw->fader()->pos(), dawFader);
    QCOMPARE(master->muteButton()->pos(), masterMute);
    QCOMPARE(master->fader()->pos(), masterFader);
    QCOMPARE(master->nameLabel()->pos(), masterName);
    QCOMPARE(master->nameLabel()->text(), QStringLiteral("MASTER"));
    QCOMPARE(area.headPhoneUnit()->headPhone1Button()->y(), headPhoneY);

    QCOMPARE(daw->smallMeter(false)->isVisible(), mixerControls);
    QCOMPARE(daw->panKnob()->isVisible(), mixerControls);
    QCOMPARE(master->smallMeter(true)->isVisible(), mixerControls);
    QCOMPARE(master->reverbSendButton()->isVisible(), mixerControls);
    QCOMPARE(master->reverbTypeMenu()->isVisible(), mixerControls);
    QCOMPARE(master->reverbTimeKnob()->isVisible(), mixerControls);
    QCOMPARE(master->reverbReturnField()->isVisible(), mixerControls);
    QCOMPARE(master->panField()->isVisible(), mixerControls);
    QCOMPARE(daw->largeMeter(true)->isVisible(), largeMeters);
    QCOMPARE(master->largeMeter(false)->isVisible(), largeMeters);
    // Unlike the knobs and meters, the fader stays visible in all three view types.
    QVERIFY(master->fader()->isVisible());

    // The meter channels are fixed and do not depend on the view type.
    QCOMPARE(daw->smallMeter(true)->channelIndex(), quint16(29));
    QCOMPARE(master->largeMeter(true)->channelIndex(), quint16(31));
    QVERIFY(master->largeMeter(false)->isAttached());
}

void TstDawMaster::effectButtonFollowsEditorState_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("checked");

    // Status 0 disables the button, 1 enables it unchecked and 2 enables it checked. The last row
    // sends status 0 for channel 3, which must leave the state from before untouched.
    QTest::newRow("no reverb editor") << 30 << 0 << false << false;
    QTest::newRow("editor closed") << 30 << 1 << true << false;
    QTest::newRow("editor open") << 30 << 2 << true << true;
    QTest::newRow("another channel") << 3 << 0 << true << true;
}

void TstDawMaster::effectButtonFollowsEditorState()
{
    QFETCH(int, channel);
    QFETCH(int, status);
    QFETCH(bool, enabled);
    QFETCH(bool, checked);

    SectionsFixture fixture;
    MasterUnit master(nullptr, fixture.setup());
    // Starts from enabled and checked, so statuses 0 and 1 have something to change and the
    // foreign channel has something to spoil.
    master.slotEffectEditValueChanged(30, 2);
    // Created after the first call, so it counts only signals from the call under test.
    QSignalSpy toggled(master.effectButton(), &ToggleButtonController::toggled);
    master.slotEffectEditValueChanged(channel, status);
    QCOMPARE(master.effectButton()->isEnabled(), enabled);
    QCOMPARE(master.effectButton()->isChecked(), checked);
    // Following the editor's state must be silent: a toggled signal would look like a press by the
    // user.
    QCOMPARE(toggled.count(), 0);
}

void TstDawMaster::reverbTypeListOpensOnItsField()
{
    SectionsFixture fixture;
    DawMasterArea area(nullptr, fixture.setup());
    // Away from the screen's corner, so a list placed in widget coordinates instead of global ones
    // would miss the field.
    area.move(300, 200);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    PopupMenuBoxController2 *menu = area.masterUnit()->reverbTypeMenu();
    QTest::mouseClick(menu, Qt::LeftButton, {}, QPoint(20, 5));
    MenuBox *list = menu->menuBox();
    QVERIFY(list);
    QTRY_VERIFY(list->isVisible());
    // Just below the field, as wide as it, its entries set as the field sets its text.
    const QRect field(menu->mapToGlobal(QPoint(0, 0)), menu->size());
    // QRect's bottom is its last row inside, so one more pixel is the first row below: a field at
    // y 200 and 20 high ends at 219 and the list starts at 220.
    QCOMPARE(list->geometry().topLeft(), field.bottomLeft() + QPoint(0, 1));
    QCOMPARE(list->width(), field.width());
    QCOMPARE(list->alignment(), menu->alignment());
    QCOMPARE(menu->alignment(), Qt::Alignment(Qt::AlignCenter));
    list->close();
}

// These tests create and show widgets, so they need the full application object, unlike the tests
// that run with the guiless main.
QTEST_MAIN(TstDawMaster)
#include "tst_dawmaster.moc"
