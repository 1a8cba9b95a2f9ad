// What screen readers learn about the controls: a name, a role, the shown
// text, check states, and for knobs, faders and value fields the value with
// the device's text, settable through the value interface.

#include "ControlTestSupport.h"

#include "controls/CDial.h"
#include "controls/CScrollBar.h"
#include "controls/ComboBoxController.h"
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

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QSignalSpy>
#include <QTest>

using namespace ControlTest;

namespace {

// Each id serves twice: valueControl() or a test binds a control with it, and the same test reads
// or sets that parameter on the device. The fader and the value field share kFaderMix1, so their
// data rows must name it too.
constexpr uint16_t kPanMix1 = 21;
constexpr uint16_t kFaderMix1 = 16;
constexpr uint16_t kPhase = 2;

} // namespace

// Every control is built as a child of m_window and asked for its accessible interface, and the
// answers are compared with what m_device holds. Qt Test runs init() and cleanup() around each
// test function and each data row, so no row sees a value or a widget left by an earlier one.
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
    void toggleButtonsTellTheirState();
    void pushButtonAction();

private:
    QWidget *valueControl(const QString &kind);

    QWidget *m_window = nullptr;
    // Has to outlive the controls in m_window, which are bound through its api().
    LocalDevice *m_device = nullptr;
};

void TestAccessibility::init()
{
    m_device = new LocalDevice;
    m_window = new QWidget;
    m_window->resize(400, 400);
    m_window->show();
    // A failed check in init() keeps the test function from running, so the tests can count on a
    // shown window.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestAccessibility::cleanup()
{
    // The window goes first because it owns the controls, some of them bound to the device.
    // Deleting the device first would leave them holding an api() whose device is gone.
    delete m_window;
    m_window = nullptr;
    delete m_device;
    m_device = nullptr;
}

void TestAccessibility::everyControlHasANameAndARole_data()
{
    // The kind selects the constructor branch in the test and is also the objectName expected
    // afterwards, so a new row must match both spellings.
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
    const QRect box(10, 10, 60, 20);
    QWidget *control = nullptr;
    // The knob is a controller around an inner CDial. The dial is the widget examined here, hence
    // dial() and the row's kind "CDial".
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
    // Catches a kind that none of the branches above knows, which leaves the pointer null.
    QVERIFY(control);
    QCOMPARE(control->objectName(), kind);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
    QVERIFY(accessible);
    QCOMPARE(int(accessible->role()), role);
    // So far the control has no tooltip, no binding and no text set by the test, so the name has
    // to come from a fallback.
    QVERIFY(!accessible->text(QAccessible::Name).isEmpty());
    control->setToolTip(QStringLiteral("Reverb Time"));
    // The tooltip may turn up as the name or as the description, and either will do. The bar keeps
    // the two apart: "Reverb" and "Time" would join to "Reverb|Time" and not pass as a match. The
    // interface was fetched before the tooltip was set, so its texts must follow later changes.
    const QString told = accessible->text(QAccessible::Name) + QLatin1Char('|')
        + accessible->text(QAccessible::Description);
    QVERIFY2(told.contains(QStringLiteral("Reverb Time")), qPrintable(told));
}

// Builds the control for a data row and binds it to index 0 of its parameter. Any kind other than
// "knob" and "fader" yields the value field, so a misspelt kind is not caught here. The parameter
// is chosen here and not taken from the row, so the row's id column has to agree with it.
QWidget *TestAccessibility::valueControl(const QString &kind)
{
    if (kind == "knob") {
        auto *knob = new DialController(m_window, QRect(10, 10, 28, 28), QString());
        // The pan row expects this range back as the accessible minimum and maximum. The fader and
        // the value field get no range here and are expected to report 0 to 127.
        knob->dial()->setRange(-16, 16);
        knob->setToolTip(QStringLiteral("Pan"));
        knob->bindParameter(kPanMix1, 0, m_device->api());
        // Tooltip and binding go through the controller, but the value interface is queried on the
        // inner dial.
        return knob->dial();
    }
    if (kind == "fader") {
        auto *fader = new FaderController(m_window, QRect(40, 10, 16, 163), QString(), QString());
        fader->bindParameter(kFaderMix1, 0, m_device->api());
        return fader;
    }
    auto *field = new TextSliderController(m_window, QRect(60, 10, 48, 10));
    field->bindParameter(kFaderMix1, 0, m_device->api());
    return field;
}

void TestAccessibility::valueControlsTellTheDevicesText_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::newRow("pan knob") << "knob" << int(kPanMix1) << -5 << -16 << 16;
    QTest::newRow("fader") << "fader" << int(kFaderMix1) << 90 << 0 << 127;
    QTest::newRow("fader value field") << "field" << int(kFaderMix1) << 64 << 0 << 127;
}

void TestAccessibility::valueControlsTellTheDevicesText()
{
    QFETCH(QString, kind);
    QFETCH(int, id);
    QFETCH(int, value);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QWidget *control = valueControl(kind);
    // The value is changed on the device and not through the control, so it reaches the control as
    // a posted report. settle() delivers that report; without it the control could still tell its
    // earlier value.
    m_device->set(id, 0, value);
    settle();
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
    QVERIFY(accessible);
    QAccessibleValueInterface *values = accessible->valueInterface();
    QVERIFY(values);
    QCOMPARE(values->currentValue().toInt(), value);
    QCOMPARE(values->minimumValue().toInt(), minimum);
    QCOMPARE(values->maximumValue().toInt(), maximum);
    // The expected text comes from the device's own formatting, so the test holds no copy of the
    // wording.
    QCOMPARE(accessible->text(QAccessible::Value), m_device->text(id, 0, value));
    // Keeps the comparison above from passing merely because both texts are empty.
    QVERIFY(!accessible->text(QAccessible::Value).isEmpty());
}

void TestAccessibility::settingAValueWritesTheDevice_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("value");
    QTest::newRow("pan knob") << "knob" << int(kPanMix1) << 7;
    QTest::newRow("fader") << "fader" << int(kFaderMix1) << 40;
    QTest::newRow("fader value field") << "field" << int(kFaderMix1) << 41;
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
    // Mirrors the upper limit of the fader range: 7, 40 and 41 stay as they are, 900 becomes 127.
    // Nothing bounds the lower end, and the knob's limit of 16 is not considered, so rows beyond
    // those would need another expectation.
    const int expected = qMin(value, 127);
    // Read before settle(), so the write must have reached the device by the time
    // setCurrentValue() returns. The text below is compared only after the reports are delivered.
    QCOMPARE(m_device->get(id, 0), expected);
    settle();
    QCOMPARE(accessible->text(QAccessible::Value), m_device->text(id, 0, expected));
    // Stepping through the actions works too.
    accessible->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    // One action moves the value by one, for example 127 to 126 or 7 to 6, and again the device is
    // read without running the event loop.
    QCOMPARE(m_device->get(id, 0), expected - 1);
}

void TestAccessibility::toggleButtonsTellTheirState()
{
    auto *phase = new ToggleButtonController(m_window, QPoint(10, 10), QString());
    phase->setToolTip(QStringLiteral("Phase"));
    phase->bindParameter(kPhase, 0, m_device->api());
    settle();
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(phase);
    QVERIFY(accessible->state().checkable);
    // The unchecked state and the "Off" below rest on the new device holding 0 for this parameter.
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
    // Still 0 right after the request, since the press is only queued. The next line runs the
    // event loop until the device reads 1. The decrease action of the value controls differs: it
    // has taken effect when doAction() returns.
    QCOMPARE(m_device->get(kPhase, 0), 0);
    QTRY_COMPARE(m_device->get(kPhase, 0), 1);
    QVERIFY(accessible->state().checked);
    QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("On"));
    // Disabled controls take no actions.
    phase->setEnabled(false);
    accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    // Gives a press that was queued by mistake its turn. Without this the next check would pass
    // even if the disabled button had accepted the request; a press would turn the 1 back into 0.
    settle();
    QCOMPARE(m_device->get(kPhase, 0), 1);
    // Nor do controls disabled between the request and its turn.
    phase->setEnabled(true);
    accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    // The request was accepted while the button was enabled, so the enabled state has to be looked
    // at again when the queued press runs.
    phase->setEnabled(false);
    settle();
    QCOMPARE(m_device->get(kPhase, 0), 1);
}

void TestAccessibility::pushButtonAction()
{
    auto *ok = new PushButtonController(m_window, QPoint(10, 10), QString());
    ok->setText(QStringLiteral("OK"));
    // clicked is overloaded, with and without the button as argument; the empty qOverload picks
    // the one without.
    QSignalSpy clicked(ok, qOverload<>(&PushButtonController::clicked));
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(ok);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("OK"));
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Runs the event loop until the click arrives, so the check holds for an immediate press as
    // well as a queued one.
    QTRY_COMPARE(clicked.count(), 1);
}

// Supplies main() with the QApplication that widgets need. The moc include must follow because the
// Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
