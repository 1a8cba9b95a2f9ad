// The numeric field: drags (Shift for fine), the hidden pointer that always
// comes back, wheel and keys, Ctrl-click, and typed values through the
// device's text parser.

#include "ControlTestSupport.h"

#include "controls/CustomLineEdit.h"
#include "controls/TextSliderController.h"

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace ControlTest;

namespace {

// Drives a numeric field with simulated mouse, wheel and key events, then compares the value the
// device holds and the text the field shows. init() makes a fresh device and window for every row;
// makeField() binds a field in that window to one parameter, and type() enters text through the
// field's editor. Device values are mostly read straight after the gesture, the changed text of a
// bound field after settle(). That expected text is asked of the device itself, so the tests do
// not spell out its formatting.
constexpr uint16_t kFaderMix1 = 16;
constexpr uint16_t kPanMix1 = 21;
constexpr uint16_t kActivation = 1;
// The centre of the 48 x 10 fields these tests create.
const QPoint kInside(24, 5);

} // namespace

class TestTextSlider : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void drag_data();
    void drag();
    void pointerIsHiddenAndGivenBack();
    void dragStopsAtTheEndsOfTheDevicesRange();
    void ctrlClickResetsToTheDevicesDefault();
    void wheelAndKeys();
    void typedValueShowsTheDevicesText_data();
    void typedValueShowsTheDevicesText();
    void rejectedTextChangesNothing_data();
    void rejectedTextChangesNothing();
    void escapeKeepsTheValue();
    void unboundFieldShowsNumbers();
    void activationFlagComesFirst();
    void secondDoubleClickWhileEditingDoesNothing();

private:
    TextSliderController *makeField(uint16_t id, uint16_t channel = 0);
    void type(TextSliderController *field, const QString &text);

    QWidget *m_window = nullptr;
    LocalDevice *m_device = nullptr;
};

void TestTextSlider::init()
{
    m_device = new LocalDevice;
    m_window = new QWidget;
    m_window->resize(200, 200);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

// The window goes first: its fields are bound to the device's api(), so they must be gone before
// the device is.
void TestTextSlider::cleanup()
{
    delete m_window;
    m_window = nullptr;
    delete m_device;
    m_device = nullptr;
}

// The final settle() gives the field time to take over the device's value and text before the test
// looks at it. The window owns the field.
TextSliderController *TestTextSlider::makeField(uint16_t id, uint16_t channel)
{
    // The strip's fader value field: (1, 463)-(48, 472).
    auto *field = new TextSliderController(m_window, QRect(1, 100, 48, 10));
    field->setAlignment(Qt::AlignCenter);
    field->show();
    field->bindParameter(id, channel, m_device->api());
    settle();
    return field;
}

// A failed QVERIFY leaves this helper but not the calling test, so callers check the outcome
// themselves. Selecting everything first makes the typed text replace the shown value.
void TestTextSlider::type(TextSliderController *field, const QString &text)
{
    doubleClick(field, kInside);
    QVERIFY(field->editor());
    QVERIFY(field->editor()->hasFocus());
    field->editor()->selectAll();
    QTest::keyClicks(field->editor(), text);
    QTest::keyPress(field->editor(), Qt::Key_Return);
    // The release reaches whatever has the focus once the press closed the
    // editor, as the window system delivers it.
    if (QWidget *focus = QApplication::focusWidget())
        QTest::keyRelease(focus, Qt::Key_Return);
    settle();
}

// Up is negative y and raises the value, one step per pixel. With Shift a step takes four pixels:
// 20 / 4 = 5, and 3 pixels are too few. With Ctrl held as well, 5 pixels give 5 steps, not the
// single one of a fine drag.
void TestTextSlider::drag_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QList<int>>("moves"); // pointer y, relative to the press
    QTest::addColumn<int>("change");
    QTest::newRow("10 up") << int(Qt::NoModifier) << QList<int>{-10} << 10;
    QTest::newRow("10 down") << int(Qt::NoModifier) << QList<int>{10} << -10;
    QTest::newRow("Shift: 20 up adds 5") << int(Qt::ShiftModifier) << QList<int>{-20} << 5;
    QTest::newRow("Shift: 20 up in steps of 4")
        << int(Qt::ShiftModifier) << QList<int>{-4, -4, -4, -4, -4} << 5;
    QTest::newRow("Shift: 3 up is not yet a step") << int(Qt::ShiftModifier) << QList<int>{-3} << 0;
    QTest::newRow("Ctrl+Shift is not fine")
        << int(Qt::ControlModifier | Qt::ShiftModifier) << QList<int>{-5} << 5;
}

// The row with several moves relies on the field restarting from the press point: five moves to
// the same y, 4 pixels up, add 5 steps in total. Taken as one continuous path they would end 4
// pixels up and add just 1.
void TestTextSlider::drag()
{
    QFETCH(int, modifiers);
    QFETCH(QList<int>, moves);
    QFETCH(int, change);
    TextSliderController *field = makeField(kFaderMix1);
    const int start = field->value();
    press(field, kInside);
    // Every movement is measured from where the pointer was put back: the
    // press point.
    for (int dy : moves)
        move(field, kInside + QPoint(0, dy), Qt::KeyboardModifiers(modifiers));
    release(field, kInside);
    QCOMPARE(m_device->get(kFaderMix1, 0) - start, change);
    settle();
    QCOMPARE(field->text(), m_device->text(kFaderMix1, 0, start + change));
}

void TestTextSlider::pointerIsHiddenAndGivenBack()
{
    TextSliderController *field = makeField(kFaderMix1);
    const QPoint global = field->mapToGlobal(kInside);
    QCursor::setPos(global);
    press(field, kInside);
    QVERIFY(field->isPointerHidden());
    QCOMPARE(field->cursor().shape(), Qt::BlankCursor);
    // The move event is 30 pixels up and the release is off by (3, 4), yet the real pointer must
    // be found at its starting point both times, because the field puts it back.
    move(field, kInside + QPoint(0, -30));
    QCOMPARE(QCursor::pos(), global);
    release(field, kInside + QPoint(3, 4));
    QVERIFY(!field->isPointerHidden());
    QCOMPARE(field->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(QCursor::pos(), global);

    // Hiding the field in the middle of a drag gives the pointer back too.
    press(field, kInside);
    field->hide();
    QVERIFY(!field->isPointerHidden());
    QCOMPARE(field->cursor().shape(), Qt::ArrowCursor);
}

// From 0, a drag of 100 pixels down stops at -16. If the surplus of 84 were kept, one pixel up
// would leave the value at -16 instead of -15.
void TestTextSlider::dragStopsAtTheEndsOfTheDevicesRange()
{
    TextSliderController *field = makeField(kPanMix1);
    // The local range says 0..127; the device's pan range is -16..16.
    press(field, kInside);
    move(field, kInside + QPoint(0, 100));
    QCOMPARE(m_device->get(kPanMix1, 0), -16);
    // Overshoot is not remembered: one pixel back up is one step.
    move(field, kInside + QPoint(0, -1));
    QCOMPARE(m_device->get(kPanMix1, 0), -15);
    release(field, kInside);
}

void TestTextSlider::ctrlClickResetsToTheDevicesDefault()
{
    m_device->set(kFaderMix1, 0, 20);
    TextSliderController *field = makeField(kFaderMix1);
    QCOMPARE(field->value(), 20);
    press(field, kInside, Qt::ControlModifier);
    release(field, kInside, Qt::ControlModifier);
    QVERIFY(!field->isDragging());
    QCOMPARE(m_device->get(kFaderMix1, 0), m_device->defaultValue(kFaderMix1, 0));
    settle();
    QCOMPARE(field->text(), m_device->text(kFaderMix1, 0, 103));
}

// A wheel notch is 120 units and one step, so two notches give 2 and the half notch back changes
// nothing. Page Up adds 10: 2 becomes 12, then 22 is held at the upper end, 16, and Down takes one
// off.
void TestTextSlider::wheelAndKeys()
{
    TextSliderController *field = makeField(kPanMix1);
    wheel(field, kInside, 120);
    wheel(field, kInside, 120);
    QCOMPARE(m_device->get(kPanMix1, 0), 2);
    wheel(field, kInside, -60);
    QCOMPARE(m_device->get(kPanMix1, 0), 2);
    QVERIFY(field->hasFocus());
    settle();
    QTest::keyClick(field, Qt::Key_PageUp);
    QCOMPARE(m_device->get(kPanMix1, 0), 12);
    QTest::keyClick(field, Qt::Key_PageUp);
    QCOMPARE(m_device->get(kPanMix1, 0), 16);
    QTest::keyClick(field, Qt::Key_Down);
    QCOMPARE(m_device->get(kPanMix1, 0), 15);
    settle();
    QCOMPARE(field->text(), m_device->text(kPanMix1, 0, 15));
}

void TestTextSlider::typedValueShowsTheDevicesText_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("typed");
    QTest::newRow("fader -6") << int(kFaderMix1) << QStringLiteral("-6");
    QTest::newRow("fader -6.5dB") << int(kFaderMix1) << QStringLiteral("-6.5dB");
    QTest::newRow("pan l3") << int(kPanMix1) << QStringLiteral("l3");
    QTest::newRow("pan c") << int(kPanMix1) << QStringLiteral("c");
}

void TestTextSlider::typedValueShowsTheDevicesText()
{
    QFETCH(int, id);
    QFETCH(QString, typed);
    // The start value differs from what the typed texts parse to, so an unchanged value would mean
    // the text was not taken.
    m_device->set(id, 0, id == kPanMix1 ? 7 : 20);
    TextSliderController *field = makeField(id);
    type(field, typed);
    QVERIFY(!field->editor());
    const int value = m_device->get(id, 0);
    QVERIFY(value != (id == kPanMix1 ? 7 : 20));
    QCOMPARE(field->value(), value);
    QCOMPARE(field->text(), m_device->text(id, 0, value));
    // The rows are chosen so that the device words its text differently from the typing; a field
    // that merely echoed the input would fail here.
    QVERIFY(field->text() != typed);
}

void TestTextSlider::rejectedTextChangesNothing_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("words") << QStringLiteral("loud");
    QTest::newRow("a sign alone") << QStringLiteral("-");
    QTest::newRow("two points") << QStringLiteral("1.2.3");
}

void TestTextSlider::rejectedTextChangesNothing()
{
    QFETCH(QString, typed);
    TextSliderController *field = makeField(kFaderMix1);
    // A neighbour that takes the keyboard, as the strip's other controls do:
    // where the focus would go when the editor closes without handing it back.
    auto *neighbour = new QLineEdit(m_window);
    neighbour->setGeometry(1, 150, 48, 16);
    neighbour->show();
    const QString before = field->text();
    ReportLog log(m_device->api());
    log.watch(kFaderMix1, 0);
    type(field, typed);
    QVERIFY(!field->editor());
    QCOMPARE(field->value(), 103);
    QCOMPARE(field->text(), before);
    QVERIFY(log.reports().empty());
    // The field keeps the focus: the next arrow key steps it.
    QTRY_VERIFY(field->hasFocus());
    // Sent to whichever widget has the focus, not to the field by name: if the neighbour had it,
    // the key would land there and the value would stay at 103.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    settle();
    QCOMPARE(m_device->get(kFaderMix1, 0), 104);
}

void TestTextSlider::escapeKeepsTheValue()
{
    TextSliderController *field = makeField(kFaderMix1);
    const QString before = field->text();
    doubleClick(field, kInside);
    QVERIFY(field->editor());
    QTest::keyClicks(field->editor(), QStringLiteral("-20"));
    QTest::keyClick(field->editor(), Qt::Key_Escape);
    settle();
    QVERIFY(!field->editor());
    QCOMPARE(m_device->get(kFaderMix1, 0), 103);
    QCOMPARE(field->text(), before);
}

// Without bindParameter() the field keeps its own value within the local range and shows it as a
// plain number. The three signals are the drag to 7, the 42, and the 500 cut to 69; the rejected
// text adds none.
void TestTextSlider::unboundFieldShowsNumbers()
{
    auto *field = new TextSliderController(m_window, QRect(1, 100, 48, 10));
    field->setLocalRange(0, 69);
    field->show();
    QSignalSpy changes(field, &TextSliderController::valueChanged);
    press(field, kInside);
    move(field, kInside + QPoint(0, -7));
    release(field, kInside);
    QCOMPARE(field->value(), 7);
    QCOMPARE(field->text(), QStringLiteral("7"));
    type(field, QStringLiteral("42"));
    QCOMPARE(field->value(), 42);
    QCOMPARE(field->text(), QStringLiteral("42"));
    // Beyond the local range: the largest value, shown as a number.
    type(field, QStringLiteral("500"));
    QCOMPARE(field->value(), 69);
    QCOMPARE(field->text(), QStringLiteral("69"));
    // Not a number: nothing changes.
    type(field, QStringLiteral("abc"));
    QCOMPARE(field->value(), 69);
    QCOMPARE(field->text(), QStringLiteral("69"));
    QCOMPARE(changes.count(), 3);
}

// Channel 5's flag is cleared before binding, so one Up has to cause two reports in a fixed order:
// the flag going to 1, then the fader going from 103 to 104.
void TestTextSlider::activationFlagComesFirst()
{
    m_device->set(kActivation, 5, 0);
    TextSliderController *field = makeField(kFaderMix1, 5);
    ReportLog log(m_device->api());
    log.watch(kActivation, 5);
    log.watch(kFaderMix1, 5);
    QTest::keyClick(field, Qt::Key_Up);
    QCOMPARE(log.reports().size(), size_t(2));
    QCOMPARE(log.reports().at(0).id, kActivation);
    QCOMPARE(log.reports().at(0).value, 1);
    QCOMPARE(log.reports().at(1).id, kFaderMix1);
    QCOMPARE(log.reports().at(1).value, 104);
}

// The second opening is requested through openEditor(), which must return false and leave the open
// editor alone; comparing the pointers shows that no new one took its place. The editor starts
// with the field's text.
void TestTextSlider::secondDoubleClickWhileEditingDoesNothing()
{
    TextSliderController *field = makeField(kFaderMix1);
    doubleClick(field, kInside);
    NS_KXUtilities::CustomLineEdit *editor = field->editor();
    QVERIFY(editor);
    QVERIFY(!field->openEditor());
    QCOMPARE(field->editor(), editor);
    QCOMPARE(editor->maxLength(), TextSliderController::kEditorMaxLength);
    QCOMPARE(editor->text(), field->text());
}

QTEST_MAIN(TestTextSlider)
#include "tst_textslider.moc"
