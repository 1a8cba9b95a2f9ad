// The strip fader: position mapping on the 133-pixel travel, touch and jump
// modes, the device's echo, the channel activation flag, fine drag with its
// limit lines, double-click, Ctrl-click, wheel and keys.

#include "ControlTestSupport.h"

#include "controls/FaderController.h"

#include <QSignalSpy>
#include <QTest>

using namespace ControlTest;

namespace {

// Sends mouse, wheel and key events to a FaderController in a shown window and compares its value,
// its knob position and, when it is bound, the device's parameter. init() makes a new window and
// LocalDevice for each row, makeFader() puts a fader in the window, and a test binds it or leaves
// it loose. A bound fader writes at once but shows a value after settle() has let the device's
// report through, so tests read the device directly or settle first. An unbound fader shows its
// value at once.
constexpr uint16_t kFaderMix1 = 16;
constexpr uint16_t kFaderMix2 = 17;
constexpr uint16_t kDawFader = 33;
constexpr uint16_t kActivation = 1;
// The fader is 163 pixels high and the knob picture 30, so the knob's top edge runs from 0 to 163
// - 30 = 133.
constexpr int kStripTravel = 133;

} // namespace

// Qt Test calls the private slots itself: initTestCase() once, init() and cleanup() around every
// row, and a slot ending in _data ahead of the test it supplies with rows.
class TestFader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void knobPositionOnTheStrip_data();
    void knobPositionOnTheStrip();
    void touchAndJump_data();
    void touchAndJump();
    void boundFaderMovesOnlyOnTheEcho();
    void unboundFaderFollowsThePointer();
    void activationFlagComesFirst_data();
    void activationFlagComesFirst();
    void doubleClickOnKnobAndTrack();
    void ctrlClickResetsToTheDevicesDefault();
    void shiftDragIsFineAndStopsAtItsLines();
    void wheelAndKeys();
    void zeroWidthRangeNeverDivides();

private:
    FaderController *makeFader();

    QTemporaryDir m_dir;
    QString m_knobPath;
    QWidget *m_window = nullptr;
    LocalDevice *m_device = nullptr;
};

void TestFader::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_knobPath = writeRowPicture(m_dir, QStringLiteral("knob.png"), QSize(16, 30), {Qt::gray});
}

void TestFader::init()
{
    m_device = new LocalDevice;
    m_window = new QWidget;
    m_window->resize(200, 500);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestFader::cleanup()
{
    // The window goes first because it takes the faders with it, and a bound fader must not
    // outlive the device whose api() it was given.
    delete m_window;
    m_window = nullptr;
    delete m_device;
    m_device = nullptr;
}

FaderController *TestFader::makeFader()
{
    // The strip's fader: (32, 300)-(47, 462).
    auto *fader = new FaderController(m_window, QRect(32, 300, 16, 163), QString(), m_knobPath);
    // Inverted puts the maximum at the top: position = round((127 - value) x 133 / 127).
    fader->setInverted(true);
    fader->show();
    return fader;
}

void TestFader::knobPositionOnTheStrip_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("position");
    QTest::newRow("+6 dB at the top") << 127 << 0;
    // (127 - 103) x 133 / 127 = 25.13, drawn at 25. Back again, 25 x 127 / 133 = 23.87 rounds to
    // 24, and 127 - 24 = 103.
    QTest::newRow("0 dB") << 103 << 25;
    QTest::newRow("half way") << 64 << 66;
    QTest::newRow("one above -inf") << 1 << 132;
    QTest::newRow("-inf at the bottom") << 0 << kStripTravel;
}

void TestFader::knobPositionOnTheStrip()
{
    QFETCH(int, value);
    QFETCH(int, position);
    FaderController *fader = makeFader();
    QCOMPARE(fader->travel(), kStripTravel);
    fader->setValue(value);
    QCOMPARE(fader->knobPosition(), position);
    // The travel has 134 positions for 128 values, so a value survives the way to a pixel and
    // back. The reverse does not hold, as some neighbouring pixels share a value.
    QCOMPARE(fader->valueOfPosition(position), value);
}

void TestFader::touchAndJump_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("pressY");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("knob");
    // The knob of 0 dB covers y = 25..54.
    QTest::newRow("touch: track does nothing") << int(FaderController::kTouch) << 100 << 103 << 25;
    QTest::newRow("touch: knob does not jump") << int(FaderController::kTouch) << 50 << 103 << 25;
    // Jump: the knob centres on the pointer: top at 100 - 15 = 85, value
    // 127 - round(85 x 127 / 133) = 46.
    QTest::newRow("jump: track centres the knob") << int(FaderController::kJump) << 100 << 46 << 85;
    QTest::newRow("jump: knob does not jump") << int(FaderController::kJump) << 50 << 103 << 25;
    // 162 - 15 = 147 lies beyond the travel and is held at 133, which is value 0.
    QTest::newRow("jump: bottom end") << int(FaderController::kJump) << 162 << 0 << kStripTravel;
}

void TestFader::touchAndJump()
{
    QFETCH(int, mode);
    QFETCH(int, pressY);
    QFETCH(int, value);
    QFETCH(int, knob);
    FaderController *fader = makeFader();
    fader->setMouseMode(mode);
    // Set before the press: 103 places the knob at 25..54, and that decides that y = 50 is a hit
    // and y = 100 a miss.
    fader->setValue(103);
    press(fader, QPoint(8, pressY));
    QCOMPARE(fader->value(), value);
    QCOMPARE(fader->knobPosition(), knob);
    release(fader, QPoint(8, pressY));
}

void TestFader::boundFaderMovesOnlyOnTheEcho()
{
    FaderController *fader = makeFader();
    fader->bindParameter(kFaderMix1, 0, m_device->api());
    settle();
    QCOMPARE(fader->value(), 103);
    QCOMPARE(fader->knobPosition(), 25);
    // Created after the first settle(), so the report that brought the initial 103 is not counted.
    QSignalSpy changes(fader, &FaderController::valueChanged);

    press(fader, QPoint(8, 30));
    // 20 pixels down takes the knob from 25 to 45, and 127 - round(45 x 127 / 133) = 84 is the
    // value written.
    move(fader, QPoint(8, 50));
    // Written at once, drawn when the device says so.
    const int written = m_device->get(kFaderMix1, 0);
    QVERIFY(written < 103);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(fader->knobPosition(), 25);
    settle();
    QCOMPARE(fader->knobPosition(), 45);
    QCOMPARE(fader->value(), written);
    QCOMPARE(fader->valueText(), m_device->text(kFaderMix1, 0, written));
    release(fader, QPoint(8, 50));

    // A change on the device side moves the knob too.
    m_device->set(kFaderMix1, 0, 127);
    settle();
    QCOMPARE(fader->knobPosition(), 0);
}

void TestFader::unboundFaderFollowsThePointer()
{
    FaderController *fader = makeFader();
    fader->setValue(103);
    press(fader, QPoint(8, 30));
    move(fader, QPoint(8, 50));
    QCOMPARE(fader->knobPosition(), 45);
    // 230 pixels above the press is far beyond the travel, so the position is held at 0.
    move(fader, QPoint(8, -200));
    QCOMPARE(fader->knobPosition(), 0);
    QCOMPARE(fader->value(), 127);
    release(fader, QPoint(8, -200));
}

void TestFader::activationFlagComesFirst_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("flag");
    QTest::addColumn<bool>("flagWritten");
    QTest::newRow("inactive input channel, mix 2") << int(kFaderMix2) << 3 << 0 << true;
    QTest::newRow("active input channel") << int(kFaderMix1) << 3 << 1 << false;
    QTest::newRow("DAW fader has no activation flag") << int(kDawFader) << 0 << 0 << false;
}

void TestFader::activationFlagComesFirst()
{
    QFETCH(int, id);
    QFETCH(int, channel);
    QFETCH(int, flag);
    QFETCH(bool, flagWritten);
    // The flag is set before the log starts watching, so that the log holds just what the drag
    // causes.
    m_device->set(kActivation, channel, flag);
    FaderController *fader = makeFader();
    fader->bindParameter(id, channel, m_device->api());
    settle();
    ReportLog log(m_device->api());
    log.watch(kActivation, channel);
    log.watch(id, channel);

    press(fader, QPoint(8, 30));
    move(fader, QPoint(8, 60));
    release(fader, QPoint(8, 60));

    QVERIFY(!log.reports().empty());
    if (flagWritten) {
        QCOMPARE(log.reports().front().id, kActivation);
        QCOMPARE(log.reports().front().value, 1);
        QCOMPARE(log.reports().at(1).id, uint16_t(id));
        QCOMPARE(m_device->get(kActivation, channel), 1);
    } else {
        // The non-empty check above keeps this loop from passing without a single report.
        for (const Report &report : log.reports())
            QCOMPARE(report.id, uint16_t(id));
    }
}

void TestFader::doubleClickOnKnobAndTrack()
{
    FaderController *fader = makeFader();
    fader->setMouseMode(FaderController::kJump);
    fader->setValue(103);
    QSignalSpy doubleClicks(fader, &FaderController::doubleClicked);
    doubleClick(fader, QPoint(8, 40));
    QCOMPARE(doubleClicks.count(), 1);

    // On the track the first press jumps there; the second click is another
    // jump, not a double-click of the knob.
    doubleClick(fader, QPoint(8, 120));
    QCOMPARE(doubleClicks.count(), 1);
    // 120 - 15 = 105 centres the knob on the pointer; that is value 27, drawn at 100 x 133 / 127 =
    // 104.7, again 105.
    QCOMPARE(fader->knobPosition(), 105);
}

void TestFader::ctrlClickResetsToTheDevicesDefault()
{
    m_device->set(kFaderMix1, 0, 127);
    FaderController *fader = makeFader();
    fader->bindParameter(kFaderMix1, 0, m_device->api());
    settle();
    QCOMPARE(fader->knobPosition(), 0);
    press(fader, QPoint(8, 10), Qt::ControlModifier);
    QVERIFY(!fader->isDragging());
    release(fader, QPoint(8, 10));
    QCOMPARE(m_device->get(kFaderMix1, 0), m_device->defaultValue(kFaderMix1, 0));
    settle();
    QCOMPARE(fader->value(), 103);
    QCOMPARE(fader->knobPosition(), 25);

    // Without a device there is no default: nothing changes.
    FaderController *loose = makeFader();
    // Value 64 puts the knob at 66..95, so y = 80 hits it and the unchanged value is not due to a
    // missed press.
    loose->setValue(64);
    press(loose, QPoint(8, 80), Qt::ControlModifier);
    release(loose, QPoint(8, 80));
    QCOMPARE(loose->value(), 64);
}

void TestFader::shiftDragIsFineAndStopsAtItsLines()
{
    FaderController *fader = makeFader();
    fader->setValue(103);
    const int y0 = 40;
    press(fader, QPoint(8, y0), Qt::ShiftModifier);
    // The first Shift movement only anchors the drag.
    move(fader, QPoint(8, y0 + 1), Qt::ShiftModifier);
    QCOMPARE(fader->value(), 103);
    QVERIFY(fader->isFineActive());
    // 10 pixels down at 127 / 133 / 2 value units per pixel: -4.77.
    move(fader, QPoint(8, y0 + 11), Qt::ShiftModifier);
    QCOMPARE(fader->value(), 98);

    // Up past the maximum line (24 / 0.477 = 50 pixels above the anchor)...
    move(fader, QPoint(8, y0 - 90), Qt::ShiftModifier);
    QCOMPARE(fader->value(), 127);
    // ...is ignored until the pointer comes back below the line.
    move(fader, QPoint(8, y0 - 60), Qt::ShiftModifier);
    QCOMPARE(fader->value(), 127);
    move(fader, QPoint(8, y0 - 45), Qt::ShiftModifier);
    // 46 pixels above the anchor add 21.96 to 103, giving 124.96; the expected 124 is the whole
    // part, so the value is cut, not rounded.
    QCOMPARE(fader->value(), 124);
    release(fader, QPoint(8, y0 - 45));
    QVERIFY(!fader->isFineActive());
}

void TestFader::wheelAndKeys()
{
    FaderController *fader = makeFader();
    fader->bindParameter(kFaderMix1, 0, m_device->api());
    settle();
    wheel(fader, QPoint(8, 80), 120);
    QCOMPARE(m_device->get(kFaderMix1, 0), 104);
    wheel(fader, QPoint(8, 80), 60);
    // Together with the half notch before it this makes -240, two notches down: 104 - 2 = 102.
    wheel(fader, QPoint(8, 80), -300);
    QCOMPARE(m_device->get(kFaderMix1, 0), 102);
    QVERIFY(fader->hasFocus());
    QTest::keyClick(fader, Qt::Key_Up);
    QCOMPARE(m_device->get(kFaderMix1, 0), 103);
    // A page is 10: three of them from 103 would reach 133 and stop at 127. One page and one step
    // down then give 116.
    QTest::keyClick(fader, Qt::Key_PageUp);
    QTest::keyClick(fader, Qt::Key_PageUp);
    QTest::keyClick(fader, Qt::Key_PageUp);
    QCOMPARE(m_device->get(kFaderMix1, 0), 127);
    QTest::keyClick(fader, Qt::Key_PageDown);
    QTest::keyClick(fader, Qt::Key_Down);
    QCOMPARE(m_device->get(kFaderMix1, 0), 116);

    // A fader with its maximum at the bottom steps the other way.
    FaderController *upright = makeFader();
    upright->setInverted(false);
    upright->setValue(50);
    // Up follows the knob on the screen, not the number: here the minimum is at the top, so 50
    // becomes 49.
    QTest::keyClick(upright, Qt::Key_Up);
    QCOMPARE(upright->value(), 49);
}

void TestFader::zeroWidthRangeNeverDivides()
{
    FaderController *fader = makeFader();
    // With minimum and maximum equal, the range that positions are scaled by is 0. Jump, drag,
    // fine drag, wheel and page key are all tried, since each turns a movement into a value.
    fader->setLocalRange(5, 5);
    fader->setMouseMode(FaderController::kJump);
    fader->setValue(5);
    QCOMPARE(fader->knobPosition(), 0);
    press(fader, QPoint(8, 100));
    move(fader, QPoint(8, 140));
    release(fader, QPoint(8, 140));
    press(fader, QPoint(8, 10), Qt::ShiftModifier);
    move(fader, QPoint(8, 11), Qt::ShiftModifier);
    move(fader, QPoint(8, 60), Qt::ShiftModifier);
    release(fader, QPoint(8, 60));
    wheel(fader, QPoint(8, 80), 120);
    QTest::keyClick(fader, Qt::Key_PageUp);
    QCOMPARE(fader->value(), 5);
    QCOMPARE(fader->knobPosition(), 0);
}

QTEST_MAIN(TestFader)
#include "tst_fader.moc"
