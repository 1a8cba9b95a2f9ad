// The arithmetic the controls share: knob angles and picture rows, fader
// positions, wheel and drag accumulation, scroll bar layouts, popup placement.

#include "controls/CDial.h"
#include "controls/DialMath.h"
#include "controls/FaderMapping.h"
#include "controls/KeyboardState.h"
#include "controls/LinearDragAccumulator.h"
#include "controls/PopupPlacement.h"
#include "controls/ScrollBarLayout.h"
#include "controls/ValueStep.h"
#include "controls/WheelAccumulator.h"

#include <QTest>

#include <climits>

// Checks the arithmetic behind the knobs, faders, wheel, scroll bars and popups against fixed
// tables and round trips, without building a single widget. Where a test has a table, Qt Test
// first calls the slot ending in _data and then calls the plain slot once per row. QFETCH reads
// the columns back by name and type, so a renamed or retyped column must change in both slots. The
// class has no fields: objects that carry state, such as WheelAccumulator, are created inside the
// test, so no row depends on an earlier one.
class TestControlMath : public QObject
{
    Q_OBJECT

private slots:
    void angleOfPoint_data();
    void angleOfPoint();
    void valueAngleRoundTrip_data();
    void valueAngleRoundTrip();
    void valueOfAngle_data();
    void valueOfAngle();
    void unwrapKeepsTurnsContinuous();
    void linearFactor_data();
    void linearFactor();
    void imageRow_data();
    void imageRow();

    void faderPosition_data();
    void faderPosition();
    void faderValue_data();
    void faderValue();
    void faderRoundTripOnStripTravel();

    void wheelAccumulation_data();
    void wheelAccumulation();
    void linearDragStopsAtEnds();
    void valueStep_data();
    void valueStep();

    void horizontalBar_data();
    void horizontalBar();
    void verticalBar_data();
    void verticalBar();

    void fitInside_data();
    void fitInside();

    void exactModifiers_data();
    void exactModifiers();
    void modifierOverrideIsScoped();
    void knobSettingGivesTheMode();
};

// Angles grow clockwise and are counted from the knob's minimum, so the expected angle is the
// clockwise turn from the top minus minimumDegree. The left edge is -90 from the top, which gives
// 60 with a minimum of -150 and 0 with a minimum of -90.
void TestControlMath::angleOfPoint_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<double>("minimumDegree");
    QTest::addColumn<double>("maximumDegree");
    QTest::addColumn<double>("angle");
    // A 28 x 28 knob; the centre is (14, 14).
    QTest::newRow("top, send knob") << QPointF(14, 0) << -150.0 << 150.0 << 150.0;
    QTest::newRow("left, send knob") << QPointF(0, 14) << -150.0 << 150.0 << 60.0;
    QTest::newRow("right, send knob") << QPointF(28, 14) << -150.0 << 150.0 << 240.0;
    // The dead zone runs from -30 (left of the bottom) to 330 (right of it).
    QTest::newRow("bottom is in the dead zone") << QPointF(14, 28) << -150.0 << 150.0 << -30.0;
    // Two pixels apart, these points lie at opposite ends of the scale. atan(1 / 14) is about 4.1
    // degrees, so the right one is 175.9 + 150 = 325.9 and the left one is -175.9 + 150 = -25.9.
    QTest::newRow("just right of bottom") << QPointF(15, 28) << -150.0 << 150.0 << 326.0;
    QTest::newRow("just left of bottom") << QPointF(13, 28) << -150.0 << 150.0 << -26.0;
    QTest::newRow("left edge, pan knob") << QPointF(0, 14) << -90.0 << 90.0 << 0.0;
    QTest::newRow("top, pan knob") << QPointF(14, 0) << -90.0 << 90.0 << 90.0;
    QTest::newRow("right edge, pan knob") << QPointF(28, 14) << -90.0 << 90.0 << 180.0;
}

// The knob size is fixed here and is not a column, so the points in the table only mean what their
// row names say for a 28 x 28 knob.
void TestControlMath::angleOfPoint()
{
    QFETCH(QPointF, point);
    QFETCH(double, minimumDegree);
    QFETCH(double, maximumDegree);
    QFETCH(double, angle);
    // Rounded: the table's points are not exactly on the axes' angles.
    QCOMPARE(qRound(DialMath::angleOfPoint(point, QSize(28, 28), minimumDegree, maximumDegree)),
             qRound(angle));
}

void TestControlMath::valueAngleRoundTrip_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<double>("span");
    QTest::newRow("pan") << -16 << 16 << 180.0;
    QTest::newRow("send") << 0 << 127 << 300.0;
    QTest::newRow("reverb time") << 0 << 69 << 300.0;
}

// Takes every value of the range to its angle and back. Exact equality is possible because a
// value's angle lies in the middle of its sector: send values are 300 / 127 = 2.36 degrees apart,
// which leaves about 1.18 degrees on either side for floating-point error.
void TestControlMath::valueAngleRoundTrip()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(double, span);
    for (int value = minimum; value <= maximum; ++value) {
        const double angle = DialMath::angleOfValue(value, minimum, maximum, span);
        // There is no tolerance at the ends: the maximum's angle may not exceed the span even by a
        // rounding error.
        QVERIFY(angle >= 0.0 && angle <= span);
        QCOMPARE(DialMath::valueOfAngle(angle, minimum, maximum, span), value);
    }
}

void TestControlMath::valueOfAngle_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<double>("span");
    QTest::addColumn<int>("value");
    QTest::newRow("minimum angle") << 0.0 << -16 << 16 << 180.0 << -16;
    QTest::newRow("maximum angle") << 180.0 << -16 << 16 << 180.0 << 16;
    QTest::newRow("centre") << 90.0 << -16 << 16 << 180.0 << 0;
    // 33 sectors of 180 x 33/32 / 33 = 5.625 degrees each.
    QTest::newRow("inside the first sector") << 2.8 << -16 << 16 << 180.0 << -16;
    // 2.8 / 5.625 = 0.498 rounds to step 0 and 2.9 / 5.625 = 0.516 rounds to step 1. The border
    // between two values is therefore half a sector past the lower one.
    QTest::newRow("second sector") << 2.9 << -16 << 16 << 180.0 << -15;
    // Angles outside 0 to span are ordinary input, since angleOfPoint reports -30 to 330 for a
    // send knob whose span is 300.
    QTest::newRow("below the range clamps") << -20.0 << 0 << 127 << 300.0 << 0;
    QTest::newRow("beyond the range clamps") << 330.0 << 0 << 127 << 300.0 << 127;
    // Neither of these can be divided into sectors: a range of 5 to 5 has no steps and a span of 0
    // has no width. Both must give the minimum.
    QTest::newRow("zero-width range") << 100.0 << 5 << 5 << 300.0 << 5;
    QTest::newRow("zero span") << 100.0 << 0 << 127 << 0.0 << 0;
}

void TestControlMath::valueOfAngle()
{
    QFETCH(double, angle);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(double, span);
    QFETCH(int, value);
    QCOMPARE(DialMath::valueOfAngle(angle, minimum, maximum, span), value);
}

// unwrap returns the equivalent of its first angle that lies nearest to its second, so the result
// may leave 0 to 360. shortestDelta is the signed turn from its second argument to its first;
// swapping the arguments reverses the direction.
void TestControlMath::unwrapKeepsTurnsContinuous()
{
    // Turning clockwise through the bottom: 350 -> 10 is +20, not -340.
    QCOMPARE(DialMath::unwrap(10.0, 350.0), 370.0);
    QCOMPARE(DialMath::unwrap(350.0, 10.0), -10.0);
    QCOMPARE(DialMath::shortestDelta(-170.0, 170.0), 20.0);
    // Angles less than half a turn apart come back unchanged.
    QCOMPARE(DialMath::unwrap(100.0, 90.0), 100.0);
}

// The factor is the change in value per unit of drag, and n is maximum minus minimum, one less
// than the number of values. Rows sit on both sides of a change: 32 gives 0.5 but 33 gives 1.0,
// and 8 gives 0.125 but 9 gives 0.25.
void TestControlMath::linearFactor_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<double>("factor");
    QTest::newRow("128 values") << 0 << 127 << 1.0;
    QTest::newRow("33 values") << 0 << 32 << 0.5;
    QTest::newRow("pan, n = 32") << -16 << 16 << 0.5;
    QTest::newRow("n = 33") << 0 << 33 << 1.0;
    QTest::newRow("n = 16") << 0 << 16 << 0.25;
    QTest::newRow("n = 9") << 0 << 9 << 0.25;
    QTest::newRow("n = 8") << 0 << 8 << 0.125;
    QTest::newRow("n = 0") << 3 << 3 << 0.125;
}

void TestControlMath::linearFactor()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(double, factor);
    QCOMPARE(DialMath::linearFactor(minimum, maximum), factor);
}

void TestControlMath::imageRow_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("row");
    // The pan range is narrower than the 121 rows: integer arithmetic would
    // divide by (32 / 121) = 0.
    QTest::newRow("pan left") << -16 << -16 << 16 << 121 << 0;
    QTest::newRow("pan centre") << 0 << -16 << 16 << 121 << 60;
    // The row is (value - minimum) x rows / range, rounded down: 17 x 121 / 32 = 64.3 gives 64.
    // Multiplying before dividing is what keeps the fraction.
    QTest::newRow("pan one right") << 1 << -16 << 16 << 121 << 64;
    // The maximum works out at 32 x 121 / 32 = 121, one past the last valid index, and has to be
    // held at 120.
    QTest::newRow("pan right clamps to the last row") << 16 << -16 << 16 << 121 << 120;
    QTest::newRow("reverb time 0") << 0 << 0 << 69 << 121 << 0;
    QTest::newRow("reverb time 35") << 35 << 0 << 69 << 121 << 61;
    QTest::newRow("reverb time 69") << 69 << 0 << 69 << 121 << 120;
    QTest::newRow("send 64") << 64 << 0 << 127 << 121 << 60;
    QTest::newRow("send 127") << 127 << 0 << 127 << 121 << 120;
    QTest::newRow("below the range") << -5 << 0 << 127 << 121 << 0;
    QTest::newRow("zero-width range") << 7 << 7 << 7 << 121 << 0;
    // With no rows the last index would be -1, yet the answer stays 0, so a negative row is not
    // returned.
    QTest::newRow("no value rows") << 7 << 0 << 127 << 0 << 0;
}

void TestControlMath::imageRow()
{
    QFETCH(int, value);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, rows);
    QFETCH(int, row);
    QCOMPARE(DialMath::imageRow(value, minimum, maximum, rows), row);
}

void TestControlMath::faderPosition_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("travel");
    QTest::addColumn<int>("position");
    // The strip fader: 163 high, knob 30, travel 133, range 0..127 (the
    // value given here is already flipped: 0 is the top).
    QTest::newRow("strip top") << 0 << 0 << 127 << 133 << 0;
    QTest::newRow("strip bottom") << 127 << 0 << 127 << 133 << 133;
    QTest::newRow("strip 24 (0 dB flipped)") << 24 << 0 << 127 << 133 << 25;
    QTest::newRow("strip 1") << 1 << 0 << 127 << 133 << 1;
    QTest::newRow("strip 64") << 64 << 0 << 127 << 133 << 67;
    // Rounding to the nearest pixel matters for the way back. 126 x 133 / 127 = 131.95 gives 132;
    // cut down to 131, it would return as value 125.
    QTest::newRow("strip 126") << 126 << 0 << 127 << 133 << 132;
    // range > travel: round(p x t / range).
    QTest::newRow("long range") << 500 << 0 << 1000 << 133 << 67;
    QTest::newRow("wide range") << 600000 << 0 << 1200000 << 100 << 50;
    QTest::newRow("above the range") << 200 << 0 << 127 << 133 << 133;
    QTest::newRow("below the range") << -1 << 0 << 127 << 133 << 0;
    QTest::newRow("zero-width range") << 5 << 5 << 5 << 133 << 0;
    QTest::newRow("no travel") << 64 << 0 << 127 << 0 << 0;
}

void TestControlMath::faderPosition()
{
    QFETCH(int, value);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, travel);
    QFETCH(int, position);
    QCOMPARE(FaderMapping::positionOfValue(value, minimum, maximum, travel), position);
}

// The reverse of faderPosition_data: positions 25, 67 and 132 are the ones found there for the
// values 24, 64 and 126. For example, 25 x 127 / 133 = 23.9 has to round up to 24.
void TestControlMath::faderValue_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("travel");
    QTest::addColumn<int>("value");
    QTest::newRow("strip top") << 0 << 0 << 127 << 133 << 0;
    QTest::newRow("strip bottom") << 133 << 0 << 127 << 133 << 127;
    QTest::newRow("strip 25") << 25 << 0 << 127 << 133 << 24;
    QTest::newRow("strip 67") << 67 << 0 << 127 << 133 << 64;
    QTest::newRow("strip 132") << 132 << 0 << 127 << 133 << 126;
    QTest::newRow("beyond the travel") << 500 << 0 << 127 << 133 << 127;
    QTest::newRow("above the top") << -4 << 0 << 127 << 133 << 0;
    // travel <= range: round(q x range / t).
    QTest::newRow("long range") << 67 << 0 << 1000 << 133 << 504;
    // Ten pixels cannot reach all 128 values. 3 x 127 / 10 = 38.1 gives 38, and neighbouring
    // positions are about 13 values apart.
    QTest::newRow("short travel") << 3 << 0 << 127 << 10 << 38;
    // When the range or the travel is zero there is nothing to divide by, and the minimum is
    // returned whatever the position: 5 here, 0 in the next row.
    QTest::newRow("zero-width range") << 50 << 5 << 5 << 133 << 5;
    QTest::newRow("no travel") << 50 << 0 << 127 << 0 << 0;
}

void TestControlMath::faderValue()
{
    QFETCH(int, position);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, travel);
    QFETCH(int, value);
    QCOMPARE(FaderMapping::valueOfPosition(position, minimum, maximum, travel), value);
}

// This holds only because the travel of 133 pixels is at least the 127 steps of the range. With a
// shorter travel two values would have to share a position, and one of them could not come back.
void TestControlMath::faderRoundTripOnStripTravel()
{
    // Every value of the strip fader has a knob position of its own and comes
    // back from it.
    for (int value = 0; value <= 127; ++value) {
        // Position 0 is the top of the strip while the highest value belongs there, so the value
        // is mirrored first: 103 becomes 24. The same call mirrors it back afterwards.
        const int flipped = FaderMapping::flip(value, 0, 127, true);
        const int position = FaderMapping::positionOfValue(flipped, 0, 127, 133);
        QCOMPARE(
            FaderMapping::flip(FaderMapping::valueOfPosition(position, 0, 127, 133), 0, 127, true),
            value);
    }
}

void TestControlMath::valueStep_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("expected");
    QTest::newRow("inside") << 5 << 3 << 0 << 10 << 8;
    QTest::newRow("down") << 5 << -10 << 0 << 10 << 0;
    QTest::newRow("stops at the top") << 9 << 10 << 0 << 10 << 10;
    QTest::newRow("negative range") << -60 << -1 << -60 << 6 << -60;
    // The plain sum INT_MAX - 1 + 10 does not fit in an int, and signed overflow is undefined in
    // C++. This row and the next pin the result to the limit instead.
    QTest::newRow("no wrap at int's top") << INT_MAX - 1 << 10 << 0 << INT_MAX << INT_MAX;
    QTest::newRow("no wrap at int's bottom") << INT_MIN + 1 << -10 << INT_MIN << 0 << INT_MIN;
    QTest::newRow("value outside comes in") << 50 << 1 << 0 << 10 << 10;
    // No value can satisfy a minimum of 10 and a maximum of 0 at once, so the row fixes which
    // limit wins.
    QTest::newRow("inverted range holds the minimum") << 3 << 1 << 10 << 0 << 10;
}

void TestControlMath::valueStep()
{
    QFETCH(int, value);
    QFETCH(int, steps);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, expected);
    QCOMPARE(ValueStep::by(value, steps, minimum, maximum), expected);
}

void TestControlMath::wheelAccumulation_data()
{
    QTest::addColumn<QList<int>>("deltas");
    QTest::addColumn<QList<int>>("steps");
    QTest::addColumn<int>("remainder");
    QTest::newRow("one notch") << QList<int>{120} << QList<int>{1} << 0;
    QTest::newRow("three of 40") << QList<int>{40, 40, 40} << QList<int>{0, 0, 1} << 0;
    // A step takes 120 units. The first 100 gives none; the second makes 200, which gives one step
    // and leaves 80 for the next call.
    QTest::newRow("remainder carries") << QList<int>{100, 100} << QList<int>{0, 1} << 80;
    // Division goes towards zero, so -60 is kept as a remainder. Rounding down would already
    // report a second step back.
    QTest::newRow("backwards") << QList<int>{-120, -60} << QList<int>{-1, 0} << -60;
    QTest::newRow("turning back cancels") << QList<int>{60, -60} << QList<int>{0, 0} << 0;
    QTest::newRow("fast turn") << QList<int>{360} << QList<int>{3} << 0;
}

void TestControlMath::wheelAccumulation()
{
    QFETCH(QList<int>, deltas);
    QFETCH(QList<int>, steps);
    QFETCH(int, remainder);
    WheelAccumulator wheel;
    // One accumulator receives the whole row in order, because each result depends on what the
    // earlier calls left over. A row needs as many steps as deltas, since at(i) must stay inside
    // the list.
    for (int i = 0; i < deltas.size(); ++i)
        QCOMPARE(wheel.add(deltas.at(i)), steps.at(i));
    QCOMPARE(wheel.remainder(), remainder);
}

// The accumulator limits the position it keeps, not just the value it returns. If it held 125 + 20
// = 145, the first 18 units of moving back would change nothing.
void TestControlMath::linearDragStopsAtEnds()
{
    LinearDragAccumulator drag;
    drag.start(120);
    QCOMPARE(drag.move(5.0, 0, 127), 125);
    // Overshooting the maximum by 20 units...
    QCOMPARE(drag.move(20.0, 0, 127), 127);
    // ...does not have to be undone: moving back turns the value at once.
    QCOMPARE(drag.move(-1.0, 0, 127), 126);
    QCOMPARE(drag.move(-500.0, 0, 127), 0);
    QCOMPARE(drag.move(1.0, 0, 127), 1);
}

void TestControlMath::horizontalBar_data()
{
    QTest::addColumn<QSize>("bar");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    QTest::addColumn<QRect>("subLine");
    QTest::addColumn<QRect>("groove");
    QTest::addColumn<QRect>("handle");
    QTest::addColumn<QRect>("subPage");
    QTest::addColumn<QRect>("addPage");
    // Buttons 15 x 30 (two rows of 15), handle 40 wide.
    QTest::newRow("at the start") << QSize(813, 15) << 0 << 8 << 0 << QRect(0, 0, 15, 15)
                                  << QRect(15, 0, 783, 15) << QRect(15, 0, 40, 15) << QRect()
                                  << QRect(55, 0, 743, 15);
    // The groove is 813 - 2 x 15 = 783 wide and the handle can travel 783 - 40 = 743. Half of that
    // is 371.5, cut to 371, so the handle starts at 15 + 371 = 386. The odd pixel goes to addPage,
    // and 371 + 40 + 372 fills the groove again.
    QTest::newRow("in the middle")
        << QSize(813, 15) << 0 << 8 << 4 << QRect(0, 0, 15, 15) << QRect(15, 0, 783, 15)
        << QRect(386, 0, 40, 15) << QRect(15, 0, 371, 15) << QRect(426, 0, 372, 15);
    QTest::newRow("at the end") << QSize(813, 15) << 0 << 8 << 8 << QRect(0, 0, 15, 15)
                                << QRect(15, 0, 783, 15) << QRect(758, 0, 40, 15)
                                << QRect(15, 0, 743, 15) << QRect();
    QTest::newRow("maximum equals minimum draws nothing")
        << QSize(813, 15) << 0 << 0 << 0 << QRect() << QRect() << QRect() << QRect() << QRect();
    // Unlike the empty range above, a bar with no room for a groove still has its button
    // rectangle.
    QTest::newRow("narrower than its buttons")
        << QSize(30, 15) << 0 << 8 << 4 << QRect(0, 0, 15, 15) << QRect() << QRect() << QRect()
        << QRect();
}

void TestControlMath::horizontalBar()
{
    QFETCH(QSize, bar);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, value);
    const ScrollBarLayout layout =
        ScrollBarLayout::horizontal(bar, minimum, maximum, value, QSize(15, 30), QSize(15, 30), 40);
    // An empty rectangle may still carry a position, and QRect's comparison would then tell it
    // apart from QRect(). Every empty one is replaced by QRect() so that only emptiness counts.
    QTEST(layout.subLine.isEmpty() ? QRect() : layout.subLine, "subLine");
    QTEST(layout.groove.isEmpty() ? QRect() : layout.groove, "groove");
    QTEST(layout.handle.isEmpty() ? QRect() : layout.handle, "handle");
    QTEST(layout.subPage.isEmpty() ? QRect() : layout.subPage, "subPage");
    QTEST(layout.addPage.isEmpty() ? QRect() : layout.addPage, "addPage");
}

// The handle's share of the groove is pageStep / (range + pageStep): 200 x 10 / 20 = 100 pixels.
// That leaves 100 to travel, so value 5 of 10 puts it at 10 + 50 = 60.
void TestControlMath::verticalBar_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("pageStep");
    QTest::addColumn<int>("value");
    QTest::addColumn<QRect>("groove");
    QTest::addColumn<QRect>("handle");
    // 12 wide; buttons of two rows of 10; handle pieces 4 + 4 + 6 = 14 high.
    QTest::newRow("page step equals the range: half the groove")
        << 220 << 10 << 10 << 0 << QRect(0, 10, 12, 200) << QRect(0, 10, 12, 100);
    QTest::newRow("half way") << 220 << 10 << 10 << 5 << QRect(0, 10, 12, 200)
                              << QRect(0, 60, 12, 100);
    QTest::newRow("at the end") << 220 << 10 << 10 << 10 << QRect(0, 10, 12, 200)
                                << QRect(0, 110, 12, 100);
    // The proportional height would be 200 x 5 / 1005, about one pixel, so the minimum of 14 takes
    // over.
    QTest::newRow("long list: never shorter than its pieces")
        << 220 << 1000 << 5 << 0 << QRect(0, 10, 12, 200) << QRect(0, 10, 12, 14);
    QTest::newRow("empty range") << 220 << 0 << 10 << 0 << QRect() << QRect();
    QTest::newRow("no room between the buttons") << 20 << 10 << 10 << 0 << QRect() << QRect();
}

void TestControlMath::verticalBar()
{
    QFETCH(int, height);
    QFETCH(int, maximum);
    QFETCH(int, pageStep);
    QFETCH(int, value);
    const ScrollBarLayout layout = ScrollBarLayout::vertical(
        QSize(12, height), 0, maximum, value, pageStep, QSize(12, 20), QSize(12, 20), 14);
    QTEST(layout.groove.isEmpty() ? QRect() : layout.groove, "groove");
    QTEST(layout.handle.isEmpty() ? QRect() : layout.handle, "handle");
}

void TestControlMath::fitInside_data()
{
    QTest::addColumn<QRect>("popup");
    QTest::addColumn<QRect>("fitted");
    const QRect screen(0, 0, 800, 600);
    QTest::newRow("fits") << QRect(10, 10, 100, 100) << QRect(10, 10, 100, 100);
    QTest::newRow("below the bottom moves up")
        << QRect(10, 550, 100, 100) << QRect(10, 500, 100, 100);
    QTest::newRow("beyond the right moves left")
        << QRect(750, 10, 100, 100) << QRect(700, 10, 100, 100);
    QTest::newRow("left of the screen moves right")
        << QRect(-30, 10, 100, 100) << QRect(0, 10, 100, 100);
    // Lining up the bottom edge would put the top at 600 - 900 = -300. The limit at the top edge
    // has the last word and gives 0, so the popup hangs over the bottom.
    QTest::newRow("taller than the screen shows its top")
        << QRect(10, 300, 100, 900) << QRect(10, 0, 100, 900);
    Q_UNUSED(screen);
}

void TestControlMath::fitInside()
{
    QFETCH(QRect, popup);
    QFETCH(QRect, fitted);
    QCOMPARE(PopupPlacement::fitInside(popup, QRect(0, 0, 800, 600)), fitted);
}

void TestControlMath::exactModifiers_data()
{
    // Modifiers travel as int because a single key and a combination have different types in Qt,
    // while the values of a column must all have one type.
    QTest::addColumn<int>("held");
    QTest::addColumn<int>("wanted");
    QTest::addColumn<bool>("exact");
    QTest::newRow("Ctrl alone") << int(Qt::ControlModifier) << int(Qt::ControlModifier) << true;
    QTest::newRow("Ctrl+Shift is not Ctrl")
        << int(Qt::ControlModifier | Qt::ShiftModifier) << int(Qt::ControlModifier) << false;
    QTest::newRow("Shift+Ctrl as a pair") << int(Qt::ControlModifier | Qt::ShiftModifier)
                                          << int(Qt::ShiftModifier | Qt::ControlModifier) << true;
    // Qt sets KeypadModifier for keys on the numeric pad, so it must be left out of the comparison
    // or Shift would not be recognised there.
    QTest::newRow("the keypad flag is no key")
        << int(Qt::ShiftModifier | Qt::KeypadModifier) << int(Qt::ShiftModifier) << true;
    QTest::newRow("nothing held") << int(Qt::NoModifier) << int(Qt::AltModifier) << false;
    QTest::newRow("Alt with Meta")
        << int(Qt::AltModifier | Qt::MetaModifier) << int(Qt::AltModifier) << false;
}

void TestControlMath::exactModifiers()
{
    QFETCH(int, held);
    QFETCH(int, wanted);
    QFETCH(bool, exact);
    QCOMPARE(KeyboardState::isExactly(Qt::KeyboardModifiers(held), Qt::KeyboardModifiers(wanted)),
             exact);
}

// Each Scoped object puts its modifiers in force and, when destroyed, restores what was there
// before. The inner block must therefore bring back Shift and not clear the override, and only the
// end of the outer block leaves none.
void TestControlMath::modifierOverrideIsScoped()
{
    QVERIFY(!KeyboardState::currentOverride());
    {
        KeyboardState::Scoped shift(Qt::ShiftModifier);
        QCOMPARE(KeyboardState::modifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier));
        {
            KeyboardState::Scoped alt(Qt::AltModifier);
            QCOMPARE(KeyboardState::modifiers(), Qt::KeyboardModifiers(Qt::AltModifier));
        }
        QCOMPARE(KeyboardState::modifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier));
    }
    QVERIFY(!KeyboardState::currentOverride());
}

// 1 and 5 lead to the same mode, so the setting is translated and not used as a mode number
// itself.
void TestControlMath::knobSettingGivesTheMode()
{
    QCOMPARE(CDial::modeForKnobSetting(0), int(CDial::kCircularAbsolute));
    QCOMPARE(CDial::modeForKnobSetting(1), int(CDial::kLinear));
    QCOMPARE(CDial::modeForKnobSetting(5), int(CDial::kLinear));
}

// A QCoreApplication is enough, because nothing here creates a widget; modeForKnobSetting is
// called without a CDial object.
QTEST_GUILESS_MAIN(TestControlMath)
#include "tst_controlmath.moc"
