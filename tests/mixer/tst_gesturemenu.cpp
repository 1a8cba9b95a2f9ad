// The right-click menus of faders, knobs and mute/solo buttons: every entry
// leaves the device exactly as its modifier gesture does. Each case runs the
// gesture on one in-process device and the plain gesture plus the menu entry
// on a second, identical one, and compares every parameter and the saved mute
// states of the two.
#include "MixerFixture.h"

#include "controls/CDial.h"
#include "controls/DialController.h"
#include "controls/FaderController.h"
#include "controls/SimpleToggleButtonController.h"
#include "controls/TextSliderController.h"
#include "mixer/DawMasterArea.h"
#include "mixer/DawUnit.h"
#include "mixer/GestureMenu.h"
#include "mixer/MasterUnit.h"
#include "mixer/SendModule.h"

#include <QAction>
#include <QStyle>
#include <QTest>

#include <functional>

using namespace MixerTest;

namespace {

// The mixer with the DAW and master sections on the same device.
class Desk
{
public:
    // Members are initialised in declaration order, so m_mixer exists before its setup is passed
    // to the sections, and it outlives them on destruction. Every Desk goes through the same
    // steps, which is what makes two of them comparable.
    Desk() : m_sections(std::make_unique<DawMasterArea>(nullptr, m_mixer.setup()))
    {
        settle();
        prepare();
    }

    Mixer &mixer() { return m_mixer; }
    ChStrip *strip(int slot) { return m_mixer.strip(slot); }
    DawUnit *daw() { return m_sections->dawUnit(); }
    MasterUnit *master() { return m_sections->masterUnit(); }

    // Every parameter a gesture can reach, and the remembered mute states.
    QList<int> state() const
    {
        // Entry id * 28 + channel holds one parameter, which gives 131 * 28 = 3668 values; the
        // saved mute bytes follow. The failure message of the comparison test relies on this
        // order.
        QList<int> values;
        for (quint16 id = 0; id <= 130; ++id)
            for (quint16 channel = 0; channel < 28; ++channel)
                values << m_mixer.get(id, channel);
        for (char byte : m_mixer.setup()->muteSolo()->savedMutesBytes())
            values << int(byte);
        return values;
    }

private:
    // Distinct levels and pans per mix, away from every reset value, and MIX 2
    // in solo mode with ANLG 7 soloed.
    void prepare()
    {
        // Adding k gives each mix its own value, for example input faders at 20, 21, 22 and 23. If
        // the mixes started out equal, an entry that failed to spread a value could go unnoticed.
        kxdriver::IMemoryApi *api = m_mixer.api();
        for (int k = 0; k < 4; ++k) {
            for (quint16 channel = 0; channel < 28; ++channel) {
                api->SetParam(quint16(ParamId::kInputFaderBase + k), channel, 20 + k, 0, 0, 1);
                api->SetParam(quint16(ParamId::kInputPanBase + k), channel, k - 5, 0, 0, 1);
            }
            api->SetParam(quint16(ParamId::kDawFaderBase + k), 0, 30 + k, 0, 0, 1);
            api->SetParam(quint16(ParamId::kDawPanBase + k), 0, 4 + k, 0, 0, 1);
            api->SetParam(quint16(ParamId::kMasterFaderBase + k), 0, 40 + k, 0, 0, 1);
            api->SetParam(quint16(ParamId::kMasterPanBase + k), 0, -4 - k, 0, 0, 1);
            api->SetParam(quint16(ParamId::kReverbReturnBase + k), 0, 50 + k, 0, 0, 1);
        }
        // The reverb send and the reverb time have no per-mix copies, so one value each is enough.
        for (quint16 channel = 0; channel < 28; ++channel)
            api->SetParam(ParamId::kReverbSend, channel, 11, 0, 0, 1);
        api->SetParam(ParamId::kReverbTime, 0, 5, 0, 0, 1);
        // The solo is entered both in the setup's mute/solo object and in the device parameter, so
        // the two agree before a test begins. Mix index 1 is MIX 2 and channel 6 is ANLG 7.
        m_mixer.setup()->muteSolo()->soloOn(6, 1);
        api->SetParam(quint16(ParamId::kInputSoloBase + 1), 6, 1, 0, 0, 1);
        settle();
    }

    Mixer m_mixer;
    std::unique_ptr<DawMasterArea> m_sections;
};

using Action = std::function<void(Desk &)>;
using Target = std::function<QWidget *(Desk &)>;

// Runs an action with the given modifiers in force. The scoped object lives until the function
// returns, so settle() still runs under the same modifiers as the action.
void held(Qt::KeyboardModifiers modifiers, const std::function<void()> &run)
{
    const KeyboardState::Scoped scoped(modifiers);
    run();
    settle();
}

// Takes a function that finds the fader, not the fader itself, because every Desk has its own
// widgets and the action runs later on whichever one it is given. The outer lambda copies its
// captures since it outlives this call; the inner one may use references because held() runs it at
// once.
Action setFader(FaderController *(*fader)(Desk &), int value, Qt::KeyboardModifiers modifiers)
{
    return [=](Desk &d) { held(modifiers, [&] { fader(d)->setValue(value, true); }); };
}

// Sets the value on the dial inside the controller, as the modifiers are read from the keyboard
// state and no mouse movement is needed.
Action turnKnob(DialController *(*knob)(Desk &), int value, Qt::KeyboardModifiers modifiers)
{
    return [=](Desk &d) { held(modifiers, [&] { knob(d)->dial()->setValue(value); }); };
}

// Also serves for the plain click: with kNone it runs the same path without a modifier.
Action clickButton(SimpleToggleButtonController *(*button)(Desk &), Qt::KeyboardModifiers modifiers)
{
    return [=](Desk &d) { held(modifiers, [&] { click(button(d)); }); };
}

Action ctrlPressFader(FaderController *(*fader)(Desk &))
{
    return [=](Desk &d) {
        held(Qt::ControlModifier, [&] {
            // The position is taken once, before the press, so the release lands on the same point
            // even if the press moves the knob.
            const QPoint knob = fader(d)->knobRect().center();
            press(fader(d), knob);
            release(fader(d), knob);
        });
    };
}

// The knob counterpart of ctrlPressFader: the events go to the inner dial, at its centre.
Action ctrlPressKnob(DialController *(*knob)(Desk &))
{
    return [=](Desk &d) {
        held(Qt::ControlModifier, [&] {
            CDial *dial = knob(d)->dial();
            press(dial, dial->rect().center());
            release(dial, dial->rect().center());
        });
    };
}

// Sends the order in which Qt reports a double click: press, release, double click, release. No
// modifier is involved, so it does without held() and has to settle by itself.
Action doubleClickFader(FaderController *(*fader)(Desk &))
{
    return [=](Desk &d) {
        FaderController *f = fader(d);
        const QPoint knob = f->knobRect().center();
        press(f, knob);
        release(f, knob);
        mouse(f, QEvent::MouseButtonDblClick, knob, Qt::LeftButton, Qt::LeftButton);
        release(f, knob);
        settle();
    };
}

// Sets the number field directly under the modifiers, as setFader does for the fader.
Action setField(TextSliderController *(*field)(Desk &), int value, Qt::KeyboardModifiers modifiers)
{
    return [=](Desk &d) { held(modifiers, [&] { field(d)->setValue(value); }); };
}

// A Ctrl press anywhere on a field will do, so its centre is used; unlike a fader, it has no knob
// to aim at.
Action ctrlPressField(TextSliderController *(*field)(Desk &))
{
    return [=](Desk &d) {
        held(Qt::ControlModifier, [&] {
            press(field(d), field(d)->rect().center());
            release(field(d), field(d)->rect().center());
        });
    };
}

// A callable that does nothing, since calling an empty std::function throws
// std::bad_function_call.
const Action kNothing = [](Desk &) {};

// This and the functions below look a control up in whichever Desk they are given. They are plain
// functions so that they fit the function pointer parameters of the action makers above.
FaderController *inputFader(Desk &d)
{
    return d.strip(16)->fader();
} // ADAT B1
DialController *inputPan(Desk &d)
{
    return d.strip(3)->panKnob();
} // ANLG 4
DialController *inputSend(Desk &d)
{
    return d.strip(9)->sendModule()->knob();
}
SimpleToggleButtonController *inputMute(Desk &d)
{
    return d.strip(2)->muteButton();
}
// Slot 10 is neither the channel soloed in prepare() nor one of the two that the clear case solos,
// so its own solo starts out off.
SimpleToggleButtonController *inputSolo(Desk &d)
{
    return d.strip(10)->soloButton();
}
TextSliderController *inputFaderField(Desk &d)
{
    return d.strip(16)->faderField();
}
TextSliderController *inputPanField(Desk &d)
{
    return d.strip(3)->panField();
}
// The field and the knob for the reverb time each have a case, because the menu is created for the
// widget that was clicked.
TextSliderController *reverbTimeField(Desk &d)
{
    return d.master()->reverbTimeField();
}
FaderController *dawFader(Desk &d)
{
    return d.daw()->fader();
}
DialController *dawPan(Desk &d)
{
    return d.daw()->panKnob();
}
SimpleToggleButtonController *dawMute(Desk &d)
{
    return d.daw()->muteButton();
}
SimpleToggleButtonController *dawSolo(Desk &d)
{
    return d.daw()->soloButton();
}
FaderController *masterFader(Desk &d)
{
    return d.master()->fader();
}
DialController *masterPan(Desk &d)
{
    return d.master()->panKnob();
}
DialController *reverbReturn(Desk &d)
{
    return d.master()->reverbReturnKnob();
}
DialController *reverbTime(Desk &d)
{
    return d.master()->reverbTimeKnob();
}
SimpleToggleButtonController *masterMute(Desk &d)
{
    return d.master()->muteButton();
}

// One comparison between two desks. The first runs setUp and gesture; the second runs setUp and
// plain, then triggers entry in the menu of control. Both must end in the same state.
struct Case {
    const char *name;
    Action setUp;   // on both devices first
    Action gesture; // the modifier gesture
    // Where the entry needs no value set beforehand, as for 0 dB, default or clearing the solos,
    // this is kNothing.
    Action plain;   // the same without the modifier, before the entry
    // Looked up on the second desk only, after its plain gesture has run.
    Target control;
    QString entry;
};

// Alt goes with the entries for all mixes, Shift+Ctrl with those for all inputs.
const Qt::KeyboardModifiers kAlt = Qt::AltModifier;
const Qt::KeyboardModifiers kShiftCtrl = Qt::ShiftModifier | Qt::ControlModifier;
const Qt::KeyboardModifiers kNone = Qt::NoModifier;

// Builds the table anew on each call. The data function and the test both index into it, so the
// order must not vary between calls.
QList<Case> cases()
{
    const QString allMixes = GestureMenu::allMixesText();
    const QString allInputs = GestureMenu::allInputsText();
    const QString zero = GestureMenu::zeroDecibelsText();
    const QString byDefault = GestureMenu::defaultText();
    // Solos slot 4 with a plain click and slot 12 with an Alt click, on top of the solo from
    // prepare(). Clearing therefore has to deal with several channels, not just one.
    const Action soloTwo = [](Desk &d) {
        held(kNone, [&] { click(d.strip(4)->soloButton()); });
        held(kAlt, [&] { click(d.strip(12)->soloButton()); });
    };
    // In the first case the gesture desk sets slot 16's fader to 70 with Alt held, while the menu
    // desk sets 70 without it and then triggers the entry for all mixes. The unmute and solo
    // release cases first Alt-click in setUp, so that the second click switches off and the entry
    // has to spread an off state.
    return {
        {"input fader, all mixes", kNothing, setFader(inputFader, 70, kAlt),
         setFader(inputFader, 70, kNone), [](Desk &d) { return d.strip(16)->fader(); }, allMixes},
        {"input fader, all inputs", kNothing, setFader(inputFader, 64, kShiftCtrl),
         setFader(inputFader, 64, kNone), [](Desk &d) { return d.strip(16)->fader(); }, allInputs},
        {"input fader, 0 dB", kNothing, doubleClickFader(inputFader), kNothing,
         [](Desk &d) { return d.strip(16)->fader(); }, zero},
        {"input fader, default", kNothing, ctrlPressFader(inputFader), kNothing,
         [](Desk &d) { return d.strip(16)->fader(); }, byDefault},
        {"input fader field, all mixes", kNothing, setField(inputFaderField, 71, kAlt),
         setField(inputFaderField, 71, kNone), [](Desk &d) { return d.strip(16)->faderField(); },
         allMixes},
        {"input fader field, default", kNothing, ctrlPressField(inputFaderField), kNothing,
         [](Desk &d) { return d.strip(16)->faderField(); }, byDefault},
        {"input pan field, all mixes", kNothing, setField(inputPanField, -7, kAlt),
         setField(inputPanField, -7, kNone), [](Desk &d) { return d.strip(3)->panField(); },
         allMixes},
        {"reverb time field, default", kNothing, ctrlPressField(reverbTimeField), kNothing,
         [](Desk &d) { return d.master()->reverbTimeField(); }, byDefault},
        {"input pan, all mixes", kNothing, turnKnob(inputPan, 9, kAlt),
         turnKnob(inputPan, 9, kNone), [](Desk &d) { return d.strip(3)->panKnob(); }, allMixes},
        {"input pan, default", kNothing, ctrlPressKnob(inputPan), kNothing,
         [](Desk &d) { return d.strip(3)->panKnob(); }, byDefault},
        {"reverb send, default", kNothing, ctrlPressKnob(inputSend), kNothing,
         [](Desk &d) { return d.strip(9)->sendModule()->knob(); }, byDefault},
        {"input mute, all mixes", kNothing, clickButton(inputMute, kAlt),
         clickButton(inputMute, kNone), [](Desk &d) { return d.strip(2)->muteButton(); }, allMixes},
        {"input unmute, all mixes", clickButton(inputMute, kAlt), clickButton(inputMute, kAlt),
         clickButton(inputMute, kNone), [](Desk &d) { return d.strip(2)->muteButton(); }, allMixes},
        {"input mute, all inputs", kNothing, clickButton(inputMute, kShiftCtrl),
         clickButton(inputMute, kNone), [](Desk &d) { return d.strip(2)->muteButton(); },
         allInputs},
        {"input solo, all mixes", kNothing, clickButton(inputSolo, kAlt),
         clickButton(inputSolo, kNone), [](Desk &d) { return d.strip(10)->soloButton(); },
         allMixes},
        {"input solo release, all mixes", clickButton(inputSolo, kAlt),
         clickButton(inputSolo, kAlt), clickButton(inputSolo, kNone),
         [](Desk &d) { return d.strip(10)->soloButton(); }, allMixes},
        {"input solo, all inputs", kNothing, clickButton(inputSolo, kShiftCtrl),
         clickButton(inputSolo, kNone), [](Desk &d) { return d.strip(10)->soloButton(); },
         allInputs},
        {"clear all solos", soloTwo, clickButton(inputSolo, Qt::ControlModifier | Qt::AltModifier),
         kNothing, [](Desk &d) { return d.strip(10)->soloButton(); },
         GestureMenu::clearSolosText()},
        {"DAW fader, all mixes", kNothing, setFader(dawFader, 90, kAlt),
         setFader(dawFader, 90, kNone), [](Desk &d) { return d.daw()->fader(); }, allMixes},
        {"DAW fader, 0 dB", kNothing, doubleClickFader(dawFader), kNothing,
         [](Desk &d) { return d.daw()->fader(); }, zero},
        {"DAW pan, all mixes", kNothing, turnKnob(dawPan, -12, kAlt), turnKnob(dawPan, -12, kNone),
         [](Desk &d) { return d.daw()->panKnob(); }, allMixes},
        {"DAW mute, all mixes", kNothing, clickButton(dawMute, kAlt), clickButton(dawMute, kNone),
         [](Desk &d) { return d.daw()->muteButton(); }, allMixes},
        {"DAW solo, all mixes", kNothing, clickButton(dawSolo, kAlt), clickButton(dawSolo, kNone),
         [](Desk &d) { return d.daw()->soloButton(); }, allMixes},
        {"master fader, all mixes", kNothing, setFader(masterFader, 99, kAlt),
         setFader(masterFader, 99, kNone), [](Desk &d) { return d.master()->fader(); }, allMixes},
        {"master fader, 0 dB", kNothing, doubleClickFader(masterFader), kNothing,
         [](Desk &d) { return d.master()->fader(); }, zero},
        {"master fader, default", kNothing, ctrlPressFader(masterFader), kNothing,
         [](Desk &d) { return d.master()->fader(); }, byDefault},
        {"master pan, all mixes", kNothing, turnKnob(masterPan, 13, kAlt),
         turnKnob(masterPan, 13, kNone), [](Desk &d) { return d.master()->panKnob(); }, allMixes},
        {"reverb return, all mixes", kNothing, turnKnob(reverbReturn, 77, kAlt),
         turnKnob(reverbReturn, 77, kNone), [](Desk &d) { return d.master()->reverbReturnKnob(); },
         allMixes},
        {"reverb time, default", kNothing, ctrlPressKnob(reverbTime), kNothing,
         [](Desk &d) { return d.master()->reverbTimeKnob(); }, byDefault},
        {"master mute, all mixes", kNothing, clickButton(masterMute, kAlt),
         clickButton(masterMute, kNone), [](Desk &d) { return d.master()->muteButton(); },
         allMixes},
    };
}

// Triggers the entry directly without opening the menu, so no popup waits for input. The result is
// false if the control gets no menu or the menu lacks the entry, which lets the caller fail at its
// own QVERIFY.
bool trigger(QWidget *control, const QString &entry)
{
    std::unique_ptr<GestureMenu> menu(GestureMenu::create(control));
    if (!menu)
        return false;
    QAction *action = menu->entry(entry);
    if (!action)
        return false;
    action->trigger();
    // Lets the entry's writes finish before the caller reads the device state, while the menu
    // still exists.
    settle();
    return true;
}

} // namespace

// The first test compares what entries do, the second which entries a control offers and in what
// order, and the third covers the menu's style and the case where no menu is made.
class TestGestureMenu : public QObject
{
    Q_OBJECT

private slots:
    void entryWritesWhatItsGestureWrites_data();
    void entryWritesWhatItsGestureWrites();
    void entriesFitTheControl_data();
    void entriesFitTheControl();
    void menusUseThePanelStyle();
};

void TestGestureMenu::entryWritesWhatItsGestureWrites_data()
{
    QTest::addColumn<int>("index");
    const QList<Case> all = cases();
    // A row carries only the position in cases(); the test builds the list again and picks the
    // same element.
    for (int i = 0; i < all.size(); ++i)
        QTest::newRow(all.at(i).name) << i;
}

void TestGestureMenu::entryWritesWhatItsGestureWrites()
{
    QFETCH(int, index);
    // cases() returns a temporary list that is gone after this statement, so the case has to be
    // copied, not held by reference.
    const Case c = cases().at(index);

    Desk byGesture;
    c.setUp(byGesture);
    c.gesture(byGesture);

    Desk byMenu;
    c.setUp(byMenu);
    c.plain(byMenu);
    // Taken after the plain gesture, so that a later difference can come only from the menu entry.
    const QList<int> beforeEntry = byMenu.state();
    QVERIFY(trigger(c.control(byMenu), c.entry));

    // The entry did something the plain gesture did not, and it was exactly
    // what the modifier gesture does.
    QVERIFY(byMenu.state() != beforeEntry);
    // The lists are compared element by element rather than with one QCOMPARE, so that a failure
    // can name the parameter and channel.
    const QList<int> expected = byGesture.state();
    const QList<int> actual = byMenu.state();
    for (int i = 0; i < expected.size(); ++i) {
        if (expected.at(i) != actual.at(i)) {
            // Undoes the indexing of state(): i = 462 gives id 16, channel 14. From i = 3668 on,
            // the quotient is 131 or more and the element is a byte of the saved mutes.
            const int param = i / 28;
            QFAIL(
                qPrintable(QStringLiteral("id %1 channel %2 (or saved state): gesture %3, menu %4")
                               .arg(param)
                               .arg(i % 28)
                               .arg(expected.at(i))
                               .arg(actual.at(i))));
        }
    }
}

void TestGestureMenu::entriesFitTheControl_data()
{
    // The number is an index into the controls array of entriesFitTheControl(), so a new row needs
    // its widget added there at the same position.
    QTest::addColumn<int>("control");
    QTest::addColumn<QStringList>("entries");
    const QString allMixes = GestureMenu::allMixesText();
    const QString allInputs = GestureMenu::allInputsText();
    const QString zero = GestureMenu::zeroDecibelsText();
    const QString byDefault = GestureMenu::defaultText();
    QTest::newRow("input fader") << 0 << QStringList{allMixes, allInputs, zero, byDefault};
    // The DAW and master sections are not among the inputs, so the entry for all inputs must be
    // absent from their menus.
    QTest::newRow("DAW fader: no inputs") << 1 << QStringList{allMixes, zero, byDefault};
    QTest::newRow("master fader") << 2 << QStringList{allMixes, zero, byDefault};
    QTest::newRow("reverb time: one value") << 3 << QStringList{byDefault};
    QTest::newRow("send knob") << 4 << QStringList{byDefault};
    QTest::newRow("solo") << 5 << QStringList{allMixes, allInputs, GestureMenu::clearSolosText()};
    QTest::newRow("master mute") << 6 << QStringList{allMixes};
    QTest::newRow("fader field: as its fader")
        << 7 << QStringList{allMixes, allInputs, zero, byDefault};
    QTest::newRow("reverb time field") << 8 << QStringList{byDefault};
}

void TestGestureMenu::entriesFitTheControl()
{
    QFETCH(int, control);
    QFETCH(QStringList, entries);
    Desk d;
    // The order matches the numbers in the data rows, from 0 for the input fader to 8 for the
    // reverb time field.
    QWidget *const controls[] = {d.strip(0)->fader(),
                                 d.daw()->fader(),
                                 d.master()->fader(),
                                 d.master()->reverbTimeKnob(),
                                 d.strip(1)->sendModule()->knob(),
                                 d.strip(1)->soloButton(),
                                 d.master()->muteButton(),
                                 d.strip(0)->faderField(),
                                 d.master()->reverbTimeField()};
    std::unique_ptr<GestureMenu> menu(GestureMenu::create(controls[control]));
    QVERIFY(menu);
    QStringList shown;
    for (QAction *action : menu->actions())
        shown << action->text();
    // Comparing whole lists fixes the order as well as the choice of entries; an extra action,
    // even one without text, would fail too.
    QCOMPARE(shown, entries);
}

void TestGestureMenu::menusUseThePanelStyle()
{
    Desk d;
    std::unique_ptr<GestureMenu> menu(GestureMenu::create(d.strip(0)->muteButton()));
    QVERIFY(menu);
    // inherits() compares class names from the meta-object, so the style's header is not needed
    // here.
    QVERIFY(menu->style()->inherits("CMenuStyle"));

    // A strip slot without a channel offers nothing to spread.
    d.mixer().setLayout(3);
    // Confirms the precondition: slot 20 must be empty in layout 3, or the missing menu below
    // would prove nothing.
    QVERIFY(!d.strip(20)->showsChannel());
    // create() returns null here instead of an empty menu, which is why trigger() tests its result
    // before using it.
    std::unique_ptr<GestureMenu> none(GestureMenu::create(d.strip(20)->muteButton()));
    QVERIFY(!none);
}

QTEST_MAIN(TestGestureMenu)
#include "tst_gesturemenu.moc"
