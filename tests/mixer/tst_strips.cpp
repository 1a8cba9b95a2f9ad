// Input strips and pair units against the in-process device: what a strip
// shows and is bound to in every digital layout, linking, the fader and pan
// gestures, mix selection, the reverb send cover, mute and solo through the
// mute and solo logic, the insert-point menu of a linked pair and the phantom
// power indicators.

#include "KnobPointer.h"
#include "MixerFixture.h"

#include "controls/CDial.h"
#include "controls/DialController.h"
#include "controls/FaderController.h"
#include "controls/LabelController.h"
#include "controls/PopupMenuBoxController2.h"
#include "controls/SimpleToggleButtonController.h"
#include "controls/SkinPixmaps.h"
#include "controls/TextSliderController.h"
#include "mixer/DawMasterArea.h"
#include "mixer/DawUnit.h"
#include "mixer/MasterUnit.h"
#include "mixer/MeterController.h"
#include "mixer/MixerParamMap.h"
#include "mixer/P48VModule.h"
#include "mixer/SendModule.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QSignalSpy>
#include <QTest>

using namespace MixerTest;

namespace {

// Goes through SkinPixmaps rather than loading the picture itself, because stripFollowsItsSlot()
// compares cache keys, and two separately loaded copies of one picture would have different keys.
QPixmap icon(const char *name)
{
    return SkinPixmaps::pixmap(QStringLiteral(":/images/") + QLatin1String(name));
}

// Drags a fader's knob by dy pixels with the given modifiers held.
int dragFader(FaderController *fader, int dy, Qt::KeyboardModifiers modifiers)
{
    // The modifiers stay held until the function returns, so the press, both moves, the release
    // and settle() run under them.
    const KeyboardState::Scoped held(modifiers);
    const QPoint grab = fader->knobRect().center();
    press(fader, grab);
    // The drag goes in two moves, as a hand would make it: with dy = -40 the pointer passes -20
    // and then -40. A negative dy is upwards and raises the value.
    move(fader, grab + QPoint(0, dy / 2));
    move(fader, grab + QPoint(0, dy));
    release(fader, grab + QPoint(0, dy));
    settle();
    return fader->value();
}

} // namespace

// Each test builds its own Mixer, so device values, links and layouts start fresh and the tests do
// not depend on their order.
class TestStrips : public QObject
{
    Q_OBJECT

private slots:
    void stripFollowsItsSlot_data();
    void stripFollowsItsSlot();
    void slotWithoutChannelHoldsNothing();
    void linkWritesTheLeftChannelOnly_data();
    void linkWritesTheLeftChannelOnly();
    void linkReportFromTheDevice();
    void faderGestures_data();
    void faderGestures();
    void altPanReachesAllMixes();
    void doubleClickSetsZeroDecibels();
    void mixSelectionRebinds();
    void reverbSendCover();
    void knobPictureShowsTheAngleTheMouseSets_data();
    void knobPictureShowsTheAngleTheMouseSets();
    void muteButtonWritesTheOnSwitch();
    void soloClickEntersSoloMode_data();
    void soloClickEntersSoloMode();
    void muteSilencedBySoloLooksDimmed();
    void insertPointOfALinkedPair();
    void phantomLightsItsPairOnly();
    void mouseModesFollowTheSetup();
};

void TestStrips::stripFollowsItsSlot_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("name");
    // A channel has two numbers. ADAT B1 is channel index 16 but parameter channel 18, SPDIF A1 is
    // index 24 but parameter channel 16; analog channels and SPDIF B use the same number for both.
    QTest::addColumn<int>("channelIndex");
    QTest::addColumn<int>("paramChannel");
    QTest::addColumn<QString>("iconName");

    // Port A still carries ADAT in slots 8 to 15, so port B's two S/PDIF channels take slots 16
    // and 17.
    QTest::newRow("port B S/PDIF: slot 16 is SPDIF B1")
        << 1 << 16 << "SPDIF B1" << 26 << 26 << "kx_icon_adat.png";
    QTest::newRow("port B S/PDIF: slot 17 is SPDIF B2")
        << 1 << 17 << "SPDIF B2" << 27 << 27 << "kx_icon_adat.png";
    QTest::newRow("layout 0: slot 16 is ADAT B1 on channel 18")
        << 0 << 16 << "ADAT B1" << 16 << 18 << "kx_icon_adat.png";
    QTest::newRow("port A S/PDIF: slot 8 is SPDIF A1 on channel 16")
        << 2 << 8 << "SPDIF A1" << 24 << 16 << "kx_icon_adat.png";
    // Two S/PDIF channels fill slots 8 and 9, so port B moves up to slot 10 while its parameter
    // channel stays 18.
    QTest::newRow("port A S/PDIF: slot 10 is ADAT B1")
        << 2 << 10 << "ADAT B1" << 16 << 18 << "kx_icon_adat.png";
    QTest::newRow("both S/PDIF: slot 11 is SPDIF B2")
        << 3 << 11 << "SPDIF B2" << 27 << 27 << "kx_icon_adat.png";
    // ADAT B1 in slot 12 leaves port A the four slots 8 to 11.
    QTest::newRow("double rate: slot 12 is ADAT B1")
        << 4 << 12 << "ADAT B1" << 16 << 18 << "kx_icon_adat.png";
    QTest::newRow("analog strips never move")
        << 6 << 3 << "ANLG 4" << 3 << 3 << "kx_icon_analog.png";
}

void TestStrips::stripFollowsItsSlot()
{
    QFETCH(int, layout);
    QFETCH(int, slot);
    QFETCH(QString, name);
    QFETCH(int, channelIndex);
    QFETCH(int, paramChannel);
    QFETCH(QString, iconName);

    Mixer m;
    // The device's values of the channel the slot is about to show.
    const quint16 p = quint16(paramChannel);
    // The values are written before the layout changes, while the slot may still show another
    // channel. The strip must therefore fetch them when it is bound anew instead of waiting for a
    // report.
    m.api()->SetParam(ParamId::kInputFaderBase, p, 60, 0, 0, 1);
    m.api()->SetParam(ParamId::kInputPanBase, p, -5, 0, 0, 1);
    m.api()->SetParam(ParamId::kInputOnBase, p, 0, 0, 0, 1);
    m.api()->SetParam(ParamId::kReverbSend, p, 77, 0, 0, 1);
    m.setLayout(layout);
    QCOMPARE(m.setup()->digitalLayout(), layout);

    ChStrip *strip = m.strip(slot);
    QCOMPARE(strip->channelIndex(), channelIndex);
    QCOMPARE(int(strip->paramChannel()), paramChannel);
    QCOMPARE(strip->nameLabel()->text(), name);
    // Equal cache keys mean that the label shows the very pixmap the skin hands out, so no pixels
    // need comparing.
    QCOMPARE(strip->inputIcon()->image().cacheKey(), icon(qPrintable(iconName)).cacheKey());

    struct Bound {
        AbstractController *control;
        int id;
    };
    // The ids are those of the first mix, which is selected in a new setup. A knob or fader and
    // its text field share one id and must be bound to the same channel.
    const Bound bound[] = {{strip->fader(), 16},
                           {strip->faderField(), 16},
                           {strip->muteButton(), 11},
                           {strip->soloButton(), 7},
                           {strip->panKnob(), 21},
                           {strip->panField(), 21},
                           {strip->sendModule()->knob(), 20},
                           {strip->sendModule()->field(), 20}};
    for (const Bound &b : bound) {
        QVERIFY2(b.control->isBound(), qPrintable(b.control->objectName()));
        QCOMPARE(int(b.control->functionId()), b.id);
        QCOMPARE(int(b.control->channel()), paramChannel);
    }
    // The meter is addressed by channel index, not by parameter channel: for ADAT B1 that is 16
    // and not 18.
    QCOMPARE(strip->meter()->channelIndex(), quint16(channelIndex));
    QVERIFY(strip->meter()->isAttached());
    // Two slots make a unit, and the even one is its left side: slot 16 is the left strip of unit
    // 8. The link button belongs to that left channel, so odd slots have nothing to check here.
    if (slot % 2 == 0) {
        ChUnit *unit = m.unit(slot / 2);
        QCOMPARE(unit->leftChannelIndex(), channelIndex);
        QCOMPARE(int(unit->linkButton()->channel()), paramChannel);
        QCOMPARE(int(unit->linkButton()->functionId()), 0);
    }

    // The controls show the new channel's values.
    QCOMPARE(strip->fader()->value(), 60);
    QCOMPARE(strip->panKnob()->value(), -5);
    // The on switch was written as 0, which is a lit mute button.
    QVERIFY(strip->muteButton()->isChecked());
    QCOMPARE(strip->sendModule()->knob()->value(), 77);
}

void TestStrips::slotWithoutChannelHoldsNothing()
{
    Mixer m;
    // 8 analog, 8 ADAT and 2 S/PDIF channels use slots 0 to 17.
    m.setLayout(1); // slots 18..23 show nothing
    ChStrip *strip = m.strip(18);
    QCOMPARE(strip->channelIndex(), -1);
    QVERIFY(!strip->fader()->isBound());
    QVERIFY(!strip->muteButton()->isBound());
    QVERIFY(!strip->sendModule()->knob()->isBound());
    QVERIFY(!strip->meter()->isAttached());
    QVERIFY(!m.unit(9)->linkButton()->isBound());

    // A mix change leaves it alone; going back to layout 0 binds it to ADAT B3.
    m.setup()->setOutputChannel(1);
    settle();
    QVERIFY(!strip->fader()->isBound());
    m.setLayout(0);
    QCOMPARE(strip->channelIndex(), 18);
    // The mix changed while the strip was unbound, so it has to take the current mix when it is
    // bound again: 16 + 1 = 17.
    QCOMPARE(int(strip->fader()->functionId()), 17); // MIX 2 is selected
    QCOMPARE(int(strip->fader()->channel()), 20);
    QVERIFY(strip->meter()->isAttached());
    QCOMPARE(int(m.unit(9)->linkButton()->channel()), 20);
}

void TestStrips::linkWritesTheLeftChannelOnly_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("unitIndex");
    QTest::addColumn<int>("paramChannel");

    QTest::newRow("ADAT B1/B2") << 0 << 8 << 18;
    QTest::newRow("ANLG 3/4") << 0 << 1 << 2;
    QTest::newRow("SPDIF A1/A2") << 2 << 4 << 16;
    // Unit 8 holds slots 16 and 17. In layout 1 these are SPDIF B, so the same button that wrote
    // to channel 18 in layout 0 must now write to 26.
    QTest::newRow("SPDIF B1/B2 after the layout change") << 1 << 8 << 26;
}

void TestStrips::linkWritesTheLeftChannelOnly()
{
    QFETCH(int, layout);
    QFETCH(int, unitIndex);
    QFETCH(int, paramChannel);

    Mixer m;
    m.setLayout(layout);
    ChUnit *unit = m.unit(unitIndex);
    // An unlinked pair shows a gap and both effect modules. isHidden() asks only about the
    // module's own hiding, so the answer does not depend on the mixer being on screen.
    QVERIFY(unit->showsGap());
    QVERIFY(!unit->rightStrip()->effectModule()->isHidden());

    // The log starts after the layout change, so reports from rebinding the strips are not counted
    // as writes of the link button.
    ReportLog log(m.api());
    log.watchInputs(ParamId::kStereoLink);
    click(unit->linkButton());
    settle();

    // Every input channel is read, not only the pair, so a write to the right partner or to
    // another pair's channel would show up as a 1.
    for (int channel = 0; channel < 28; ++channel)
        QCOMPARE(m.get(ParamId::kStereoLink, quint16(channel)), channel == paramChannel ? 1 : 0);
    QVERIFY(!log.reports().empty());
    for (const Report &report : log.reports())
        QCOMPARE(int(report.channel), paramChannel);
    QVERIFY(unit->linkButton()->isChecked());
    QVERIFY(!unit->showsGap());
    QVERIFY(unit->rightStrip()->effectModule()->isHidden());
    QVERIFY(!unit->leftStrip()->effectModule()->isHidden());

    log.clear();
    click(unit->linkButton());
    settle();
    QCOMPARE(m.get(ParamId::kStereoLink, quint16(paramChannel)), 0);
    // A report holds id, channel and value. Unlinking must cause exactly one, {0, channel, 0}; a
    // second write to the partner would make the list longer.
    QCOMPARE(log.reports(), (std::vector<Report>{{0, quint16(paramChannel), 0}}));
    QVERIFY(unit->showsGap());
    QVERIFY(!unit->rightStrip()->effectModule()->isHidden());
}

void TestStrips::linkReportFromTheDevice()
{
    Mixer m;
    ChUnit *unit = m.unit(8);
    ReportLog log(m.api());
    log.watchInputs(ParamId::kStereoLink);
    // A report from the device may move the button but must not look like a click. The signal
    // count at the end tells the two apart.
    QSignalSpy toggled(unit->linkButton(), &ToggleButtonController::toggled);

    m.set(ParamId::kStereoLink, 18, 1); // a scene recall, another program ...
    QVERIFY(unit->linkButton()->isChecked());
    QVERIFY(!unit->showsGap());
    QVERIFY(unit->rightStrip()->effectModule()->isHidden());
    m.set(ParamId::kStereoLink, 18, 0);
    QVERIFY(!unit->linkButton()->isChecked());
    QVERIFY(unit->showsGap());
    QVERIFY(!unit->rightStrip()->effectModule()->isHidden());

    // Nothing was written back: the two reports are the two writes above.
    QCOMPARE(log.reports(), (std::vector<Report>{{0, 18, 1}, {0, 18, 0}}));
    QCOMPARE(toggled.count(), 0);
}

void TestStrips::faderGestures_data()
{
    QTest::addColumn<int>("mix");
    // The modifiers travel as an int and are turned back into Qt flags for the drag. The two flags
    // after them say how far the new level must spread: over the mixes of one input, or over the
    // inputs of one mix.
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("allMixes");
    QTest::addColumn<bool>("allInputs");

    QTest::newRow("plain drag, MIX 1") << 0 << int(Qt::NoModifier) << false << false;
    QTest::newRow("Alt, MIX 1") << 0 << int(Qt::AltModifier) << true << false;
    QTest::newRow("Alt, MIX 3") << 2 << int(Qt::AltModifier) << true << false;
    QTest::newRow("Shift+Ctrl, MIX 1")
        << 0 << int(Qt::ShiftModifier | Qt::ControlModifier) << false << true;
    QTest::newRow("Shift+Ctrl, MIX 4")
        << 3 << int(Qt::ShiftModifier | Qt::ControlModifier) << false << true;
    // The modifiers must match a gesture exactly. With an extra key held, the drag still works but
    // moves only the one fader of the selected mix.
    QTest::newRow("Alt+Ctrl is no gesture")
        << 1 << int(Qt::AltModifier | Qt::ControlModifier) << false << false;
    QTest::newRow("Alt+Shift is no gesture")
        << 1 << int(Qt::AltModifier | Qt::ShiftModifier) << false << false;
}

void TestStrips::faderGestures()
{
    QFETCH(int, mix);
    QFETCH(int, modifiers);
    QFETCH(bool, allMixes);
    QFETCH(bool, allInputs);

    Mixer m;
    // Distinct starting levels everywhere.
    for (int k = 0; k < 4; ++k)
        for (quint16 channel = 0; channel < 28; ++channel)
            m.api()->SetParam(quint16(16 + k), channel, 20 + k, 0, 0, 1);
    // Mix k starts at 20 + k, so the four mixes hold 20, 21, 22 and 23 and a write to the wrong
    // one cannot go unnoticed.
    m.setup()->setOutputChannel(mix);
    settle();

    ChStrip *strip = m.strip(16); // ADAT B1, parameter channel 18
    FaderController *fader = strip->fader();
    QCOMPARE(int(fader->functionId()), 16 + mix);
    const int level = dragFader(fader, -40, Qt::KeyboardModifiers(modifiers));
    // The new level must differ from the starting one; otherwise the table check below could not
    // tell a write from no write.
    QVERIFY(level > 20 + mix);
    QCOMPARE(m.get(quint16(16 + mix), 18), level);

    for (int k = 0; k < 4; ++k) {
        for (quint16 channel = 0; channel < 28; ++channel) {
            int expected = 20 + k;
            // With Alt in MIX 3, channel 18 has the new level in all four mixes and the others
            // keep 20 + k. With Shift+Ctrl in MIX 4, the 28 channels of k = 3 have it and the
            // other mixes stay as they were.
            if ((channel == 18 && (k == mix || allMixes)) || (k == mix && allInputs))
                expected = level;
            QCOMPARE(m.get(quint16(16 + k), channel), expected);
        }
    }
}

void TestStrips::altPanReachesAllMixes()
{
    Mixer m;
    ChStrip *strip = m.strip(5); // ANLG 6
    {
        const KeyboardState::Scoped held(Qt::AltModifier);
        // Alt is released before settle() runs, so the gesture has to be recognised at the moment
        // the value changes and not when later events are handled.
        strip->panKnob()->dial()->setValue(7);
    }
    settle();
    for (int k = 0; k < 4; ++k)
        QCOMPARE(m.get(quint16(21 + k), 5), 7);
    QCOMPARE(m.get(21, 4), m.get(22, 4)); // the neighbour is untouched (both at default)

    strip->panKnob()->dial()->setValue(-3); // no modifier: the selected mix only
    settle();
    // The three other mixes still hold the 7 from the Alt gesture, which shows that the plain
    // change reached MIX 1 alone.
    QCOMPARE(m.get(21, 5), -3);
    for (int k = 1; k < 4; ++k)
        QCOMPARE(m.get(quint16(21 + k), 5), 7);
}

void TestStrips::doubleClickSetsZeroDecibels()
{
    Mixer m;
    m.set(16, 2, 40);
    FaderController *fader = m.strip(2)->fader();
    QCOMPARE(fader->value(), 40);
    const QPoint knob = fader->knobRect().center();
    // Qt delivers a double click as press, release, double click, release, and the test sends the
    // same order. The first press lands on the knob, so it gives the fader no reason to jump.
    press(fader, knob);
    release(fader, knob);
    mouse(fader, QEvent::MouseButtonDblClick, knob, Qt::LeftButton, Qt::LeftButton);
    release(fader, knob);
    settle();
    QCOMPARE(m.get(16, 2), ParamId::kFaderResetValue);
    QCOMPARE(fader->value(), ParamId::kFaderResetValue);
    QCOMPARE(m.get(17, 2), m.get(18, 2)); // other mixes keep their level
}

void TestStrips::mixSelectionRebinds()
{
    Mixer m;
    // Ids for MIX 3 are the first mix's id plus 2: fader 16 + 2, on switch 11 + 2, pan 21 + 2.
    // They are set before the mix is selected, so the controls must read them while rebinding.
    m.set(18, 4, 33); // MIX 3 fader of ANLG 5
    m.set(13, 4, 0);  // MIX 3 on switch: muted
    m.set(23, 4, 9);  // MIX 3 pan
    m.setup()->setOutputChannel(2);
    settle();

    ChStrip *strip = m.strip(4);
    QCOMPARE(int(strip->fader()->functionId()), 18);
    QCOMPARE(int(strip->faderField()->functionId()), 18);
    QCOMPARE(int(strip->muteButton()->functionId()), 13);
    QCOMPARE(int(strip->soloButton()->functionId()), 9);
    QCOMPARE(int(strip->panKnob()->functionId()), 23);
    QCOMPARE(int(strip->panField()->functionId()), 23);
    QCOMPARE(int(strip->sendModule()->knob()->functionId()), 20); // not per mix
    QCOMPARE(strip->fader()->value(), 33);
    QVERIFY(strip->muteButton()->isChecked());
    QCOMPARE(strip->panKnob()->value(), 9);

    // Every strip that shows a channel follows.
    for (int slot = 0; slot < 24; ++slot)
        QCOMPARE(int(m.strip(slot)->fader()->functionId()), 18);
}

void TestStrips::reverbSendCover()
{
    Mixer m;
    // The send is usable only while the selected mix is the one that carries the reverb. Both are
    // index 0 here, so the strips start uncovered.
    m.set(ParamId::kReverbMix, 0, 0);
    m.set(ParamId::kReverbSend, 3, 90);
    for (int slot = 0; slot < 24; ++slot)
        QVERIFY(m.strip(slot)->sendModule()->isUsable());

    m.setup()->setOutputChannel(1);
    settle();
    for (int slot = 0; slot < 24; ++slot)
        QVERIFY2(!m.strip(slot)->sendModule()->isUsable(), qPrintable(QString::number(slot)));
    SendModule *send = m.strip(3)->sendModule();
    QCOMPARE(send->knob()->value(), 90); // the send does not depend on the mix

    // The cover keeps the pointer away: the press lands on the cover.
    const QPoint knobCentre = send->knob()->geometry().center();
    QCOMPARE(send->childAt(knobCentre), send->cover());
    const QPoint fieldCentre = send->field()->geometry().center();
    QCOMPARE(send->childAt(fieldCentre), send->cover());
    // Nor do the keys (a knob or field focused before the cover came) or the
    // accessibility actions reach the send.
    const QList<QWidget *> sendInputs = {send->knob()->dial(), send->field()};
    for (QWidget *input : sendInputs) {
        // One step up and two down do not cancel out: if the keys got through, 90 would end at 89
        // and the check below would see it.
        QTest::keyClick(input, Qt::Key_Up);
        QTest::keyClick(input, Qt::Key_Down);
        QTest::keyClick(input, Qt::Key_Down);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(input);
        QVERIFY(accessible && accessible->actionInterface());
        accessible->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
        // The value interface is optional for an input. Where there is one, a value that got
        // through would show as 10.
        if (QAccessibleValueInterface *value = accessible->valueInterface())
            value->setCurrentValue(10);
        settle();
        QCOMPARE(m.get(ParamId::kReverbSend, 3), 90);
    }

    // The reverb mix moved to MIX 2 elsewhere (the master's send button).
    m.set(ParamId::kReverbMix, 0, 1);
    for (int slot = 0; slot < 24; ++slot)
        QVERIFY(m.strip(slot)->sendModule()->isUsable());
    // childAt() finds the innermost visible child, so with the cover gone it is the dial, whose
    // parent is the knob.
    QCOMPARE(send->childAt(knobCentre)->parentWidget(), send->knob());
    // Uncovered, the keys work again.
    QTest::keyClick(send->knob()->dial(), Qt::Key_Up);
    settle();
    QCOMPARE(m.get(ParamId::kReverbSend, 3), 91);

    // Now the reverb stays on MIX 2 while MIX 1 is selected, the opposite mismatch. Moving the
    // reverb mix back must uncover the send without another mix selection.
    m.setup()->setOutputChannel(0);
    settle();
    QVERIFY(!send->isUsable());
    m.set(ParamId::kReverbMix, 0, 0);
    QVERIFY(send->isUsable());
}

void TestStrips::knobPictureShowsTheAngleTheMouseSets_data()
{
    QTest::addColumn<QString>("knob");
    QTest::newRow("input pan") << "input pan";
    QTest::newRow("input send") << "input send";
    QTest::newRow("DAW pan") << "DAW pan";
    QTest::newRow("master pan") << "master pan";
    QTest::newRow("master reverb return") << "master reverb return";
}

// The mouse turns a knob to the angle of its dial's range; the picture row it
// then shows must point there too.
void TestStrips::knobPictureShowsTheAngleTheMouseSets()
{
    QFETCH(QString, knob);
    Mixer m;
    DawMasterArea sections(nullptr, m.setup());
    settle();
    // The rows carry only names because the knobs do not exist until the test has built its mixer.
    // Each row name must be a key here; an unknown one would give a null pointer on the next line.
    const QHash<QString, DialController *> knobs = {
        {"input pan", m.strip(0)->panKnob()},
        {"input send", m.strip(0)->sendModule()->knob()},
        {"DAW pan", sections.dawUnit()->panKnob()},
        {"master pan", sections.masterUnit()->panKnob()},
        {"master reverb return", sections.masterUnit()->reverbReturnKnob()},
    };
    CDial *dial = knobs.value(knob)->dial();
    const QImage picture = dial->combinedImage().toImage();
    QVERIFY(!picture.isNull());
    const int min = dial->minimum();
    const int max = dial->maximum();
    // The ends, the middle and the quarter points: for a range of 0 to 100 these are 0, 25, 50, 75
    // and 100. A picture with a wrong sweep or a shifted start fails at one of them at least.
    for (const int value :
         {min, min + (max - min) / 4, (min + max) / 2, max - (max - min) / 4, max}) {
        dial->setValue(value);
        // Linear between the dial's end angles: at the minimum the fraction is 0, halfway 0.5, at
        // the maximum 1. The cast to double keeps the division from dropping the fraction.
        const double expected = dial->minimumDegree()
            + (dial->maximumDegree() - dial->minimumDegree()) * (value - min) / double(max - min);
        const std::optional<double> shown =
            KnobPointer::angleInRow(picture, dial->nSubImages(), dial->currentRow());
        // The result is empty when no pointer is found in the row, so this check has to come
        // before it is dereferenced.
        QVERIFY2(shown, qPrintable(QStringLiteral("value %1 shows no pointer").arg(value)));
        // The picture has a limited number of rows and cannot match every value exactly, hence the
        // tolerance of 8 degrees.
        QVERIFY2(qAbs(*shown - expected) < 8,
                 qPrintable(
                     QStringLiteral("value %1: the picture points at %2 degrees, the mouse sets %3")
                         .arg(value)
                         .arg(*shown)
                         .arg(expected)));
    }
}

void TestStrips::muteButtonWritesTheOnSwitch()
{
    Mixer m;
    ChStrip *strip = m.strip(6); // ANLG 7
    QVERIFY(!strip->muteButton()->isChecked());
    press(strip->muteButton(), QPoint(5, 5));
    release(strip->muteButton(), QPoint(5, 5));
    settle();
    QCOMPARE(m.get(11, 6), 0);
    QVERIFY(strip->muteButton()->isChecked());
    for (int k = 1; k < 4; ++k)
        QCOMPARE(m.get(quint16(11 + k), 6), 1);

    // Alt: all four mixes, through the mute and solo logic.
    click(strip->muteButton()); // unmute MIX 1
    // MIX 1 has to be unmuted again first, so that the Alt click mutes. The four mixes then start
    // at 1 and must all end at 0.
    settle();
    {
        const KeyboardState::Scoped held(Qt::AltModifier);
        click(strip->muteButton());
    }
    settle();
    for (int k = 0; k < 4; ++k)
        QCOMPARE(m.get(quint16(11 + k), 6), 0);
}

void TestStrips::soloClickEntersSoloMode_data()
{
    // Both rows must give the same result, so the button has to run the mute and solo logic for an
    // accessibility action as it does for a click.
    QTest::addColumn<bool>("accessibilityAction");
    QTest::newRow("mouse") << false;
    QTest::newRow("accessibility action") << true;
}

void TestStrips::muteSilencedBySoloLooksDimmed()
{
    Mixer m;
    // The user mutes channel 0, then solos channel 2: channel 1 is off only because of
    // the solo.
    click(m.strip(0)->muteButton());
    settle();
    click(m.strip(2)->soloButton());
    settle();
    QVERIFY(m.strip(0)->muteButton()->isChecked());
    QVERIFY(m.strip(1)->muteButton()->isChecked());
    // Both buttons are checked, so isChecked() cannot tell them apart. The picture row can: kOn is
    // the user's own mute, kPressed is used for the one the solo caused.
    QCOMPARE(m.strip(0)->muteButton()->currentRow(), int(ButtonPicture::kOn));
    QCOMPARE(m.strip(1)->muteButton()->currentRow(), int(ButtonPicture::kPressed));
    QCOMPARE(m.strip(2)->muteButton()->currentRow(), int(ButtonPicture::kOff));
    // What is drawn is the dimmed row of the mute picture, not the lit one (inside the
    // key's rounded corners, where the picture is opaque).
    const QRect face(3, 3, 14, 18);
    // Both pictures are converted to RGB32, since images of different formats do not compare as
    // equal.
    const QImage picture =
        QImage(QStringLiteral(":/images/kx_btn_mute.png")).convertToFormat(QImage::Format_RGB32);
    const QImage drawn =
        m.strip(1)->muteButton()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The rows are 24 pixels high, so the third one starts at 2 * 24 = 48 and the compared area
    // covers y 51 to 68 of the picture.
    QCOMPARE(drawn.copy(face), picture.copy(face.translated(0, 2 * 24)));
    // Readers hear the difference too: only the solo-silenced mute says so.
    const auto readerNote = [&m](int slot) {
        return QAccessible::queryAccessibleInterface(m.strip(slot)->muteButton())
            ->text(QAccessible::Description);
    };
    QCOMPARE(readerNote(1), QStringLiteral("silenced by solo"));
    QVERIFY(readerNote(0) != QStringLiteral("silenced by solo"));
    QVERIFY(readerNote(2) != QStringLiteral("silenced by solo"));

    // Releasing the solo brings channel 1 back; channel 0 stays the user's mute.
    click(m.strip(2)->soloButton());
    settle();
    QVERIFY(!m.strip(1)->muteButton()->isChecked());
    // Channel 0 was off before the solo began, so the restored state is off as well.
    QCOMPARE(m.strip(0)->muteButton()->currentRow(), int(ButtonPicture::kOn));
    QVERIFY(readerNote(1) != QStringLiteral("silenced by solo"));
}

void TestStrips::soloClickEntersSoloMode()
{
    QFETCH(bool, accessibilityAction);
    // The same gesture through either input path.
    const auto operate = [accessibilityAction](QWidget *button) {
        if (!accessibilityAction) {
            click(button);
            return;
        }
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(button);
        // The lambda returns nothing because QVERIFY leaves through a bare return. On failure that
        // ends the lambda, not the test function around it.
        QVERIFY(accessible && accessible->actionInterface());
        accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    };
    Mixer m;
    MuteSolo *muteSolo = m.setup()->muteSolo();
    QVERIFY(muteSolo);
    ChStrip *soloed = m.strip(1);
    operate(soloed->soloButton());
    settle();
    QCOMPARE(m.get(7, 1), 1);
    QCOMPARE(m.get(11, 1), 1);
    // Every other present entry is switched off; its mute button lights.
    QCOMPARE(m.get(11, 0), 0);
    QVERIFY(m.strip(0)->muteButton()->isChecked());
    // Parameter channel 18 is ADAT B1 in slot 16, so the solo reaches the digital inputs too.
    QCOMPARE(m.get(11, 18), 0);
    // The on states from before the first solo are kept: the button reports
    // its click before it writes, so the logic sees the first solo.
    QCOMPARE(muteSolo->savedState(0, 0), 1);
    QCOMPARE(muteSolo->savedState(0, 16), 1);

    // A device report on a mute button only moves the button: the mute and
    // solo logic would solo a channel switched on in solo mode.
    m.set(11, 0, 1);
    QVERIFY(!m.strip(0)->muteButton()->isChecked());
    QCOMPARE(m.get(7, 0), 0);

    operate(soloed->soloButton()); // the last solo: everything comes back
    settle();
    QCOMPARE(m.get(7, 1), 0);
    QCOMPARE(m.get(11, 18), 1);
    QVERIFY(!m.strip(16)->muteButton()->isChecked());
    // With the last solo gone the saved state is dropped, not just restored.
    QCOMPARE(muteSolo->savedState(0, 0), MuteSolo::kNoState);
}

void TestStrips::insertPointOfALinkedPair()
{
    Mixer m;
    m.set(ParamId::kStereoLink, 0, 1); // ANLG 1/2 linked
    ChStrip *left = m.strip(0);
    ChStrip *right = m.strip(1);
    QCOMPARE(left->insertPointMenu()->currentIndex(), 0);
    // Created after the pair is linked, so it counts only the changes that the pick below causes.
    QSignalSpy stored(m.setup(), &SetupData::fxInsPointChanged);

    left->insertPointMenu()->slotItemSelected(1); // the user picks "MON.FX"
    settle();
    QCOMPARE(m.setup()->fxInsPoint(0), 1);
    QCOMPARE(m.setup()->fxInsPoint(1), 1);
    QCOMPARE(right->insertPointMenu()->currentIndex(), 1);
    QCOMPARE(right->insertPointMenu()->shownText(), QStringLiteral("MON.FX"));
    // One signal for each channel. A higher count would mean that the partners keep answering each
    // other.
    QCOMPARE(stored.count(), 2);

    // Unlinked, the partner keeps its own point.
    m.set(ParamId::kStereoLink, 2, 0);
    m.strip(2)->insertPointMenu()->slotItemSelected(1);
    settle();
    QCOMPARE(m.setup()->fxInsPoint(2), 1);
    QCOMPARE(m.setup()->fxInsPoint(3), 0);
    QCOMPARE(m.strip(3)->insertPointMenu()->currentIndex(), 0);

    // Linking copies the left channel's point into the right strip.
    m.set(ParamId::kStereoLink, 2, 1);
    // Channel 3 held 0 until now; linking gives it the left channel's 1 without another pick in
    // the menu.
    QCOMPARE(m.setup()->fxInsPoint(3), 1);
    QCOMPARE(m.strip(3)->insertPointMenu()->currentIndex(), 1);
}

void TestStrips::phantomLightsItsPairOnly()
{
    Mixer m;
    // Only the eight analog inputs have phantom power, so the other strips return no module at
    // all.
    for (int slot = 8; slot < 24; ++slot)
        QVERIFY(!m.strip(slot)->phantomModule());
    QCOMPARE(m.device()->setPhantom(1, true), 0);
    settle();
    for (int slot = 0; slot < 8; ++slot) {
        P48VModule *module = m.strip(slot)->phantomModule();
        QVERIFY(module);
        // Phantom power is switched by pair: group 1 stands for slots 2 * 1 and 2 * 1 + 1.
        const bool lit = slot == 2 || slot == 3; // ANLG 3 and ANLG 4
        QCOMPARE(module->isOn(), lit);
        QCOMPARE(module->light()->isHidden(), !lit);
    }
    QCOMPARE(m.device()->setPhantom(1, false), 0);
    settle();
    QVERIFY(!m.strip(2)->phantomModule()->isOn());
    QVERIFY(m.strip(3)->phantomModule()->light()->isHidden());
}

void TestStrips::mouseModesFollowTheSetup()
{
    Mixer m;
    ChStrip *strip = m.strip(9);
    QCOMPARE(strip->panKnob()->dial()->mouseMode(), int(CDial::kCircularAbsolute));
    // One setting serves the pan and send dials. The new mode is expected at once, with no
    // settle() in between.
    m.setup()->setKnobMouseControl(1);
    QCOMPARE(strip->panKnob()->dial()->mouseMode(), int(CDial::kLinear));
    QCOMPARE(strip->sendModule()->knob()->dial()->mouseMode(), int(CDial::kLinear));
    m.setup()->setKnobMouseControl(0);
    QCOMPARE(strip->sendModule()->knob()->dial()->mouseMode(), int(CDial::kCircularAbsolute));
    // Faders have a setting of their own, apart from the knobs: 1 selects kJump and 0 returns to
    // kTouch.
    m.setup()->setSliderMouseControl(1);
    QCOMPARE(strip->fader()->mouseMode(), int(FaderController::kJump));
    m.setup()->setSliderMouseControl(0);
    QCOMPARE(strip->fader()->mouseMode(), int(FaderController::kTouch));
}

QTEST_MAIN(TestStrips)
#include "tst_strips.moc"
