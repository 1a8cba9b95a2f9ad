// The knob: the three mouse modes, fine mode, the dead zone, wheel and keys,
// the reset to the device's default, and the binding to the device.

#include "ControlTestSupport.h"

#include "controls/CDial.h"
#include "controls/DialController.h"
#include "controls/KeyboardState.h"

#include <QCursor>
#include <QSignalSpy>
#include <QTest>

using namespace ControlTest;

namespace {

// Drives a real knob widget with mouse, wheel and key events and checks three things together: the
// dial's value, the value held by a LocalDevice, and the picture row shown. init() builds a fresh
// window and device for each test or table row; makePan() and makeSend() then put a knob on the
// window and bind it to the device. Input travels from the dial through the DialController to the
// device, and device reports travel the other way, with settle() called before their effect is
// checked.
constexpr uint16_t kPanId = 21;   // input pan, mix 1
constexpr uint16_t kSendId = 20;  // reverb send
constexpr QPoint kCentre(14, 14); // of a 28 x 28 knob

} // namespace

class TestDial : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void ctrlClickResetsToTheDevicesDefault();
    void ctrlShiftClickStartsAnOrdinaryDrag();
    void absoluteModeJumpsToThePointer();
    void linearModeMovesOnlyWithTheMouse();
    void linearDrag_data();
    void linearDrag();
    void linearDragHidesAndReturnsThePointer();
    void relativeModeKeepsItsOffset();
    void fineModeInCircularDrag();
    void turningThroughTheDeadZoneDoesNotFlip();
    void wheelAccumulatesNotches();
    void keysStepTheValue();
    void deviceReportsMoveTheKnobWithoutWritingBack();
    void imageRowFollowsTheValue();
    void zeroWidthRangeNeverDivides();
    void missingPictureDrawsNothing();

private:
    // These helpers are private functions and not slots, so Qt Test does not run them as tests.
    DialController *makePan(int mode);
    DialController *makeSend(int mode);

    // Both objects belong to the fixture: init() creates them and cleanup() deletes them, so a
    // test must not delete either or keep a pointer to them.
    QWidget *m_window = nullptr;
    LocalDevice *m_device = nullptr;
};

// The window has to be exposed before a test starts, because the tests depend on focus, pointer
// positions and mapping to the screen.
void TestDial::init()
{
    m_device = new LocalDevice;
    m_window = new QWidget;
    m_window->resize(200, 200);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

// The window goes first: its knobs are bound to the device's api, which must not disappear before
// them. Clearing the keyboard override keeps one test's modifiers out of the next.
void TestDial::cleanup()
{
    delete m_window;
    m_window = nullptr;
    delete m_device;
    m_device = nullptr;
    KeyboardState::clearOverride();
}

// Limits of -90 and 90 give a span of 180 degrees for 32 steps, or 5.625 degrees per step. The
// value already in the device must be on the dial on return, as the Ctrl-click test relies on it.
DialController *TestDial::makePan(int mode)
{
    auto *knob = new DialController(m_window, QRect(10, 10, 28, 28),
                                    QStringLiteral(":/images/kx_knob_wh.png"));
    knob->dial()->setRange(-16, 16);
    knob->dial()->setMinimumDegree(-90);
    knob->dial()->setMaximumDegree(90);
    knob->dial()->setNSubImages(121);
    knob->dial()->setMouseMode(mode);
    knob->show();
    knob->bindParameter(kPanId, 0, m_device->api());
    settle();
    return knob;
}

// The degree limits stay at the dial's defaults. The numbers in the fine mode test, 151.2 degrees
// for value 64, correspond to a span of 300.
DialController *TestDial::makeSend(int mode)
{
    auto *knob = new DialController(m_window, QRect(50, 10, 28, 28),
                                    QStringLiteral(":/images/kx_knob_wh.png"));
    knob->dial()->setRange(0, 127);
    knob->dial()->setNSubImages(121);
    knob->dial()->setMouseMode(mode);
    knob->show();
    knob->bindParameter(kSendId, 0, m_device->api());
    settle();
    return knob;
}

void TestDial::ctrlClickResetsToTheDevicesDefault()
{
    // Stored before the knob exists, so that 9 can only reach the dial through the binding.
    m_device->set(kPanId, 0, 9);
    DialController *knob = makePan(CDial::kCircularAbsolute);
    QCOMPARE(knob->dial()->value(), 9);
    QSignalSpy changes(knob, &DialController::valueChanged);

    // Pressed near the right edge, where a jump to the pointer would give a value close to 16.
    // Ending on 0 therefore shows a reset.
    press(knob->dial(), QPoint(27, 14), Qt::ControlModifier);
    QCOMPARE(m_device->get(kPanId, 0), m_device->defaultValue(kPanId, 0));
    QCOMPARE(knob->dial()->value(), 0);
    QCOMPARE(changes.count(), 1);
    // The click reset; it did not start a drag, so moving changes nothing.
    QVERIFY(!knob->dial()->isDragging());
    // The left edge would mean -16 if a drag were running.
    move(knob->dial(), QPoint(0, 14));
    QCOMPARE(knob->dial()->value(), 0);
    release(knob->dial(), QPoint(0, 14));
}

void TestDial::ctrlShiftClickStartsAnOrdinaryDrag()
{
    DialController *knob = makePan(CDial::kCircularAbsolute);
    // The pair matches neither Ctrl alone, which resets, nor Shift alone, which is fine mode.
    press(knob->dial(), QPoint(0, 14), Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(knob->dial()->isDragging());
    QVERIFY(!knob->dial()->isFineMode());
    // Not a reset and not fine: the absolute knob jumped to the left end.
    QCOMPARE(knob->dial()->value(), -16);
    release(knob->dial(), QPoint(0, 14));
}

// The left edge, top and right edge are 0, 90 and 180 degrees, giving -16, 0 and 16. The device is
// checked before the release, so values are written during the drag and not at its end.
void TestDial::absoluteModeJumpsToThePointer()
{
    DialController *knob = makePan(CDial::kCircularAbsolute);
    QCOMPARE(knob->dial()->value(), 0);
    press(knob->dial(), QPoint(0, 14));
    QCOMPARE(knob->dial()->value(), -16);
    QCOMPARE(m_device->get(kPanId, 0), -16);
    move(knob->dial(), QPoint(14, 0));
    QCOMPARE(knob->dial()->value(), 0);
    move(knob->dial(), QPoint(28, 14));
    QCOMPARE(knob->dial()->value(), 16);
    release(knob->dial(), QPoint(28, 14));
    QCOMPARE(m_device->get(kPanId, 0), 16);
}

void TestDial::linearModeMovesOnlyWithTheMouse()
{
    DialController *knob = makePan(CDial::kLinear);
    press(knob->dial(), QPoint(0, 14));
    QCOMPARE(knob->dial()->value(), 0);
    QCOMPARE(m_device->get(kPanId, 0), 0);
    // The pointer went to the centre; 4 pixels right from there is +2 on a
    // range of 33 values (half a value per pixel).
    move(knob->dial(), kCentre + QPoint(4, 0));
    QCOMPARE(knob->dial()->value(), 2);
    QCOMPARE(m_device->get(kPanId, 0), 2);
    release(knob->dial(), kCentre);
}

// The change is (right - down) x the linear factor, with a further quarter for Shift. Send has
// factor 1 and pan 0.5, so 16 pixels on pan with Shift give 16 x 0.5 x 0.25 = 2.
void TestDial::linearDrag_data()
{
    QTest::addColumn<bool>("pan");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QPoint>("movement");
    QTest::addColumn<int>("change");
    QTest::newRow("send: 10 right") << false << int(Qt::NoModifier) << QPoint(10, 0) << 10;
    QTest::newRow("send: 10 up") << false << int(Qt::NoModifier) << QPoint(0, -10) << 10;
    QTest::newRow("send: 10 down") << false << int(Qt::NoModifier) << QPoint(0, 10) << -10;
    QTest::newRow("send: right and down cancel")
        << false << int(Qt::NoModifier) << QPoint(6, 6) << 0;
    QTest::newRow("pan: 10 right at half speed")
        << true << int(Qt::NoModifier) << QPoint(10, 0) << 5;
    QTest::newRow("send: Shift gives a quarter")
        << false << int(Qt::ShiftModifier) << QPoint(8, 0) << 2;
    QTest::newRow("pan: Shift gives a quarter of half")
        << true << int(Qt::ShiftModifier) << QPoint(16, 0) << 2;
    QTest::newRow("Ctrl+Shift is not fine")
        << false << int(Qt::ControlModifier | Qt::ShiftModifier) << QPoint(8, 0) << 8;
}

void TestDial::linearDrag()
{
    QFETCH(bool, pan);
    QFETCH(int, modifiers);
    QFETCH(QPoint, movement);
    QFETCH(int, change);
    DialController *knob = pan ? makePan(CDial::kLinear) : makeSend(CDial::kLinear);
    // Starting well inside the range keeps the limits from cutting a change of up to 10 either
    // way.
    knob->dial()->setValue(pan ? 0 : 60);
    const int start = knob->dial()->value();
    const auto held = Qt::KeyboardModifiers(modifiers);
    // The press carries no modifier; the keys come with the move alone, so fine mode has to follow
    // the keys during a drag.
    press(knob->dial(), kCentre);
    move(knob->dial(), kCentre + movement, held);
    QCOMPARE(knob->dial()->value() - start, change);
    release(knob->dial(), kCentre);
}

void TestDial::linearDragHidesAndReturnsThePointer()
{
    DialController *knob = makeSend(CDial::kLinear);
    const QPoint pressAt(3, 20);
    const QPoint global = knob->dial()->mapToGlobal(pressAt);
    // The real pointer is placed where the press will be reported, so there is a known position to
    // return to.
    QCursor::setPos(global);
    press(knob->dial(), pressAt);
    QCOMPARE(knob->dial()->cursor().shape(), Qt::BlankCursor);
    // The pointer waits at the centre so that the drag never runs out of room.
    QCOMPARE(QCursor::pos(), knob->dial()->mapToGlobal(kCentre));
    move(knob->dial(), kCentre + QPoint(0, -5));
    QCOMPARE(QCursor::pos(), knob->dial()->mapToGlobal(kCentre));
    // The release is reported at the centre, so ending at the starting point shows that the
    // position was remembered from the press.
    release(knob->dial(), kCentre);
    QCOMPARE(knob->dial()->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(QCursor::pos(), global);
}

void TestDial::relativeModeKeepsItsOffset()
{
    DialController *knob = makePan(CDial::kCircularRelative);
    // Pressing on the left edge does not jump...
    press(knob->dial(), QPoint(0, 14));
    QCOMPARE(knob->dial()->value(), 0);
    // ...and turning by a quarter of the 180-degree span moves by a quarter
    // of the range: from the left edge (0 degrees) to the top-left diagonal.
    move(knob->dial(), QPoint(4, 4));
    // Value 0 stands at 90 degrees. The pointer turned from 0 to 45, so the knob goes to 135, and
    // 135 / 5.625 = 24 steps above -16 is 8.
    QCOMPARE(knob->dial()->value(), 8);
    release(knob->dial(), QPoint(4, 4));
}

void TestDial::fineModeInCircularDrag()
{
    DialController *knob = makeSend(CDial::kCircularAbsolute);
    knob->dial()->setValue(64);
    // Shift held at the press: the knob does not jump to the pointer.
    press(knob->dial(), QPoint(28, 14), Qt::ShiftModifier);
    QCOMPARE(knob->dial()->value(), 64);
    QVERIFY(knob->dial()->isFineMode());
    // A 90-degree turn (right to bottom) counts a quarter: the knob's angle
    // goes from 151.2 (value 64) to 173.7 degrees, which is value 74.
    move(knob->dial(), QPoint(14, 28), Qt::ShiftModifier);
    // The turn has to count as 240 to 330, although angleOfPoint reports the bottom as -30. 90 / 4
    // = 22.5 is added to 151.2, and 173.7 x 127 / 300 = 73.5, just over the half, rounds to 74.
    QCOMPARE(knob->dial()->value(), 74);
    // Without Shift the same knob follows the pointer again.
    move(knob->dial(), QPoint(14, 0));
    QVERIFY(!knob->dial()->isFineMode());
    QCOMPARE(knob->dial()->value(), 64);
    release(knob->dial(), QPoint(14, 28));
}

// Past the bottom the raw angle drops from about 314 to -30, which alone would mean value 0. At
// the left edge it is 60, or value 25; counted on without a break it is 420, which is held at 127.
void TestDial::turningThroughTheDeadZoneDoesNotFlip()
{
    DialController *knob = makeSend(CDial::kCircularAbsolute);
    press(knob->dial(), QPoint(28, 14));
    QVERIFY(knob->dial()->value() > 90);
    // Clockwise on through the bottom to the left side.
    for (const QPoint point : {QPoint(25, 24), QPoint(18, 28), QPoint(14, 28), QPoint(10, 28),
                               QPoint(3, 24), QPoint(0, 14)}) {
        move(knob->dial(), point);
        QVERIFY2(knob->dial()->value() > 90,
                 qPrintable(QStringLiteral("jumped to %1").arg(knob->dial()->value())));
    }
    QCOMPARE(knob->dial()->value(), 127);
    release(knob->dial(), QPoint(0, 14));
}

// Steps come from the running total: three times 40 makes one notch, then 100 + 100 makes one more
// and leaves 80.
void TestDial::wheelAccumulatesNotches()
{
    DialController *knob = makeSend(CDial::kCircularAbsolute);
    knob->dial()->setValue(10);
    wheel(knob->dial(), kCentre, 40);
    wheel(knob->dial(), kCentre, 40);
    QCOMPARE(knob->dial()->value(), 10);
    wheel(knob->dial(), kCentre, 40);
    QCOMPARE(knob->dial()->value(), 11);
    wheel(knob->dial(), kCentre, 100);
    wheel(knob->dial(), kCentre, 100);
    QCOMPARE(knob->dial()->value(), 12);
    // 80 left over: 80 back cancels it, then two notches down.
    wheel(knob->dial(), kCentre, -80);
    QCOMPARE(knob->dial()->value(), 12);
    wheel(knob->dial(), kCentre, -240);
    QCOMPARE(knob->dial()->value(), 10);
    QCOMPARE(m_device->get(kSendId, 0), 10);
    QVERIFY(knob->dial()->hasFocus());
}

// Arrow keys move by 1 and page keys by 10. Pressing Shift switches fine mode on without any drag.
void TestDial::keysStepTheValue()
{
    DialController *knob = makeSend(CDial::kCircularAbsolute);
    knob->dial()->setValue(50);
    QTest::keyClick(knob->dial(), Qt::Key_Up);
    QCOMPARE(knob->dial()->value(), 51);
    QTest::keyClick(knob->dial(), Qt::Key_Left);
    QTest::keyClick(knob->dial(), Qt::Key_Down);
    QCOMPARE(knob->dial()->value(), 49);
    QTest::keyClick(knob->dial(), Qt::Key_PageUp);
    QCOMPARE(knob->dial()->value(), 59);
    QTest::keyClick(knob->dial(), Qt::Key_PageDown);
    QTest::keyClick(knob->dial(), Qt::Key_PageDown);
    QCOMPARE(knob->dial()->value(), 39);
    QCOMPARE(m_device->get(kSendId, 0), 39);
    QTest::keyPress(knob->dial(), Qt::Key_Shift);
    QVERIFY(knob->dial()->isFineMode());
    QTest::keyRelease(knob->dial(), Qt::Key_Shift);
    QVERIFY(!knob->dial()->isFineMode());
}

void TestDial::deviceReportsMoveTheKnobWithoutWritingBack()
{
    DialController *knob = makeSend(CDial::kCircularAbsolute);
    QSignalSpy changes(knob, &DialController::valueChanged);
    // Spy and log are attached after the knob is bound, so nothing from the binding is counted.
    ReportLog log(m_device->api());
    log.watch(kSendId, 0);
    m_device->set(kSendId, 0, 77);
    QCOMPARE(log.reports().size(), size_t(1));
    settle();
    QCOMPARE(knob->dial()->value(), 77);
    QCOMPARE(knob->value(), 77);
    QCOMPARE(knob->dial()->valueText(), m_device->text(kSendId, 0, 77));
    // The report was shown, not written back, and not announced as a change.
    QCOMPARE(log.reports().size(), size_t(1));
    QCOMPARE(changes.count(), 0);
}

// With the disabled look on row 0, four rows remain for values. Value 0 is 16 steps up, 16 x 4 /
// 32 = 2, and row 2 after the disabled one is 3. The maximum would give 4 and is held at the last
// value row.
void TestDial::imageRowFollowsTheValue()
{
    QTemporaryDir dir;
    const QList<QColor> colours{Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan};
    const QString path = writeRowPicture(dir, QStringLiteral("knob.png"), QSize(28, 28), colours);
    auto *knob = new DialController(m_window, QRect(10, 10, 28, 28), path);
    knob->dial()->setRange(-16, 16);
    knob->dial()->setNSubImages(5);
    knob->dial()->setDisabledImageIndex(0);
    knob->dial()->updateDial();
    knob->show();

    // Row 0 is the disabled look; the four value rows follow it.
    const auto shown = [&] { return knob->dial()->cachedPicture().toImage().pixelColor(14, 14); };
    knob->dial()->setValue(-16);
    QCOMPARE(knob->dial()->currentRow(), 1);
    QCOMPARE(shown(), QColor(Qt::green));
    knob->dial()->setValue(16);
    QCOMPARE(knob->dial()->currentRow(), 4);
    QCOMPARE(shown(), QColor(Qt::cyan));
    knob->dial()->setValue(0);
    QCOMPARE(knob->dial()->currentRow(), 3);
    knob->setEnabled(false);
    QCOMPARE(knob->dial()->currentRow(), 0);
    QCOMPARE(shown(), QColor(Qt::red));
}

// A range of 5 to 5 makes maximum - minimum zero, a divisor in the angle, row and step formulas.
// Each mode is dragged with and without Shift and turned a full notch, and 5 must survive it all.
void TestDial::zeroWidthRangeNeverDivides()
{
    auto *knob = new DialController(m_window, QRect(10, 10, 28, 28), QString());
    knob->dial()->setRange(5, 5);
    knob->dial()->setNSubImages(121);
    knob->show();
    for (int mode : {CDial::kCircularAbsolute, CDial::kCircularRelative, CDial::kLinear}) {
        knob->dial()->setMouseMode(mode);
        press(knob->dial(), QPoint(2, 2),
              mode == CDial::kCircularRelative ? Qt::ShiftModifier : Qt::NoModifier);
        move(knob->dial(), QPoint(20, 25), Qt::ShiftModifier);
        move(knob->dial(), QPoint(0, 0));
        release(knob->dial(), QPoint(0, 0));
        wheel(knob->dial(), kCentre, 120);
        QCOMPARE(knob->dial()->value(), 5);
        QCOMPARE(knob->dial()->currentRow(), 0);
    }
}

// Without a picture the dial still keeps a 28 x 28 image, fully transparent, so code that draws it
// needs no special case.
void TestDial::missingPictureDrawsNothing()
{
    auto *knob = new DialController(m_window, QRect(10, 10, 28, 28),
                                    QStringLiteral(":/images/no_such_picture.png"));
    knob->dial()->setRange(0, 127);
    knob->dial()->setNSubImages(121);
    knob->dial()->updateDial();
    knob->show();
    knob->dial()->setValue(100);
    const QImage shown = knob->dial()->cachedPicture().toImage();
    QCOMPARE(shown.size(), QSize(28, 28));
    QCOMPARE(shown.pixelColor(14, 14).alpha(), 0);
}

// Unlike the arithmetic tests, these show widgets and need a full QApplication.
QTEST_MAIN(TestDial)
#include "tst_dial.moc"
