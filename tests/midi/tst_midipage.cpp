// The MIDI page of the setup view and "MIDI Learn" on a control's menu, with
// real JACK ports: a private jackd (dummy back end) and kx460-test-surface as
// the controller, the in-process device behind the editor's side. Nothing is
// opened while MIDI is off; the page's choices go to the preferences; a
// control learns a key from its menu and the key then drives it.

#include "../remote/RemoteDeviceFixture.h"
#include "JackSession.h"

#include "app/MySettings.h"
#include "controls/ToggleButtonController.h"
#include "midi/MidiControlService.h"
#include "midi/MidiLearnMenu.h"
#include "midi/MidiPreferenceKeys.h"
#include "midi/MidiSetupDialog.h"
#include "mixer/GestureMenu.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

namespace {

// A null menu gives a null action, so QVERIFY(entry(...)) reports a control without a menu as a
// failed check instead of crashing on it.
QAction *entry(GestureMenu *menu, const QString &text)
{
    return menu ? menu->entry(text) : nullptr;
}

// Writes through a temporary settings object. The tests call it before they construct the service
// that is to read the value.
void setPreference(const char *key, const QVariant &value)
{
    MySettings().setValue(QLatin1String(key), value);
}

} // namespace

// The tests share one JACK server and one surface process, but each builds its own device, service
// and page. Preferences are the other shared state, and init() resets them before each test
// function.
class TstMidiPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void offOpensNothing();
    void pageTurnsMidiOnAndOff();
    void missingPortIsShown();
    void missingServerIsShown();
    void controllerPluggedInAgainIsFollowed();
    void learnFromTheMenu();
    void learnedPairsAreKept();

private:
    // Lives as long as the test object. Starting it sets JACK_DEFAULT_SERVER for the whole
    // process, so a test that changes that variable has to put it back.
    JackSession m_jack;
};

// start() records its own failures, so nothing is checked here: when initTestCase() has failed, Qt
// Test runs none of the test functions.
void TstMidiPage::initTestCase()
{
    m_jack.start();
}

// Qt Test calls this before each test function. Clearing first keeps one test's choices, such as
// Learn mode or learned pairs, out of the next, and leaves kEnabled unset, which reads as false.
// The port names are JACK's "client:port" and are seen from the surface, so its "out" is the
// service's input.
void TstMidiPage::init()
{
    MySettings settings;
    settings.clear();
    settings.setValue(QLatin1String(MidiPreferenceKeys::kSystem), QStringLiteral("jack"));
    settings.setValue(QLatin1String(MidiPreferenceKeys::kInput), QStringLiteral("surface:out"));
    settings.setValue(QLatin1String(MidiPreferenceKeys::kOutput), QStringLiteral("surface:in"));
}

// kEnabled is unset here, so applyPreferences() must leave the service off even though init() has
// chosen both ports. The page may list ports, but no port of the program may appear on the server.
void TstMidiPage::offOpensNothing()
{
    RemoteDeviceFixture device;
    MidiControlService service(device.setup.get());
    service.applyPreferences();
    QVERIFY(!service.isEnabled());
    MidiSetupDialog page(&service);
    page.show();
    QTest::qWait(300); // the page lists the ports, which opens none
    QVERIFY(!service.isOpen());
    // Asking for absence can succeed with the first answer, so it is the 300 ms wait above that
    // gives a wrongly opened port the time to appear.
    QVERIFY(m_jack.portsWith("ctrlDesk KX460", false, 500));
    QCOMPARE(page.statusLabel()->text(), QStringLiteral("Off: no MIDI port is open."));
    // The page offers the controller's ports it found.
    QTRY_VERIFY(page.inputBox()->findData(QStringLiteral("surface:out")) >= 0);
    // This check does not retry, so the output box has to be filled by the time the input box is.
    QVERIFY(page.outputBox()->findData(QStringLiteral("surface:in")) >= 0);
    QCOMPARE(page.inputBox()->currentData().toString(), QStringLiteral("surface:out"));
    // Learning needs MIDI on in Learn mode.
    ToggleButtonController control(nullptr, QPoint(0, 0),
                                   QStringLiteral(":/images/kx_btn_square.png"), true);
    // Parameter 2, channel 0 is the phase switch of ANLG 1. The control has to be bound before
    // menuFor(), because the menu is about the parameter behind it.
    control.bindParameter(2, 0, device.memory());
    MidiLearnMenu learnMenu(&service);
    std::unique_ptr<GestureMenu> menu(learnMenu.menuFor(&control));
    QVERIFY(entry(menu.get(), MidiLearnMenu::learnText()));
    // With MIDI off the entry is still listed but greyed out; the check above tells a missing
    // entry from a disabled one.
    QVERIFY(!entry(menu.get(), MidiLearnMenu::learnText())->isEnabled());
}

// Follows one session through the page: the toggle writes the preference and opens the ports, the
// surface is sent the mixer, a fader move comes back to the device, the protocol is changed while
// the ports are open, and the toggle closes them again.
void TstMidiPage::pageTurnsMidiOnAndOff()
{
    RemoteDeviceFixture device;
    MidiControlService service(device.setup.get());
    service.applyPreferences();
    MidiSetupDialog page(&service);
    page.show();
    QTest::mouseClick(page.enableToggle(), Qt::LeftButton);
    // The preference must be stored by the time the click returns, so it is read at once. Opening
    // the ports may take longer, which is why the next check retries.
    QVERIFY(MySettings().value(QLatin1String(MidiPreferenceKeys::kEnabled)).toBool());
    QTRY_VERIFY(service.isOpen());
    QCOMPARE(page.statusLabel()->text(), QStringLiteral("On: the ports are open."));
    // The surface is sent the mixer as it opens.
    QVERIFY(m_jack.hears("recv f0 00 00 66 14 12 00 41 4e 4c 47 20 31 20 f7"));
    QVERIFY(m_jack.portsWith("ctrlDesk KX460", true));
    // Its fader writes the device.
    m_jack.play("e0 00 00");
    // e0 00 00 is fader 1 at the bottom, which writes 0 to parameter 16 of channel 0. The message
    // passes through another process and the JACK server, so the value is waited for.
    QTRY_COMPARE(device.get(16, 0), 0);

    page.protocolBox()->setCurrentIndex(
        page.protocolBox()->findData(int(MidiControlService::Protocol::Learn)));
    // setCurrentIndex() does not emit activated(), which Qt keeps for choices made by the user, so
    // the test emits it to make the page act on the new index.
    emit page.protocolBox()->activated(page.protocolBox()->currentIndex());
    QCOMPARE(MySettings().value(QLatin1String(MidiPreferenceKeys::kProtocol)).toString(),
             QStringLiteral("learn"));
    QCOMPARE(service.protocol(), MidiControlService::Protocol::Learn);

    QTest::mouseClick(page.enableToggle(), Qt::LeftButton);
    QVERIFY(!MySettings().value(QLatin1String(MidiPreferenceKeys::kEnabled)).toBool());
    // Closing is checked without a wait: the service must report its ports closed when the click
    // returns. The server's own list is then asked until the port has gone from it as well.
    QVERIFY(!service.isOpen());
    QVERIFY(m_jack.portsWith("ctrlDesk KX460", false));
}

// Only the input is replaced by a name that does not exist. The output chosen in init() is there,
// so the problem text must name the input alone.
void TstMidiPage::missingPortIsShown()
{
    RemoteDeviceFixture device;
    setPreference(MidiPreferenceKeys::kEnabled, true);
    setPreference(MidiPreferenceKeys::kInput, QStringLiteral("nowhere:out"));
    MidiControlService service(device.setup.get());
    service.applyPreferences();
    MidiSetupDialog page(&service);
    QTRY_COMPARE(service.problem(), QStringLiteral("MIDI input nowhere:out is not there."));
    // The page is built after applyPreferences(), so it has to show the service's present state
    // and not just changes that come after it.
    QTRY_COMPARE(page.statusLabel()->text(), service.problem());
    QCOMPARE(page.statusLabel()->palette().color(QPalette::WindowText),
             SkinnedPageDialog::warningColour());
    // Still chosen, marked as absent.
    QCOMPARE(page.inputBox()->currentData().toString(), QStringLiteral("nowhere:out"));
    QVERIFY(page.inputBox()->currentText().contains(QStringLiteral("not there")));
}

// Points the process at a server name nobody runs and expects a reported problem, closed ports and
// a page that repeats the service's text.
void TstMidiPage::missingServerIsShown()
{
    RemoteDeviceFixture device;
    setPreference(MidiPreferenceKeys::kEnabled, true);
    // Kept so that it can be restored: the variable belongs to the process, and the tests after
    // this one need the server that initTestCase() started.
    const QByteArray server = qgetenv("JACK_DEFAULT_SERVER");
    qputenv("JACK_DEFAULT_SERVER", "kx460-no-such-server");
    // Made after the variable was changed, since a JACK client that names no server looks it up in
    // JACK_DEFAULT_SERVER when it opens.
    MidiControlService service(device.setup.get());
    service.applyPreferences();
    MidiSetupDialog page(&service);
    QTRY_VERIFY(!service.problem().isEmpty());
    // Put back ahead of the checks below, because a QVERIFY that fails returns from the function
    // at once.
    qputenv("JACK_DEFAULT_SERVER", server);
    QVERIFY(!service.isOpen());
    QCOMPARE(page.statusLabel()->text(), service.problem());
    QVERIFY(service.statusLine().contains(QStringLiteral("open=0")));
}

// Takes the surface process away and starts it again under the same service. Nobody calls
// applyPreferences() a second time, so the service itself has to notice both changes.
void TstMidiPage::controllerPluggedInAgainIsFollowed()
{
    RemoteDeviceFixture device;
    setPreference(MidiPreferenceKeys::kEnabled, true);
    MidiControlService service(device.setup.get());
    service.applyPreferences();
    // The text of strip 1 in the upper row: after the header f0 00 00 66 14 12 comes position 00,
    // then 41 4e 4c 47 20 31, which is "ANLG 1", a space (20) that pads it to seven characters,
    // and f7.
    const QByteArray firstStrip = "recv f0 00 00 66 14 12 00 41 4e 4c 47 20 31 20 f7";
    // hears() uses the line up, so the same check after plugging in again can only be met by a
    // second transmission.
    QVERIFY(m_jack.hears(firstStrip));
    QTRY_VERIFY(service.isOpen());
    // Unplugged: the page says so; plugged in again: the ports are opened
    // afresh and the surface is sent the whole mixer again.
    m_jack.stopSurface();
    // Both ports go with the surface's client, so both are reported, the input first, joined by a
    // space.
    QTRY_COMPARE(service.problem(),
                 QStringLiteral("MIDI input surface:out is not there. "
                                "MIDI output surface:in is not there."));
    QVERIFY(!service.isOpen());
    m_jack.startSurface();
    // startSurface() checks with QVERIFY inside its own body, which returns from there only;
    // without this test the function would go on with no surface.
    if (QTest::currentTestFailed())
        return;
    QVERIFY(m_jack.hears(firstStrip));
    QTRY_VERIFY(service.isOpen());
    // The scribble text proved the direction to the surface; this fader move proves that the input
    // was opened afresh too.
    m_jack.play("e0 00 00");
    QTRY_COMPARE(device.get(16, 0), 0);
}

// Goes through the whole life of a learned pair: learn from the menu, a key that teaches, the key
// driving the switch, the key refused while the device is held, and forgetting from the menu.
void TstMidiPage::learnFromTheMenu()
{
    RemoteDeviceFixture device;
    setPreference(MidiPreferenceKeys::kEnabled, true);
    setPreference(MidiPreferenceKeys::kProtocol, QStringLiteral("learn"));
    MidiControlService service(device.setup.get());
    service.applyPreferences();
    // Learning needs the ports open in Learn mode, so this has to hold before the menu is made;
    // otherwise its entry would be disabled.
    QTRY_VERIFY(service.canLearn());
    MidiSetupDialog page(&service);

    // The phase switch of ANLG 1, as its button is bound.
    ToggleButtonController control(nullptr, QPoint(0, 0),
                                   QStringLiteral(":/images/kx_btn_square.png"), true);
    control.bindParameter(2, 0, device.memory());
    MidiLearnMenu learnMenu(&service);
    std::unique_ptr<GestureMenu> menu(learnMenu.menuFor(&control));
    QAction *learn = entry(menu.get(), MidiLearnMenu::learnText());
    QVERIFY(learn && learn->isEnabled());
    QVERIFY(entry(menu.get(), MidiLearnMenu::learnHeldText())); // a switch can be held
    // Nothing is bound to this control yet, so there is nothing to forget. The entry is expected
    // further down, once a key has been learned.
    QVERIFY(!entry(menu.get(), MidiLearnMenu::forgetText()));
    learn->trigger();
    // Triggering the action must start learning and change the page's status line directly, hence
    // two checks without a wait.
    QVERIFY(service.learnTable().isLearning());
    QCOMPARE(page.statusLabel()->text(),
             QStringLiteral("Learning: move a knob, fader or key on the controller."));

    m_jack.play("90 24 7f"); // the key that is learned does not yet drive
    m_jack.play("90 24 00");
    QTRY_COMPARE(page.learnedTable()->rowCount(), 1);
    QCOMPARE(page.statusLabel()->text(), QStringLiteral("On: the ports are open."));
    // 90 is a note on for channel 1 and hex 24 is 36. A key learned through the plain entry
    // becomes a toggle; the held entry is a separate one.
    QCOMPARE(page.learnedTable()->item(0, 0)->text(), QStringLiteral("Note 36 toggle (ch 1)"));
    QCOMPARE(page.learnedTable()->item(0, 1)->text(), QStringLiteral("ANLG 1 phase"));
    QCOMPARE(device.get(2, 0), 0);
    // For a toggle the press flips the value and the release leaves it, so this pair of messages
    // takes the phase from 0 to 1 once.
    m_jack.play("90 24 7f");
    m_jack.play("90 24 00");
    QTRY_COMPARE(device.get(2, 0), 1);

    // While another program holds the device the key does nothing.
    device.setup->setInUseByOther(true);
    m_jack.play("90 24 7f");
    m_jack.play("90 24 00");
    // There is no event to wait for when nothing should happen, so a fixed time is given in which
    // a wrong write would show. A toggle let through would leave 0 here.
    QTest::qWait(300);
    QCOMPARE(device.get(2, 0), 1);
    device.setup->setInUseByOther(false);

    // The menu is made anew because the first one dates from before the pair existed and has no
    // entry to forget it.
    menu.reset(learnMenu.menuFor(&control));
    QAction *forget = entry(menu.get(), MidiLearnMenu::forgetText());
    QVERIFY(forget);
    forget->trigger();
    QCOMPARE(page.learnedTable()->rowCount(), 0);
    QVERIFY(!page.clearButton()->isEnabled());
}

// Pairs set in one service must be found by the next, and the page's remove and clear buttons must
// reach the preferences. MIDI stays off throughout, so pairs are kept without any open port.
void TstMidiPage::learnedPairsAreKept()
{
    RemoteDeviceFixture device;
    {
        // This service ends with the block, so the second one below can get the pairs from the
        // preferences only.
        MidiControlService service(device.setup.get());
        MidiLearnBinding fader;
        // The words are kind, MIDI channel, number, parameter id and parameter channel: a 14-bit
        // controller 1 on channel 1 that drives parameter 16 of channel 0.
        MidiLearnBinding::fromText(QStringLiteral("cc14 1 1 16 0"), fader);
        MidiLearnBinding mute;
        MidiLearnBinding::fromText(QStringLiteral("momentary 2 40 11 3"), mute);
        service.learnTable().setBindings({fader, mute});
    }
    // A broken line in the preferences is left out, the rest is read.
    QStringList kept =
        MySettings().value(QLatin1String(MidiPreferenceKeys::kLearned)).toStringList();
    QCOMPARE(kept, (QStringList{"cc14 1 1 16 0", "momentary 2 40 11 3"}));
    // This line has two of the five words. It goes between the good ones, so a reader that gave up
    // at the first bad line would lose the second pair and show one row, not two.
    kept.insert(1, QStringLiteral("cc7 99"));
    setPreference(MidiPreferenceKeys::kLearned, kept);

    // The pairs are expected without applyPreferences(), so they have to be read as these objects
    // are made.
    MidiControlService service(device.setup.get());
    MidiSetupDialog page(&service);
    QCOMPARE(page.learnedTable()->rowCount(), 2);
    QCOMPARE(page.learnedTable()->item(1, 0)->text(), QStringLiteral("Note 40 momentary (ch 2)"));
    // Parameter 11 on channel 3 is shown as the mute of ANLG 4, since the table counts channels
    // from one.
    QCOMPARE(page.learnedTable()->item(1, 1)->text(), QStringLiteral("ANLG 4 mute (MIX 1)"));
    page.learnedTable()->selectRow(0);
    page.removeButton()->click();
    QCOMPARE(page.learnedTable()->rowCount(), 1);
    page.clearButton()->click();
    QCOMPARE(page.learnedTable()->rowCount(), 0);
    QVERIFY(
        MySettings().value(QLatin1String(MidiPreferenceKeys::kLearned)).toStringList().isEmpty());
}

// The tests show widgets, so they need the full QApplication that this macro makes.
QTEST_MAIN(TstMidiPage)
#include "tst_midipage.moc"
