// What screen readers learn about the controls: a name, a role, the shown
// text, check states, and for knobs, faders and value fields the value with
// the device's text and unit (the "valuetext" the reader speaks), settable
// through the value interface; announced only once that text is the new one.
// Controls the view does not show are neither focusable nor usable.

#include "ControlTestSupport.h"

#include "controls/CDial.h"
#include "controls/CScrollBar.h"
#include "controls/ComboBoxController.h"
#include "controls/ControlAccessibility.h"
#include "controls/ControlAccessible.h"
#include "controls/CustomComboBoxController.h"
#include "controls/CustomLineEdit.h"
#include "controls/DialController.h"
#include "controls/FaderController.h"
#include "controls/LabelController.h"
#include "controls/ListBox.h"
#include "controls/MenuBox.h"
#include "controls/PopupMenuBoxController2.h"
#include "controls/PushButtonController.h"
#include "controls/ScrollBarController.h"
#include "controls/SimpleToggleButtonController.h"
#include "controls/TextSliderController.h"
#include "controls/ToggleButtonController.h"
#include "controls/ViewScope.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QSignalSpy>
#include <QTest>

using namespace ControlTest;

namespace {

// Parameter ids. The tests pass them with index 0 to bindParameter and to the device's set, get
// and text, so a control and the device it is checked against address the same parameter.
constexpr uint16_t kPanMix1 = 21;
constexpr uint16_t kFaderMix1 = 16;
constexpr uint16_t kPhase = 2;

} // namespace

// Checks the controls through the interface a screen reader uses, with the in-process device as
// the reference: a value is set on one side, the posted reports are delivered with settle(), and
// the other side is compared. Functions ending in _data supply the rows for the test of the same
// name, and QtTest calls init() and cleanup() around each row, so no row sees values or widgets
// left by another.
class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyControlHasANameAndARole_data();
    void everyControlHasANameAndARole();
    void valueControlsTellTheDevicesText_data();
    void valueControlsTellTheDevicesText();
    void settingAValueWritesTheDevice_data();
    void settingAValueWritesTheDevice();
    void homeAndEndGoToTheEnds_data();
    void homeAndEndGoToTheEnds();
    void valueChangeCarriesTheNewText_data();
    void valueChangeCarriesTheNewText();
    void toggleButtonsTellTheirState();
    void pushButtonAction();
    void controlsOutOfViewAreNotUsable();
    void clipPutsControlsOutOfViewByPlace();

private:
    // Builds the bound control a data row names and returns the widget that carries the accessible
    // interface, which for the knob is the inner dial and not its controller.
    QWidget *valueControl(const QString &kind);

    // Parent of the controls under test, which are therefore never deleted one by one: they go
    // with it in cleanup().
    QWidget *m_window = nullptr;
    // The device the value controls are bound to. It is created before the window and deleted
    // after it.
    LocalDevice *m_device = nullptr;
};

void TestAccessibility::init()
{
    // The device comes first because the tests bind controls to its api as soon as the window
    // exists.
    m_device = new LocalDevice;
    m_window = new QWidget;
    m_window->resize(400, 400);
    m_window->show();
    // The invisible and focusable states compared later depend on the window really being shown,
    // so a test does not start before it is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestAccessibility::cleanup()
{
    // Deleting the window destroys the controls while the device they are bound to still exists.
    // The other order would leave them holding an api pointer to a deleted object.
    delete m_window;
    m_window = nullptr;
    delete m_device;
    m_device = nullptr;
}

// The kind column does double duty: it selects the constructor in the test and is also the object
// name the control must report. A new control needs a row here and a branch there.
void TestAccessibility::everyControlHasANameAndARole_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("role");
    QTest::newRow("knob") << "CDial" << int(QAccessible::Dial);
    QTest::newRow("fader") << "FaderController" << int(QAccessible::Slider);
    QTest::newRow("value field") << "TextSliderController" << int(QAccessible::SpinBox);
    QTest::newRow("toggle") << "ToggleButtonController" << int(QAccessible::CheckBox);
    QTest::newRow("mute") << "SimpleToggleButtonController" << int(QAccessible::CheckBox);
    QTest::newRow("push") << "PushButtonController" << int(QAccessible::Button);
    QTest::newRow("label") << "LabelController" << int(QAccessible::StaticText);
    QTest::newRow("combo") << "ComboBoxController" << int(QAccessible::ComboBox);
    QTest::newRow("preset combo") << "CustomComboBoxController" << int(QAccessible::ComboBox);
    QTest::newRow("strip menu") << "PopupMenuBoxController2" << int(QAccessible::ComboBox);
    QTest::newRow("list box") << "ListBox" << int(QAccessible::List);
    QTest::newRow("menu box") << "MenuBox" << int(QAccessible::List);
    QTest::newRow("line editor") << "CustomLineEdit" << int(QAccessible::EditableText);
    QTest::newRow("mixer scroll bar") << "ScrollBarController" << int(QAccessible::ScrollBar);
    QTest::newRow("list scroll bar") << "CScrollBar" << int(QAccessible::ScrollBar);
}

void TestAccessibility::everyControlHasANameAndARole()
{
    QFETCH(QString, kind);
    QFETCH(int, role);
    // A shared size for the controls that take a rectangle. Those built from a point, or from the
    // parent alone, get their size elsewhere, and the fader gets its own tall rectangle.
    const QRect box(10, 10, 60, 20);
    QWidget *control = nullptr;
    if (kind == "CDial")
        control = (new DialController(m_window, box, QString()))->dial();
    else if (kind == "FaderController")
        control = new FaderController(m_window, QRect(10, 10, 16, 163), QString(), QString());
    else if (kind == "TextSliderController")
        control = new TextSliderController(m_window, box);
    else if (kind == "ToggleButtonController")
        control = new ToggleButtonController(m_window, QPoint(10, 10), QString());
    else if (kind == "SimpleToggleButtonController")
        control = new SimpleToggleButtonController(m_window, QPoint(10, 10), QString());
    else if (kind == "PushButtonController")
        control = new PushButtonController(m_window, QPoint(10, 10), QString());
    else if (kind == "LabelController")
        control = new LabelController(m_window, box);
    else if (kind == "ComboBoxController")
        control = new ComboBoxController(m_window, box, QPoint(40, 0), QString(), 15, 1);
    else if (kind == "CustomComboBoxController")
        control = new CustomComboBoxController(m_window, box, QPoint(40, 0), QString(), 15, 1);
    else if (kind == "PopupMenuBoxController2")
        control = new PopupMenuBoxController2(m_window, box, 15, 1);
    else if (kind == "ListBox")
        control = new ListBox(m_window, box);
    else if (kind == "MenuBox")
        control = new MenuBox(m_window, MenuBox::Kind::Embedded);
    else if (kind == "CustomLineEdit")
        control = new NS_KXUtilities::CustomLineEdit(m_window);
    else if (kind == "ScrollBarController")
        control = new ScrollBarController(m_window);
    else if (kind == "CScrollBar")
        control = new CScrollBar(m_window);
    // A kind without a matching branch leaves the pointer null and stops the row here, before the
    // first use of the control.
    QVERIFY(control);
    QCOMPARE(control->objectName(), kind);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
    QVERIFY(accessible);
    QCOMPARE(int(accessible->role()), role);
    // Checked before a tooltip is set and with nothing bound, so a control must have some name of
    // its own even in its barest state.
    QVERIFY(!accessible->text(QAccessible::Name).isEmpty());
    control->setToolTip(QStringLiteral("Reverb Time"));
    // The tooltip may serve as the name or, when the control already has a better name, as the
    // description. Joining both lets the check accept either place; the separator keeps the end of
    // one from running into the start of the other.
    const QString told = accessible->text(QAccessible::Name) + QLatin1Char('|')
        + accessible->text(QAccessible::Description);
    QVERIFY2(told.contains(QStringLiteral("Reverb Time")), qPrintable(told));
}

QWidget *TestAccessibility::valueControl(const QString &kind)
{
    // The knob is the only kind whose range is set by hand. The rows for the fader and the field
    // expect 0 to 127 without any range being set here.
    if (kind == "knob") {
        auto *knob = new DialController(m_window, QRect(10, 10, 28, 28), QString());
        knob->dial()->setRange(-16, 16);
        knob->setToolTip(QStringLiteral("Pan"));
        knob->bindParameter(kPanMix1, 0, m_device->api());
        // The window is already visible when the control is created, and Qt does not show children
        // added later by itself, so without this call the control would count as invisible.
        knob->show();
        // Keys, accessibility queries and the object compared in the event watcher concern the
        // dial, so the controller stays behind the scenes, owned by the window.
        return knob->dial();
    }
    if (kind == "fader") {
        auto *fader = new FaderController(m_window, QRect(40, 10, 16, 163), QString(), QString());
        fader->bindParameter(kFaderMix1, 0, m_device->api());
        fader->show();
        return fader;
    }
    auto *field = new TextSliderController(m_window, QRect(60, 10, 48, 10));
    field->bindParameter(kFaderMix1, 0, m_device->api());
    field->show();
    return field;
}

// The expected ranges are part of the rows: a pan of -5 has to be told within -16 to 16, a level
// of 90 within 0 to 127.
void TestAccessibility::valueControlsTellTheDevicesText_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("unit");
    // Levels get their unit; the pan's text ("L5") needs none.
    QTest::newRow("pan knob") << "knob" << int(kPanMix1) << -5 << -16 << 16 << "";
    QTest::newRow("fader") << "fader" << int(kFaderMix1) << 90 << 0 << 127 << " dB";
    QTest::newRow("fader value field") << "field" << int(kFaderMix1) << 64 << 0 << 127 << " dB";
    // The lower end has a row of its own because the unit must follow the device's text there too.
    QTest::newRow("fader at the bottom") << "fader" << int(kFaderMix1) << 0 << 0 << 127 << " dB";
}

void TestAccessibility::valueControlsTellTheDevicesText()
{
    QFETCH(QString, kind);
    QFETCH(int, id);
    QFETCH(int, value);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(QString, unit);
    QWidget *control = valueControl(kind);
    // The value is changed on the device and not through the control, so what the reader is told
    // must have travelled through a report, which settle() delivers.
    m_device->set(id, 0, value);
    settle();
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
    QVERIFY(accessible);
    QAccessibleValueInterface *values = accessible->valueInterface();
    QVERIFY(values);
    QCOMPARE(values->currentValue().toInt(), value);
    QCOMPARE(values->minimumValue().toInt(), minimum);
    QCOMPARE(values->maximumValue().toInt(), maximum);
    // The expected text is built from the device's own wording plus the unit, so the test does not
    // fix how a level or a pan is spelled.
    const QString text = m_device->text(id, 0, value) + unit;
    QCOMPARE(accessible->text(QAccessible::Value), text);
    // Guards the comparison above: with an empty device text, a control that told only the unit,
    // or nothing for the pan, would pass.
    QVERIFY(!m_device->text(id, 0, value).isEmpty());
    // The value text attribute is not part of Qt's general interface, so the test needs the
    // concrete class, and the cast also proves that the control uses it.
    auto *reader = dynamic_cast<ControlAccessible *>(accessible);
    QVERIFY(reader);
    QCOMPARE(reader->valueTextAttribute(), text);
    // The description no longer repeats it (readers would speak it twice).
    QVERIFY(accessible->text(QAccessible::Description) != text);
}

void TestAccessibility::homeAndEndGoToTheEnds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expected");
    QTest::newRow("knob home") << "knob" << int(kPanMix1) << int(Qt::Key_Home) << -16;
    QTest::newRow("knob end") << "knob" << int(kPanMix1) << int(Qt::Key_End) << 16;
    QTest::newRow("fader home") << "fader" << int(kFaderMix1) << int(Qt::Key_Home) << 0;
    QTest::newRow("fader end") << "fader" << int(kFaderMix1) << int(Qt::Key_End) << 127;
    QTest::newRow("field home") << "field" << int(kFaderMix1) << int(Qt::Key_Home) << 0;
    QTest::newRow("field end") << "field" << int(kFaderMix1) << int(Qt::Key_End) << 127;
}

void TestAccessibility::homeAndEndGoToTheEnds()
{
    QFETCH(QString, kind);
    QFETCH(int, id);
    QFETCH(int, key);
    QFETCH(int, expected);
    QWidget *control = valueControl(kind);
    // Starts away from both ends, so that either key has to change something: Home takes the pan
    // from 3 to -16, End takes a level from 90 to 127.
    m_device->set(id, 0, id == kPanMix1 ? 3 : 90);
    settle();
    QTest::keyClick(control, Qt::Key(key));
    settle();
    // Read from the device and not from the control, which proves that the key press was written
    // through.
    QCOMPARE(m_device->get(id, 0), expected);
}

void TestAccessibility::valueChangeCarriesTheNewText_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("id");
    QTest::newRow("knob") << "knob" << int(kPanMix1);
    QTest::newRow("fader") << "fader" << int(kFaderMix1);
    QTest::newRow("field") << "field" << int(kFaderMix1);
}

// Records the text a reader would get at the moment of each value event, once for a key press and
// once for a change on the device. An event sent before the text was updated would record the old
// text and fail.
void TestAccessibility::valueChangeCarriesTheNewText()
{
    QFETCH(QString, kind);
    QFETCH(int, id);
    QWidget *control = valueControl(kind);
    m_device->set(id, 0, 4);
    // Delivers the report for the starting value before the watcher is installed; otherwise its
    // event could end up in the recorded list.
    settle();
    // What a reader would read when each value change event arrives.
    QStringList textsAtEvents;
    ControlAccessibility::setValueEventWatcher([&](QAccessibleEvent *event) {
        // The watcher is not tied to one control, so events from other objects are dropped here.
        if (event->object() != control)
            return;
        auto *reader = dynamic_cast<ControlAccessible *>(event->accessibleInterface());
        // The placeholder makes an unexpected interface show up as a failed comparison instead of
        // a null pointer access inside the callback.
        textsAtEvents << (reader ? reader->valueTextAttribute() : QStringLiteral("?"));
    });
    QTest::keyClick(control, Qt::Key_Up);
    settle();
    m_device->set(id, 0, 2); // a change made on the device
    settle();
    // The watcher captures local variables by reference, so it has to be removed before they go
    // out of scope.
    ControlAccessibility::setValueEventWatcher({});
    const QString unit = id == kFaderMix1 ? QStringLiteral(" dB") : QString();
    // The value starts at 4, the Up key makes it 5 and the device then sets 2. Comparing whole
    // lists also fails on a repeated or missing event, not only on a wrong text.
    const QStringList expected = {m_device->text(id, 0, 5) + unit, m_device->text(id, 0, 2) + unit};
    QCOMPARE(textsAtEvents, expected);
}

void TestAccessibility::settingAValueWritesTheDevice_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("value");
    QTest::newRow("pan knob") << "knob" << int(kPanMix1) << 7;
    QTest::newRow("fader") << "fader" << int(kFaderMix1) << 40;
    QTest::newRow("fader value field") << "field" << int(kFaderMix1) << 41;
    // The field is asked for 900 and the device must end up at 127, the top of its range.
    QTest::newRow("beyond the range is clamped") << "field" << int(kFaderMix1) << 900;
}

void TestAccessibility::settingAValueWritesTheDevice()
{
    QFETCH(QString, kind);
    QFETCH(int, id);
    QFETCH(int, value);
    QWidget *control = valueControl(kind);
    settle();
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
    accessible->valueInterface()->setCurrentValue(value);
    // Only the upper end needs limiting, since no row asks for a value below a range. For the pan,
    // 7 passes unchanged.
    const int expected = qMin(value, 127);
    // Compared before settle(), so the value interface has to write to the device within the call;
    // only the text read afterwards may wait for the report.
    QCOMPARE(m_device->get(id, 0), expected);
    settle();
    const QString unit = id == kFaderMix1 ? QStringLiteral(" dB") : QString();
    QCOMPARE(accessible->text(QAccessible::Value), m_device->text(id, 0, expected) + unit);
    // Stepping through the actions works too.
    accessible->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    // One step is one unit, also from the limit: 40 becomes 39, and the clamped 127 becomes 126.
    // Again no events are processed in between.
    QCOMPARE(m_device->get(id, 0), expected - 1);
}

void TestAccessibility::toggleButtonsTellTheirState()
{
    auto *phase = new ToggleButtonController(m_window, QPoint(10, 10), QString());
    phase->setToolTip(QStringLiteral("Phase"));
    phase->bindParameter(kPhase, 0, m_device->api());
    phase->show();
    settle();
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(phase);
    QVERIFY(accessible->state().checkable);
    QVERIFY(!accessible->state().checked);
    // The bound address names it; the static tooltip still describes it.
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("ANLG 1 phase"));
    QCOMPARE(accessible->text(QAccessible::Description), QStringLiteral("Phase"));
    QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("Off"));
    QVERIFY(accessible->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::toggleAction()));
    // The press runs in the next turn of the event loop, so that a reader's
    // request never waits for what the press opens.
    accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    // Still 0 straight after the request, which shows that the press was queued and not run inside
    // doAction(). The retrying comparison that follows turns the event loop until it has happened.
    QCOMPARE(m_device->get(kPhase, 0), 0);
    QTRY_COMPARE(m_device->get(kPhase, 0), 1);
    QVERIFY(accessible->state().checked);
    QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("On"));
    // Disabled controls take no actions.
    phase->setEnabled(false);
    accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    settle();
    // settle() has given a wrongly queued press its chance to run. It would have toggled the value
    // back to 0, so 1 means the request was dropped.
    QCOMPARE(m_device->get(kPhase, 0), 1);
    // Nor do controls disabled between the request and its turn.
    phase->setEnabled(true);
    accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    phase->setEnabled(false);
    settle();
    // Here the request was made while the control was enabled, so the enabled state has to be
    // looked at again when the queued press runs.
    QCOMPARE(m_device->get(kPhase, 0), 1);
}

void TestAccessibility::pushButtonAction()
{
    auto *ok = new PushButtonController(m_window, QPoint(10, 10), QString());
    ok->setText(QStringLiteral("OK"));
    ok->show();
    // The empty overload list picks the signal without arguments, since the class has more than
    // one member called clicked.
    QSignalSpy clicked(ok, qOverload<>(&PushButtonController::clicked));
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(ok);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("OK"));
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The press arrives in a later turn of the event loop, so the count is awaited and not
    // compared at once.
    QTRY_COMPARE(clicked.count(), 1);
}

void TestAccessibility::controlsOutOfViewAreNotUsable()
{
    // A view that covers an area: the area is hidden, or its controls are
    // marked out of view (scrolled away).
    auto *area = new QWidget(m_window);
    area->setGeometry(0, 0, 200, 200);
    area->show();
    auto *phase = new ToggleButtonController(area, QPoint(10, 10), QString());
    phase->bindParameter(kPhase, 0, m_device->api());
    phase->show();
    auto *fader = new FaderController(area, QRect(40, 10, 16, 163), QString(), QString());
    fader->bindParameter(kFaderMix1, 0, m_device->api());
    fader->show();
    settle();
    QAccessibleInterface *toggle = QAccessible::queryAccessibleInterface(phase);
    QAccessibleInterface *level = QAccessible::queryAccessibleInterface(fader);
    QVERIFY(toggle->state().focusable && !toggle->state().invisible);
    // Remembered while the control is in view, to check at the end that coming back restores this
    // very policy and not some default.
    const Qt::FocusPolicy policy = phase->focusPolicy();
    const int before = m_device->get(kFaderMix1, 0);

    // Two ways of being out of view must behave alike. The first pass hides the parent, the second
    // shows the parent but marks the two controls, so the marks alone have to make them unusable.
    for (const bool hideArea : {true, false}) {
        if (hideArea) {
            area->hide();
        } else {
            ViewScope::setOutOfView(phase, true);
            ViewScope::setOutOfView(fader, true);
        }
        QVERIFY(toggle->state().invisible);
        QVERIFY(!toggle->state().focusable);
        QVERIFY(level->state().invisible);
        // The action must disappear from the offered list, and calling it anyway must do nothing,
        // because a reader may still act on a list it fetched earlier.
        QVERIFY(!toggle->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::toggleAction()));
        toggle->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        level->valueInterface()->setCurrentValue(before - 20);
        level->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
        // Lets a queued press run if one was wrongly accepted. Without this the comparison of the
        // toggle would pass simply because it came too early.
        settle();
        QCOMPARE(m_device->get(kPhase, 0), 0);
        QCOMPARE(m_device->get(kFaderMix1, 0), before);
        // Brings the area back for the second pass. After that pass it is already visible and the
        // call changes nothing.
        area->show();
    }
    // Back in view: focusable and usable again.
    ViewScope::setOutOfView(phase, false);
    // Only the toggle is returned to view; the fader keeps its mark for the rest of the test.
    QCOMPARE(phase->focusPolicy(), policy);
    QVERIFY(toggle->state().focusable && !toggle->state().invisible);
    toggle->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QTRY_COMPARE(m_device->get(kPhase, 0), 1);
}

void TestAccessibility::clipPutsControlsOutOfViewByPlace()
{
    auto *area = new QWidget(m_window);
    // The area is 300 high with one button near the top at y 10 and one at y 250, so a clip
    // starting at y 200 separates them by place alone.
    area->setGeometry(0, 0, 100, 300);
    auto *top = new ToggleButtonController(area, QPoint(10, 10), QString());
    auto *bottom = new ToggleButtonController(area, QPoint(10, 250), QString());
    // Shown after the buttons were created, so they become visible along with it and need no
    // show() of their own.
    area->show();
    top->setFocus();
    const Qt::FocusPolicy policy = top->focusPolicy();
    // If the button took no focus to begin with, the later check for NoFocus would prove nothing.
    QVERIFY(policy != Qt::NoFocus);

    // The lower part is shown (as in the meter view).
    ViewScope::clip(area, QRect(0, 200, 100, 100));
    QVERIFY(ViewScope::isOutOfView(top));
    QVERIFY(!ViewScope::isOutOfView(bottom));
    QCOMPARE(top->focusPolicy(), Qt::NoFocus);
    // A control that is clipped away must not keep the keyboard, or keys would go on changing
    // something the user cannot see.
    QVERIFY(!top->hasFocus());
    // The button inside the clip keeps its policy, so clipping touches only what falls outside.
    QCOMPARE(bottom->focusPolicy(), policy);

    // All of it again (the mixer view).
    ViewScope::clip(area, area->rect());
    // Clipping to the full rectangle is how a clip is undone: no separate reset is called, and the
    // button gets its earlier focus policy back.
    QVERIFY(!ViewScope::isOutOfView(top));
    QCOMPARE(top->focusPolicy(), policy);
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
